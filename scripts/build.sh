#!/usr/bin/env bash
# Configures and builds into build/ (or $CB_BUILD): every target, or the
# targets named as arguments.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${CB_BUILD:-$ROOT/build}"
cmake -S "$ROOT" -B "$BUILD" -G Ninja >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$BUILD" -j"$(nproc)" --target "$@"
else
  cmake --build "$BUILD" -j"$(nproc)"
fi
