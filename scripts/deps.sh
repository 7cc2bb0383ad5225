#!/usr/bin/env bash
# Installs what building, running and testing need, when it is missing.
#   scripts/deps.sh          install the missing packages
#   scripts/deps.sh --list   print the package list, one a line
set -euo pipefail
PKGS=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libgl1-mesa-dev
  libsodium-dev libxlsxwriter-dev zlib1g-dev libicu-dev libpq-dev
  # run: the database driver, the server and its tools, fonts
  libqt6sql6-psql postgresql postgresql-client postgresql-common
  qt6-translations-l10n
  fonts-noto-core fonts-dejavu-core
  # tests: a display for screenshots, PDF text, spreadsheet and file checks
  xvfb xauth poppler-utils unzip file
)
if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${PKGS[@]}"
  exit 0
fi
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
