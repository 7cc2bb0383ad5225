#!/usr/bin/env bash
# Configures and builds into build/ (or $CB_BUILD): every target, or the
# targets named as arguments. CB_JOBS caps the parallel jobs (default: all cores).
# Prints the build's elapsed time at the end ("build: N s").
set -euo pipefail
START=$SECONDS
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${CB_BUILD:-$ROOT/build}"
cmake -S "$ROOT" -B "$BUILD" -G Ninja >/dev/null
# A configure that found new files rewrites a library's moc settings, but
# its moc step may still count as done and leave the new classes out of the
# link: forget the step's stamp so that it looks at its files again.
for info in "$BUILD"/CMakeFiles/*_autogen.dir/AutogenInfo.json; do
  [ -e "$info" ] || continue
  stamp="$BUILD/$(basename "$(dirname "$info")" .dir)/timestamp"
  if [ -e "$stamp" ] && [ "$info" -nt "$stamp" ]; then rm -f "$stamp"; fi
done
if [ $# -gt 0 ]; then
  cmake --build "$BUILD" -j"${CB_JOBS:-$(nproc)}" --target "$@"
else
  cmake --build "$BUILD" -j"${CB_JOBS:-$(nproc)}"
fi
echo "build: $((SECONDS - START)) s"
