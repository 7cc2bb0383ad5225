#!/usr/bin/env bash
# The run command: installs what is missing, builds, and starts the program.
# With no Setting.Inf in the program folder it starts a private PostgreSQL
# cluster under the program folder and writes a first Setting.Inf for it.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${CB_BUILD:-$ROOT/build}"
"$ROOT/scripts/deps.sh"
# Only the program and its folder: the test programs are built by the test command.
"$ROOT/scripts/build.sh" charitybox program_folder
HOME_DIR="${CHARITYBOX_HOME:-$BUILD}"
export CHARITYBOX_HOME="$HOME_DIR"
PGBIN="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)"
CLUSTER="$HOME_DIR/pgdata"
PORT="${CB_PG_PORT:-54329}"
SOCK="$HOME_DIR/pgsock"
if [ "$(id -u)" -eq 0 ]; then DBUSER=postgres; else DBUSER="$(id -un)"; fi
asdb() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }

# The private cluster: used when it exists, or when no server is configured.
if [ -d "$CLUSTER" ] || [ ! -f "$HOME_DIR/Setting.Inf" ]; then
  mkdir -p "$CLUSTER" "$SOCK"
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$CLUSTER" "$SOCK"; chmod 700 "$CLUSTER"; fi
  if [ ! -f "$CLUSTER/PG_VERSION" ]; then
    # Local (socket) logins by the owner only; network logins need the password.
    asdb "$PGBIN/initdb" -D "$CLUSTER" -U "$DBUSER" --auth-local=peer --auth-host=scram-sha-256 -E UTF8 >/dev/null
  fi
  if ! asdb "$PGBIN/pg_ctl" -D "$CLUSTER" status >/dev/null 2>&1; then
    asdb "$PGBIN/pg_ctl" -D "$CLUSTER" -l "$CLUSTER/server.log" -w \
      -o "-p $PORT -k $SOCK -c listen_addresses=127.0.0.1" start >/dev/null
  fi
  psql_local() { asdb "$PGBIN/psql" -h "$SOCK" -p "$PORT" -U "$DBUSER" -d postgres -qAt "$@"; }
  if [ "$(psql_local -c "SELECT count(*) FROM pg_database WHERE datname = 'pardel'")" = 0 ]; then
    psql_local -c "CREATE DATABASE pardel ENCODING 'UTF8' TEMPLATE template0" >/dev/null
  fi
  if [ ! -f "$HOME_DIR/Setting.Inf" ]; then
    # A fresh random database password; it goes to the server and to the
    # program on standard input, never on a command line.
    PASS="$(head -c 18 /dev/urandom | base64 | tr -dc A-Za-z0-9)"
    printf "ALTER ROLE \"%s\" PASSWORD '%s';\n" "$DBUSER" "$PASS" | psql_local >/dev/null
    printf '%s\n' "$PASS" | "$BUILD/charitybox" --write-settings "127.0.0.1:$PORT" "$DBUSER"
    unset PASS
  fi
fi
# The first administrator password, when one is given for a new installation.
if [ -n "${CB_ADMIN_PASSWORD:-}" ]; then
  printf '%s\n' "$CB_ADMIN_PASSWORD" | "$BUILD/charitybox" --set-admin-password || true
fi
exec "$BUILD/charitybox" "$@"
