-- Rights of the server's own functions in the program's database, run by a
-- superuser (the functions are the server's) with psql's variable `login`
-- naming the program's login:
--   psql -d pardel -v login=charitybox -f scripts/server-rights.sql
-- The build copies it into the program folder as Data/server-rights.sql; a
-- program whose login the server refuses a lock function prints the command
-- for its own server and database with that copy's full path, e.g.
--   psql -h db.example -p 5432 -d pardel -v login=charitybox -f /opt/charitybox/Data/server-rights.sql
-- to which the superuser adds only their own login (-U postgres).
--
-- A read-only transaction may still call these, and what they do reaches
-- past it: a message written into the server's log of changes outlives
-- the transaction, and a lock taken by a session that reads a site's SQL
-- pieces would keep other stations waiting. They are taken from PUBLIC;
-- the program's login keeps the lock functions it uses.
--
-- The functions are named, not their arguments: every function of the
-- server's of each name is taken, whatever arguments this server's version
-- gives it. The names are the program's own (src/core/serverrights.cpp):
-- `true` marks the lock functions the login keeps. Nothing changes unless
-- every statement passes.
\set ON_ERROR_STOP on
BEGIN;
SELECT x.statement
  FROM (VALUES ('pg_logical_emit_message', false),
               ('pg_advisory_lock', true),
               ('pg_advisory_lock_shared', true),
               ('pg_advisory_xact_lock', true),
               ('pg_advisory_xact_lock_shared', true),
               ('pg_try_advisory_lock', true),
               ('pg_try_advisory_lock_shared', true),
               ('pg_try_advisory_xact_lock', true),
               ('pg_try_advisory_xact_lock_shared', true)) AS f(name, lock)
  JOIN pg_catalog.pg_proc p ON p.proname = f.name AND p.pronamespace = 'pg_catalog'::regnamespace
 CROSS JOIN LATERAL (VALUES (1, format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', p.oid::regprocedure)),
                            (2, CASE WHEN f.lock
                                     THEN format('GRANT EXECUTE ON FUNCTION %s TO %I', p.oid::regprocedure, :'login') END))
       AS x(step, statement)
 WHERE x.statement IS NOT NULL
 ORDER BY x.step, x.statement
\gexec
COMMIT;
