#!/usr/bin/env bash
# The run command: installs what is missing, builds, and starts the program.
# With no Setting.Inf in the program folder it starts a private PostgreSQL
# cluster under the program folder and writes a first Setting.Inf for it.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${CB_BUILD:-$ROOT/build}"
"$ROOT/scripts/deps.sh"
"$ROOT/scripts/build.sh"
HOME_DIR="${CHARITYBOX_HOME:-$BUILD}"
export CHARITYBOX_HOME="$HOME_DIR"
PGBIN="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)"
CLUSTER="$HOME_DIR/pgdata"
PORT="${CB_PG_PORT:-54329}"
asdb() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }

if [ -d "$CLUSTER" ] || [ ! -f "$HOME_DIR/Setting.Inf" ]; then
  if [ ! -d "$CLUSTER" ]; then
    mkdir -p "$CLUSTER"
    [ "$(id -u)" -eq 0 ] && { chown postgres "$CLUSTER"; chmod o+x "$HOME_DIR"; }
    PWFILE="$(mktemp)"; chmod 644 "$PWFILE"
    PASS="${CB_DB_PASSWORD:-$(head -c 12 /dev/urandom | base64 | tr -dc A-Za-z0-9)}"
    printf '%s' "$PASS" > "$PWFILE"
    asdb "$PGBIN/initdb" -D "$CLUSTER" -U postgres --pwfile="$PWFILE" -A scram-sha-256 -E UTF8 >/dev/null
    rm -f "$PWFILE"
    NEW_CLUSTER=1
  fi
  if ! asdb "$PGBIN/pg_ctl" -D "$CLUSTER" status >/dev/null 2>&1; then
    asdb "$PGBIN/pg_ctl" -D "$CLUSTER" -l "$CLUSTER/server.log" -w \
      -o "-p $PORT -k /tmp -c listen_addresses=127.0.0.1" start >/dev/null
  fi
  if [ "${NEW_CLUSTER:-0}" = 1 ]; then
    PGPASSWORD="$PASS" "$PGBIN/psql" -h 127.0.0.1 -p "$PORT" -U postgres -d postgres -qc "CREATE DATABASE pardel" >/dev/null
    # The password goes to the program on its standard input, never on a command line.
    printf '%s\n' "$PASS" | "$BUILD/charitybox" --write-settings "127.0.0.1:$PORT" postgres
    # The first administrator password (user code 100).
    if [ -n "${CB_ADMIN_PASSWORD:-}" ]; then
      printf '%s\n' "$CB_ADMIN_PASSWORD" | "$BUILD/charitybox" --set-admin-password || true
    fi
  fi
fi
exec "$BUILD/charitybox" "$@"
