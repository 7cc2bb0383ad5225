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
# A program folder of its own gets the program's files: the database
# scripts, the report templates and the pictures, as the build lays them out.
mkdir -p "$HOME_DIR"
if [ "$(cd "$HOME_DIR" && pwd -P)" != "$(cd "$BUILD" && pwd -P)" ]; then
  for d in Data Report Media; do
    mkdir -p "$HOME_DIR/$d"
    cp -R "$BUILD/$d/." "$HOME_DIR/$d/"
  done
fi
PGBIN="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)"
CLUSTER="$HOME_DIR/pgdata"
PORT="${CB_PG_PORT:-54329}"
SOCK="$HOME_DIR/pgsock"
APPROLE=charitybox
OLDRESTOREROLE=charitybox_restore
READROLE=charitybox_reader
if [ "$(id -u)" -eq 0 ]; then DBUSER=postgres; else DBUSER="$(id -un)"; fi
asdb() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }

# The private cluster: used when it exists, or when no server is configured.
if [ -d "$CLUSTER" ] || [ ! -f "$HOME_DIR/Setting.Inf" ]; then
  if [ "$(id -u)" -eq 0 ] && ! runuser -u postgres -- test -x "$HOME_DIR"; then
    # The server runs as postgres, and a folder of root's own (mktemp -d
    # makes one) does not let it pass to its cluster: let every account
    # pass through, without reading the folder's list.
    chmod o+x "$HOME_DIR"
    if ! runuser -u postgres -- test -x "$HOME_DIR"; then
      echo "run.sh: the database server (account postgres) cannot reach $HOME_DIR;" \
           "choose a program folder (CHARITYBOX_HOME) under a folder it can pass through." >&2
      exit 1
    fi
  fi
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
  psql_local() { asdb "$PGBIN/psql" -h "$SOCK" -p "$PORT" -U "$DBUSER" -qAt -v ON_ERROR_STOP=1 "$@"; }
  has_role() { [ "$(psql_local -d postgres -c "SELECT count(*) FROM pg_roles WHERE rolname = '$1'")" = 1 ]; }
  # The program's own login: not a superuser; it owns its database and the
  # schemas in it, and restores run under it too.
  has_role "$APPROLE" || psql_local -d postgres -c "CREATE ROLE $APPROLE LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE" >/dev/null
  # A site's stored SQL pieces are read under a second role, which the
  # program lets read the edition's tables only.
  has_role "$READROLE" || psql_local -d postgres -c "CREATE ROLE $READROLE NOLOGIN NOINHERIT" >/dev/null
  psql_local -d postgres -c "GRANT $READROLE TO $APPROLE" >/dev/null
  if [ "$(psql_local -d postgres -c "SELECT count(*) FROM pg_database WHERE datname = 'pardel'")" = 0 ]; then
    psql_local -d postgres -c "CREATE DATABASE pardel OWNER $APPROLE ENCODING 'UTF8' TEMPLATE template0" >/dev/null
  fi
  # A cluster made before the program had a login of its own: the database
  # and what the program made in it go to the program's login.
  psql_local -d pardel >/dev/null <<SQL
ALTER DATABASE pardel OWNER TO $APPROLE;
DO \$\$ DECLARE r record; me oid := (SELECT oid FROM pg_roles WHERE rolname = current_user); BEGIN
  FOR r IN SELECT nspname FROM pg_namespace WHERE nspowner = me AND nspname NOT LIKE 'pg\\_%'
           AND nspname NOT IN ('information_schema', 'public') LOOP
    EXECUTE format('ALTER SCHEMA %I OWNER TO $APPROLE', r.nspname);
  END LOOP;
  FOR r IN SELECT c.oid::regclass AS o FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
           WHERE c.relowner = me AND n.nspname NOT LIKE 'pg\\_%' AND n.nspname <> 'information_schema'
             AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
             AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass
                             AND d.objid = c.oid AND d.deptype IN ('a', 'i')) LOOP
    EXECUTE format('ALTER TABLE %s OWNER TO $APPROLE', r.o);
  END LOOP;
  FOR r IN SELECT p.oid::regprocedure AS f, p.prokind FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
           WHERE p.proowner = me AND n.nspname NOT LIKE 'pg\\_%' AND n.nspname <> 'information_schema' LOOP
    EXECUTE format('ALTER %s %s OWNER TO $APPROLE', CASE r.prokind WHEN 'p' THEN 'PROCEDURE' ELSE 'ROUTINE' END, r.f);
  END LOOP;
END \$\$;
SQL
  # The server's functions whose doing reaches past a read-only transaction
  # (a message into its log of changes, locks other stations wait for) are
  # taken from PUBLIC; the program's login keeps the lock functions.
  psql_local -d pardel -v login="$APPROLE" -f - >/dev/null < "$ROOT/scripts/server-rights.sql"
  # Fresh random passwords go to the server and to the program on standard
  # input, never on a command line. A Setting.Inf of the older layout (the
  # cluster's superuser as the login) is written anew.
  if [ ! -f "$HOME_DIR/Setting.Inf" ] || [ "$(sed -n 2p "$HOME_DIR/Setting.Inf" | tr -d '\r')" = "$DBUSER" ]; then
    PASS="$(head -c 18 /dev/urandom | base64 | tr -dc A-Za-z0-9)"
    printf "ALTER ROLE %s PASSWORD '%s';\n" "$APPROLE" "$PASS" | psql_local -d postgres >/dev/null
    printf '%s\n' "$PASS" | "$BUILD/charitybox" --write-settings "127.0.0.1:$PORT" "$APPROLE"
    unset PASS
  fi
  # The second login for restores of earlier installations goes, with
  # what it was left holding, and its file.
  if has_role "$OLDRESTOREROLE"; then
    psql_local -d pardel -c "REASSIGN OWNED BY $OLDRESTOREROLE TO $APPROLE; DROP OWNED BY $OLDRESTOREROLE" >/dev/null
    psql_local -d postgres -c "DROP ROLE $OLDRESTOREROLE" >/dev/null
  fi
  rm -f "$HOME_DIR/Restore.Inf"
fi
# The first administrator password, when one is given for a new installation.
if [ -n "${CB_ADMIN_PASSWORD:-}" ]; then
  printf '%s\n' "$CB_ADMIN_PASSWORD" | "$BUILD/charitybox" --set-admin-password || true
fi
exec "$BUILD/charitybox" "$@"
