#!/usr/bin/env bash
# Starts the program as a new user does with the run command, with no display
# (offscreen): the private PostgreSQL cluster, a first Setting.Inf, the first
# administrator password, then a command-line login up to the main window.
# Passes when the login reaches the login log and the program is still
# running its main window afterwards. Uses a throw-away program folder.
#   scripts/start-check.sh
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${CB_BUILD:-$ROOT/build}"
"$ROOT/scripts/deps.sh"
"$ROOT/scripts/build.sh" charitybox program_folder
HOME_DIR="$(mktemp -d /tmp/cb-start.XXXX)"
chmod 755 "$HOME_DIR"
for d in Data Report Media; do cp -r "$BUILD/$d" "$HOME_DIR/"; done
# The SMS server computer, which a new workstation otherwise asks for.
printf 'localhost\r\n 1002 \r\n 1003 \r\n' >"$HOME_DIR/SMS_Server.Inf"
PGBIN="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)"
PORT="${CB_PG_PORT:-54339}"
asdb() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
if [ "$(id -u)" -eq 0 ]; then DBUSER=postgres; else DBUSER="$(id -un)"; fi
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null || true
  asdb "$PGBIN/pg_ctl" -D "$HOME_DIR/pgdata" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$HOME_DIR"
}
trap cleanup EXIT

PASSWORD="Start-$RANDOM$RANDOM"
CHARITYBOX_HOME="$HOME_DIR" CB_PG_PORT="$PORT" CB_ADMIN_PASSWORD="$PASSWORD" QT_QPA_PLATFORM=offscreen \
  "$ROOT/scripts/run.sh" "/U,100,$PASSWORD" >"$HOME_DIR/program.log" 2>&1 &
app=$!
logins() {
  asdb "$PGBIN/psql" -h "$HOME_DIR/pgsock" -p "$PORT" -U "$DBUSER" -d pardel -qAt \
    -c "SELECT count(*) FROM e_sumtara.sysuse" 2>/dev/null || echo 0
}
for _ in $(seq 1 120); do
  [ "$(logins)" -gt 0 ] && break
  kill -0 "$app" 2>/dev/null || break
  sleep 1
done
sleep 3
if [ "$(logins)" -gt 0 ] && kill -0 "$app" 2>/dev/null; then
  echo "start-check: the administrator logged in and the main window is running"
  exit 0
fi
echo "start-check: the program did not reach its main window; its output:" >&2
cat "$HOME_DIR/program.log" >&2
exit 1
