#!/usr/bin/env bash
# Configures and builds into build/ (or $CB_BUILD).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${CB_BUILD:-$ROOT/build}"
cmake -S "$ROOT" -B "$BUILD" -G Ninja >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
