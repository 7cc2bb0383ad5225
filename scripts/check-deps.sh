#!/usr/bin/env bash
# Checks that everything the configured build found, and every tool the
# program and the tests start, comes from a package that scripts/deps.sh
# installs (the package itself or one it depends on). A package that is on
# this machine only because someone installed it by hand fails the check
# with its name, before a fresh machine finds it.
#   scripts/check-deps.sh [BUILD_DIR]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-${CB_BUILD:-$ROOT/build}}"
CACHE="$BUILD/CMakeCache.txt"
[ -f "$CACHE" ] || { echo "check-deps: $CACHE is missing: configure first" >&2; exit 2; }

mapfile -t LISTED < <("$ROOT/scripts/deps.sh" --list)
# What installing the list brings: the listed packages and their dependencies.
declare -A BROUGHT=()
while read -r p; do
  [ -n "$p" ] && BROUGHT["${p%%:*}"]=1
done < <(apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
           --no-breaks --no-replaces --no-enhances "${LISTED[@]}" 2>/dev/null | grep -v '^ ' | tr -d '<>')
for p in "${LISTED[@]}"; do BROUGHT["$p"]=1; done

failed=0
# check FILE WHAT: the package owning FILE must be brought by the list.
check() {
  local file="$1" what="$2" owners ok=0 o
  if ! owners="$(dpkg-query -S "$file" 2>/dev/null | head -1)" \
     && ! owners="$(dpkg-query -S "$(readlink -f "$file")" 2>/dev/null | head -1)"; then
    echo "check-deps: $what ($file) belongs to no package" >&2
    failed=1; return
  fi
  owners="${owners%%: *}"
  for o in ${owners//,/ }; do
    [ -n "${BROUGHT[${o%%:*}]:-}" ] && ok=1
  done
  if [ "$ok" = 0 ]; then
    echo "check-deps: $what comes from ${owners%%:*}, which scripts/deps.sh does not install: add ${owners%%:*} to its list" >&2
    failed=1
  fi
}

# CMake packages: the config file in each <Name>_DIR; libraries found by path.
while IFS='=' read -r key value; do
  name="${key%%_DIR:*}"
  cfg="$(ls "$value"/*Config.cmake "$value"/*-config.cmake 2>/dev/null | head -1 || true)"
  [ -n "$cfg" ] && check "$cfg" "CMake package $name"
done < <(grep -E '^[A-Za-z0-9_]+_DIR:PATH=/' "$CACHE" | grep -v "=$BUILD" | grep -v "=$ROOT")
# Libraries: every one the build links, by path or by -l name.
for lib in $(grep -E '^\s*LINK_LIBRARIES' "$BUILD/build.ninja" | tr ' ' '\n' | grep -E '^(/|-l)' | sort -u); do
  if [ "${lib#-l}" != "$lib" ]; then
    name="${lib#-l}" found=""
    for d in /usr/lib/x86_64-linux-gnu /usr/lib /lib/x86_64-linux-gnu; do
      [ -z "$found" ] && [ -e "$d/lib$name.so" ] && found="$d/lib$name.so"
    done
    if [ -z "$found" ]; then
      echo "check-deps: the link needs $lib, which no installed package provides" >&2
      failed=1
      continue
    fi
    lib="$found"
  fi
  case "$lib" in "$BUILD"/*|"$ROOT"/*) continue;; esac
  check "$lib" "library $(basename "$lib")"
done
for mod in $(grep -E '^__pkg_config_arguments_[A-Z0-9_]+:INTERNAL=' "$CACHE" | cut -d= -f2- | tr ';' '\n' \
             | grep -vE '^[A-Z0-9_]+$' || true); do
  pc="$(pkg-config --path "$mod" 2>/dev/null || true)"
  [ -n "$pc" ] && check "$pc" "pkg-config module $mod"
done

# Programs and plug-ins the program and the tests start or load.
for tool in pg_dump pg_restore psql pg_virtualenv pg_ctlcluster Xvfb xauth pdftotext pdftoppm unzip file; do
  path="$(command -v "$tool" 2>/dev/null || true)"
  if [ -z "$path" ]; then
    echo "check-deps: the program $tool is missing" >&2
    failed=1
  else
    check "$path" "program $tool"
  fi
done
plugin="$(ls /usr/lib/*/qt6/plugins/sqldrivers/libqsqlpsql.so 2>/dev/null | head -1 || true)"
if [ -z "$plugin" ]; then
  echo "check-deps: Qt's PostgreSQL driver is missing" >&2
  failed=1
else
  check "$plugin" "Qt's PostgreSQL driver"
fi

if [ "$failed" = 0 ]; then echo "check-deps: every package the build and the tests use is installed by scripts/deps.sh"; fi
exit "$failed"
