-- Hands a voucher over to the accounting database of a year (schema e_qv_
-- and the two-digit year): the lines of this station's view v_tmp_sanad<n>
-- go into the station's table tmp_ssanad<n> there, then, with the accounting
-- codes turned into that database's ids, into its shared table tmp_sd, and
-- the accounting database's own new_sanad records the voucher. Lines whose
-- account code is unknown there are left out; a heading, project or cost
-- centre that is not found stays null.
--
-- The station number (up to five digits) and the year name objects, so they
-- must be plain numbers: anything else is refused rather than cut. Every
-- other value goes in as a value. One hand-over into a year's database at a
-- time: the shared table is held for the whole call.
--
-- The view holds a site's own query pieces: it is read in a read-only
-- subtransaction, so nothing it calls can write. The call leaves in the
-- transaction's setting charitybox.sanad_lines how many lines it staged and
-- how many reached the line table ("staged/passed"), for its caller to check
-- within the same transaction.
CREATE OR REPLACE PROCEDURE Send_Sanad(p_id_sys text, p_sale text, p_code_s integer, p_date_s text,
                                       p_sharh_s text, p_id_u integer, p_source integer)
LANGUAGE plpgsql
SET search_path FROM CURRENT
AS $$
DECLARE
    acc   text;
    lines text;
    n      bigint;
    passed bigint;
BEGIN
    IF p_id_sys IS NULL OR p_id_sys !~ '^(0|[1-9][0-9]{0,4})$' THEN
        RAISE EXCEPTION USING ERRCODE = '22023',
            MESSAGE = format('The station number %L does not name a voucher view', p_id_sys);
    END IF;
    IF p_sale IS NULL OR p_sale !~ '^[0-9]{1,2}$' THEN
        RAISE EXCEPTION USING ERRCODE = '22023',
            MESSAGE = format('The year %L does not name an accounting database', p_sale);
    END IF;
    acc := 'e_qv_' || p_sale;
    IF NOT EXISTS (SELECT 1 FROM pg_namespace WHERE nspname = acc) THEN
        RAISE EXCEPTION USING ERRCODE = '3F000',
            MESSAGE = format('The accounting database "E_QV_%s" does not exist', p_sale);
    END IF;
    lines := 'tmp_ssanad' || p_id_sys;

    PERFORM pg_advisory_xact_lock(hashtext('send_sanad ' || acc));

    -- The station's lines, with the widths and null rules of the hand-over.
    -- A view that yields none hands nothing over: the accounting database
    -- never sees an empty voucher.
    EXECUTE format('CALL %I.del_filde($1)', acc) USING lines;
    EXECUTE format(
        'CREATE TABLE %I.%I (Code_H varchar(100) NOT NULL, Sharh varchar(100) NOT NULL, Bed numeric(19,4) NOT NULL, '
        'Bes numeric(19,4) NOT NULL, Code_SF varchar(10) NULL, ID_Pr smallint NULL, ID_Hz smallint NULL, '
        'Source smallint NULL, Mach integer NULL, ID_SA integer NULL)', acc, lines);
    DROP TABLE IF EXISTS pg_temp.r_sanad;
    CREATE TEMP TABLE r_sanad (Code_H varchar(100) NOT NULL, Sharh varchar(100) NOT NULL, Bed numeric(19,4) NOT NULL,
                               Bes numeric(19,4) NOT NULL, Code_SF varchar(10) NULL, ID_Pr smallint NULL,
                               ID_Hz smallint NULL, Source smallint NULL, Mach integer NULL, ID_SA integer NULL)
        ON COMMIT DROP;
    BEGIN
        PERFORM set_config('transaction_read_only', 'on', true);
        EXECUTE format(
            'INSERT INTO pg_temp.r_sanad (Code_H, Sharh, Bed, Bes, Code_SF, ID_Pr, ID_Hz, Source) '
            'SELECT V.Code_H::text, V.Sharh, V.Bed, V.Bes, V.Code_SF::text, '
            '       CASE WHEN btrim(V.Code_Pr::text) = '''' THEN 0 ELSE btrim(V.Code_Pr::text)::numeric END, '
            '       CASE WHEN btrim(V.Code_Hz::text) = '''' THEN 0 ELSE btrim(V.Code_Hz::text)::numeric END, '
            '       V.Source '
            '  FROM %I V', 'v_tmp_sanad' || p_id_sys);
    EXCEPTION WHEN OTHERS THEN
        RAISE;   -- (a block with a handler is a subtransaction: leaving it ends the read-only state)
    END;
    EXECUTE format('INSERT INTO %I.%I SELECT * FROM pg_temp.r_sanad', acc, lines);
    GET DIAGNOSTICS n = ROW_COUNT;
    PERFORM set_config('charitybox.sanad_lines', n || '/0', true);
    IF n = 0 THEN
        RETURN;
    END IF;

    -- The accounting codes turned into that database's ids, each code looked
    -- up once (a code held twice gives its first id). The keys are checked
    -- once all lines are in, not line by line.
    EXECUTE format('CALL %I.del_filde($1)', acc) USING 'tmp_sd';
    EXECUTE format(
        'CREATE TABLE %I.tmp_sd (ID_H integer NOT NULL, Sharh varchar(100) NOT NULL, Bed numeric(19,4) NOT NULL, '
        'Bes numeric(19,4) NOT NULL, ID_SFH integer NULL, ID_Pr smallint NULL, ID_Hz smallint NULL, '
        'Source smallint NULL, Mach integer NULL, ID_SA integer NULL)', acc);
    EXECUTE format(
        'INSERT INTO %1$I.tmp_sd (ID_H, Sharh, Bed, Bes, ID_SFH, ID_Pr, ID_Hz, Source) '
        'SELECT H.ID_H, T.Sharh, T.Bed, T.Bes, SH.ID_SFH, P.ID_Pr, Z.ID_Hz, T.Source '
        '  FROM %1$I.%2$I T INNER JOIN %1$I.hesab H ON H.Code_H = T.Code_H '
        '  LEFT JOIN (SELECT DISTINCT ON (Code_SF, Code_H) Code_SF, Code_H, ID_SFH FROM %1$I.h_sarfasl_hesab '
        '             ORDER BY Code_SF, Code_H, ID_SFH) SH ON SH.Code_SF = T.Code_SF AND SH.Code_H = T.Code_H '
        '  LEFT JOIN (SELECT DISTINCT ON (Code_Pr) Code_Pr, ID_Pr FROM %1$I.h_project ORDER BY Code_Pr, ID_Pr) P '
        '         ON P.Code_Pr = T.ID_Pr '
        '  LEFT JOIN (SELECT DISTINCT ON (Code_Hz) Code_Hz, ID_Hz FROM %1$I.h_hazine ORDER BY Code_Hz, ID_Hz) Z '
        '         ON Z.Code_Hz = T.ID_Hz', acc, lines);
    GET DIAGNOSTICS passed = ROW_COUNT;
    PERFORM set_config('charitybox.sanad_lines', n || '/' || passed, true);
    EXECUTE format(
        'ALTER TABLE %1$I.tmp_sd '
        'ADD CONSTRAINT %2$I FOREIGN KEY (ID_Hz) REFERENCES %1$I.h_hazine (ID_Hz) ON DELETE CASCADE ON UPDATE CASCADE, '
        'ADD CONSTRAINT %3$I FOREIGN KEY (ID_Pr) REFERENCES %1$I.h_project (ID_Pr) ON DELETE CASCADE ON UPDATE CASCADE, '
        'ADD CONSTRAINT %4$I FOREIGN KEY (ID_SFH) REFERENCES %1$I.h_sarfasl_h (ID_SFH) ON DELETE CASCADE ON UPDATE CASCADE, '
        'ADD CONSTRAINT %5$I FOREIGN KEY (ID_H) REFERENCES %1$I.hesab (ID_H) ON UPDATE CASCADE',
        acc, 'fk_ssanad_h_hazine' || p_id_sys, 'fk_ssanad_h_project' || p_id_sys,
        'fk_ssanad_h_sarfasl_h' || p_id_sys, 'fk_ssanad_hesab' || p_id_sys);

    EXECUTE format('CALL %I.new_sanad($1, $2, $3, $4, $5, 1)', acc)
        USING p_code_s, left(p_date_s, 10), left(p_sharh_s, 150), p_id_u, p_source;
END
$$;
