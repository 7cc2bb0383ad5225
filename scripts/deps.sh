#!/usr/bin/env bash
# Installs what building, running and testing need, when it is missing.
set -euo pipefail
PKGS=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libqt6sql6-psql
      qt6-charts-dev libsodium-dev libxlsxwriter-dev libicu-dev libgl1-mesa-dev
      postgresql postgresql-client postgresql-common
      fonts-noto-core fonts-dejavu-core xvfb xauth poppler-utils)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
