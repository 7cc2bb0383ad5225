-- The bank payment identifier of a record: the kind's digits in front of the
-- code (the second code when the first is empty or 0), cut to 15 characters,
-- followed by a two-digit check number: the weighted digit sum modulo 99,
-- the i-th digit from the end weighing 9 - i up to the eighth and i from the
-- ninth on. 0 for a null code, a zero sum, or a code that is only the kind
-- (with or without a trailing 0). A character that is not a digit fails.
CREATE FUNCTION PaymentId_Meli(p_noe integer, p_code text, p_code2 text) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE
AS $$
DECLARE
    code   text := ltrim(left(p_code, 15), ' ');
    prefix text := '';
    total  bigint := 0;
    n      integer;
    ch     text;
BEGIN
    IF code = '' OR code = '0' THEN
        code := ltrim(left(p_code2, 15), ' ');
    END IF;
    IF p_noe > 0 THEN
        prefix := p_noe::text;
        code := left(prefix || code, 15);
    END IF;
    IF code IS NULL OR code = prefix OR code = prefix || '0' THEN
        RETURN 0;
    END IF;
    code := rtrim(code, ' ');
    n := length(code);
    FOR i IN 1 .. n LOOP
        ch := substr(code, n - i + 1, 1);
        total := total + (CASE WHEN ch = ' ' THEN 0 ELSE ch::integer END) * (CASE WHEN i < 9 THEN 9 - i ELSE i END);
    END LOOP;
    IF total = 0 THEN
        RETURN 0;
    END IF;
    RETURN (code || lpad((total % 99)::text, 2, '0'))::bigint;
END
$$;

-- The same for codes held as numbers.
CREATE FUNCTION PaymentId_Meli(p_noe integer, p_code bigint, p_code2 bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE SET search_path FROM CURRENT
AS $$ SELECT PaymentId_Meli(p_noe, p_code::text, p_code2::text) $$;

CREATE FUNCTION PaymentId_Meli(p_noe integer, p_code text, p_code2 bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE SET search_path FROM CURRENT
AS $$ SELECT PaymentId_Meli(p_noe, p_code, p_code2::text) $$;

CREATE FUNCTION PaymentId_Meli(p_noe integer, p_code bigint, p_code2 text) RETURNS bigint
LANGUAGE sql IMMUTABLE SET search_path FROM CURRENT
AS $$ SELECT PaymentId_Meli(p_noe, p_code::text, p_code2) $$;
