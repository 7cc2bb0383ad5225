-- Base schema of the edition database (runs inside its own schema).
CREATE FUNCTION NewCode(m bigint) RETURNS bigint LANGUAGE sql IMMUTABLE
AS $$ SELECT COALESCE(m, 0) + 1 $$;
