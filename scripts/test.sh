#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a throw-away
# PostgreSQL server and runs the whole suite against it.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${CB_BUILD:-$ROOT/build}"
"$ROOT/scripts/deps.sh"
"$ROOT/scripts/build.sh"
# Every package the build found must come from the install list.
"$ROOT/scripts/check-deps.sh" "$BUILD"
export QT_QPA_PLATFORM=offscreen
# pg_virtualenv creates a temporary cluster (as the postgres user when run
# as root), exports PGHOST/PGPORT/PGUSER/PGPASSWORD and removes it afterwards.
# -t keeps the cluster in a temporary folder also when run as root, so runs
# side by side never meet.
exec pg_virtualenv -t -o "max_connections=300" -o "fsync=off" bash -c "cd '$BUILD' && ctest --output-on-failure -j\$(nproc) $*"
