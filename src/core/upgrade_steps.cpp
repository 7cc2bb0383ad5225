// The dated steps of the schema upgrade, oldest first. Statements run on the
// edition database unless they are marked for the main one.
#include "core/upgrade.h"
#include "core/textfold.h"

namespace Upgrade {
namespace {

Statement E(const QString &sql) { return {Target::Edition, Kind::Sql, sql, true, {}}; }
Statement M(const QString &sql) { return {Target::Main, Kind::Sql, sql, true, {}}; }
Statement Script(const QString &file) { return {Target::Edition, Kind::Script, file, true, {}}; }

// The view of the boxes with their last emptying and due date.
QString viewTakhlieNot()
{
    return QStringLiteral(R"SQL(DROP VIEW IF EXISTS V_S_Takhlie_Not;
CREATE VIEW V_S_Takhlie_Not AS
SELECT S.Code_S, DateNext(S.Code_S) AS Date_Next, MAX(T.Date_T) AS Date_Max,
       S.ID_S_M, S.ID_S_N, S.Modat, S.Date_S, S.Date_T, S.Name_S, S.Fame_S, S.ID_S_NM, S.Tel, S.Fax,
       S.Mobile, S.Matn, S.ID_AKx, S.P_ADD, S.ID_SH, S.BGN, S.BGN_Matn, S.ID_U,
       S.Code_Posti, S.ID_S_X1, S.S_SM1
  FROM S_Dorvik S LEFT OUTER JOIN S_Takhlie T ON S.Code_S = T.Code_S
 GROUP BY S.Code_S, S.ID_S_M, S.ID_S_N, S.Modat, S.Date_S, S.Date_T, S.Name_S, S.Fame_S, S.ID_S_NM,
          S.Tel, S.Fax, S.Mobile, S.Matn, S.ID_AKx, S.P_ADD, S.ID_SH, S.BGN, S.BGN_Matn, S.ID_U,
          S.Code_Posti, S.ID_S_X1, S.S_SM1, DateNext(S.Code_S))SQL");
}

// The boxes with the names of their codes and their address text.
QString viewSma()
{
    return QStringLiteral(R"SQL(DROP VIEW IF EXISTS V_S_SMA;
CREATE VIEW V_S_SMA AS
SELECT S.Code_S, S.ID_S_M, S.ID_K_Jazb, S.ID_S_N, M.Name_S_M, N.Name_S_N, S.Name_S || ' ' || S.Fame_S AS FName,
       S.Modat, S.Date_S, S.Date_T, S.Name_S, S.Fame_S, S.ID_S_NM, S.Tel, S.Fax, S.Mobile, S.Matn,
       S.ID_SH, S.BGN, S.BGN_Matn, S.ID_U, Get_Add(S.ID_AKx, S.P_ADD, S.Pelak) AS ADD_S, S.ID_AKx,
       NM.Name_S_NM, S.Code_Posti, S.ID_S_X1, S.S_SM1, S.Radif, S.Pelak, S.VPelak, S.Email, S.Date_TV,
       S.ID_S_Senf, S.ID_S_Maharat, SM.Name_S_Maharat, SS.Name_S_Senf, S.ID_G_Groh
  FROM S_Dorvik S
       INNER JOIN S_Mantaghe M ON S.ID_S_M = M.ID_S_M
       INNER JOIN S_Noe N ON S.ID_S_N = N.ID_S_N
       INNER JOIN S_Noe_M NM ON S.ID_S_NM = NM.ID_S_NM
       INNER JOIN S_Maharat SM ON S.ID_S_Maharat = SM.ID_S_Maharat
       INNER JOIN S_Senf SS ON S.ID_S_Senf = SS.ID_S_Senf
       INNER JOIN K_Jazb KJ ON S.ID_K_Jazb = KJ.ID_K_Jazb)SQL");
}

// Month name and year of a Persian date; an empty text for a month outside 1..12.
QString functionGetMah()
{
    return QStringLiteral(R"SQL(CREATE FUNCTION Get_Mah(p_data varchar) RETURNS varchar
LANGUAGE sql IMMUTABLE
AS $$
SELECT CAST(COALESCE(
           (ARRAY['فروردين', 'ارديبهشت', 'خرداد', 'تير', 'مرداد', 'شهريور',
                  'مهر', 'آبان', 'آذر', 'دي', 'بهمن', 'اسفند'])
           [CASE WHEN substr(left(p_data, 15), 6, 2) ~ '^\s*[0-9]+\s*$'
                 THEN btrim(substr(left(p_data, 15), 6, 2))::integer END]
           || left(left(p_data, 15), 4),
           '') AS varchar(15))
$$)SQL");
}

QString functionJens()
{
    return QStringLiteral(R"SQL(CREATE FUNCTION Jens(p_j integer) RETURNS varchar
LANGUAGE sql IMMUTABLE
AS $$
SELECT CAST(CASE p_j WHEN 1 THEN 'سركار خانم' WHEN 2 THEN 'جناب آقاي' WHEN 3 THEN 'مديريت محترم' END AS varchar(15))
$$)SQL");
}

QString functionPreLastTakhlie()
{
    return QStringLiteral(R"SQL(CREATE FUNCTION FN_PreLast_Takhlie(p_code_s integer, p_id_s_t integer) RETURNS varchar
LANGUAGE sql STABLE
SET search_path FROM CURRENT
AS $$
SELECT CAST(MAX(T.Date_T) AS varchar(10)) FROM S_Takhlie T WHERE T.Code_S = p_code_s AND T.ID_S_T < p_id_s_t
$$)SQL");
}

// The date a box is next due, from the date it counts from (its last
// collected emptying, else its delivery) and its period in months: the
// months added, a day above 30 made 30. No date for the period 13 (not
// stated), a period below one, or a text that is not yyyy/m/d. Plain SQL
// over its arguments alone, so that the planner inlines it into the
// statements that list many boxes; int4 input skips the blanks the pattern
// allows around the date.
QString functionDateDue()
{
    return QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION Date_Due(p_from varchar, p_months integer) RETURNS varchar
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
SELECT CAST(CASE WHEN p_months >= 1 AND p_months <> 13 AND p_from ~ '^\s*[0-9]{4}/[0-9]{1,2}/[0-9]{1,2}\s*$' THEN
           lpad((split_part(p_from, '/', 1)::integer + (split_part(p_from, '/', 2)::integer + p_months - 1) / 12)::text, 4, '0')
           || '/' || lpad(((split_part(p_from, '/', 2)::integer + p_months - 1) % 12 + 1)::text, 2, '0')
           || '/' || lpad(least(split_part(p_from, '/', 3)::integer, 30)::text, 2, '0') END AS varchar)
$$)SQL");
}

// The due date of one box, by the same rule as the lists that read many.
QString functionDateNext()
{
    return QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION DateNext(p_code_s integer) RETURNS varchar
LANGUAGE sql STABLE
SET search_path FROM CURRENT
AS $$
SELECT Date_Due(COALESCE((SELECT max(T.Date_T) FROM S_Takhlie T WHERE T.Code_S = p_code_s AND T.BGN > 0), S.Date_S), S.Modat)
  FROM S_Dorvik S WHERE S.Code_S = p_code_s
$$)SQL");
}

// The printable address from its parts, as Get_Add makes it from a street
// id: region - street - rest, then the house number; null when a part is
// null. For statements that join the street and region themselves, where
// the planner inlines it.
QString functionAddText()
{
    return QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION Add_Text(p_region varchar, p_street varchar, p_add varchar, p_pelak varchar)
RETURNS varchar
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
SELECT CAST(left(p_region || ' - ' || p_street || CASE WHEN left(p_add, 100) <> '' THEN ' - ' ELSE '' END || left(p_add, 100)
                 || left(CASE WHEN left(p_pelak, 15) = '' THEN '' ELSE ' پلاك ' || left(p_pelak, 15) END, 20), 110) AS varchar)
$$)SQL");
}

// What the daily screens read of each box's emptyings, kept in
// S_Takhlie_Box (one row per box that has emptyings) by triggers on
// S_Takhlie, so that a list of many boxes joins one row per box instead of
// probing the emptyings: the latest date (any state; an empty date is left
// out, as Max leaves it), the latest collected date (BGN > 0), the largest
// amount, the amount of the last emptying (the latest date, an undated one
// only where the box has no dated emptying, the one recorded last among
// equal dates) and the count of pending turns (BGN = 0). An emptying
// without a box belongs to no box's figures and to no sums.
//
// The trigger functions run their statements with plans made once per
// connection: the server would otherwise plan each statement again on
// every write, as its estimate for the few boxes of a write is lower than
// the kept plan's, and that planning cost more than the writes' own work.
// The helpers take the setting of the trigger that calls them. The kept
// statements go from the boxes of a write to their rows by joins with the
// list of boxes and probes of the boxes' indexes, which serve a statement
// of thousands of rows as well, at a cost that grows with its rows alone.
// A kept statement over the statement's own rows (a transition table)
// keeps the count of rows it was first made for, though, so that one made
// for a single row would join thousands with thousands: for a statement of
// many rows it is run as text, planned for those rows (overWritten).
const QString Kept_Plans = QStringLiteral("SET plan_cache_mode = force_generic_plan\n");
const QString Custom_Plans_From = QStringLiteral("200");
// The count of the rows of transition table `rows`, into `written`.
QString countWritten(const QString &rows)
{
    return QStringLiteral("    SELECT count(*) INTO written FROM %1;\n").arg(rows);
}
// The statement `sql`, whose row goes into `into`, kept for a statement of
// few rows and run as text, planned for its rows, for one of many (the
// count in the variable `written`).
QString overWritten(const QString &sql, const QString &into)
{
    return QStringLiteral("IF written > %1 THEN\n        EXECUTE $run$%2$run$\n           INTO %3;\n    ELSE\n        %2\n"
                          "           INTO %3;\n    END IF;")
        .arg(Custom_Plans_From, sql, into);
}

// The rows of the given boxes that exist, locked in key order.
QString functionBoxLock()
{
    return QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION S_Takhlie_Box_Lock(p_boxes integer[]) RETURNS void
LANGUAGE plpgsql
SET search_path FROM CURRENT
AS $$
BEGIN
    PERFORM 1 FROM S_Takhlie_Box X JOIN unnest(p_boxes) P (c) ON X.Code_S = P.c ORDER BY X.Code_S FOR UPDATE OF X;
END
$$)SQL");
}

// The rows of boxes `p_boxes` (each once, none NULL) made right again after
// their emptyings changed, their pending counts moved by `p_pending` (one
// change per box); the rows of `p_locked` (all of `p_boxes` and any other
// boxes the caller writes for, in key order) are locked first, in one pass
// in key order, so that two writers of the same boxes wait for each other
// rather than deadlock. Several workstations write at once: a box's row is
// made when missing, so that there is one to lock, and the other figures
// are read by a later statement, whose snapshot holds what every earlier
// writer of the box committed, from the index of the box's emptyings: a
// probe each, where counting the pending turns would read every emptying
// of the box. The rows of boxes left without emptyings are looked for only
// when a box had no last emptying.
QString functionBoxAdjust()
{
    return QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION S_Takhlie_Box_Adjust(p_boxes integer[], p_pending integer[], p_locked integer[]) RETURNS void
LANGUAGE plpgsql
SET search_path FROM CURRENT
AS $$
DECLARE updated integer;
BEGIN
    INSERT INTO S_Takhlie_Box (Code_S, Pending)
    SELECT c, 0 FROM unnest(p_boxes) c ORDER BY c
    ON CONFLICT (Code_S) DO NOTHING;
    PERFORM S_Takhlie_Box_Lock(p_locked);
    UPDATE S_Takhlie_Box X
       SET Date_Max = L.Date_T, Last_Price = L.Price,
           Date_Last = (SELECT max(T.Date_T) FROM S_Takhlie T WHERE T.Code_S = P.c AND T.BGN > 0),
           Price_Max = (SELECT max(T.Price) FROM S_Takhlie T WHERE T.Code_S = P.c),
           Pending = X.Pending + P.d
      FROM unnest(p_boxes, p_pending) P (c, d)
      CROSS JOIN LATERAL (SELECT * FROM ((SELECT T.Date_T, T.Price FROM S_Takhlie T WHERE T.Code_S = P.c AND T.Date_T IS NOT NULL
                                          ORDER BY T.Date_T DESC, T.ID_S_T DESC LIMIT 1)
                                         UNION ALL
                                         (SELECT T.Date_T, T.Price FROM S_Takhlie T WHERE T.Code_S = P.c AND T.Date_T IS NULL
                                          ORDER BY T.ID_S_T DESC LIMIT 1)) E LIMIT 1) L
     WHERE X.Code_S = P.c;
    GET DIAGNOSTICS updated = ROW_COUNT;
    IF updated < cardinality(p_boxes) THEN
        DELETE FROM S_Takhlie_Box X USING unnest(p_boxes) P (c)
         WHERE X.Code_S = P.c AND NOT EXISTS (SELECT 1 FROM S_Takhlie T WHERE T.Code_S = X.Code_S);
    END IF;
END
$$)SQL");
}

// Each box's figures from a grouping of the emptyings (aliased T) that
// have a box by `keys` (the box first), in one pass of hash buckets: the
// amount of the last emptying comes from the largest (date, key, amount)
// of the group, a dated emptying's date marked so that it sorts above an
// undated one, the key moved above zero and written with leading zeros so
// that its text sorts as the number (a negative key too); a later grouping
// by box takes the largest of its groups' again.
const QString Last_Of_Group =
    QStringLiteral("max(ARRAY[CASE WHEN T.Date_T IS NULL THEN '0' ELSE '1' || T.Date_T END, "
                   "lpad((T.ID_S_T::bigint + 2147483648)::text, 10, '0'), T.Price::text])");
QString boxGroups(const QString &extra, const QString &keys)
{
    return QStringLiteral("SELECT T.Code_S%1, max(T.Date_T) AS Date_Any, max(T.Date_T) FILTER (WHERE T.BGN > 0) AS Date_Last, "
                          "max(T.Price) AS Price_Max, count(*) FILTER (WHERE T.BGN = 0) AS Pending, %2 AS Last\n"
                          "              FROM S_Takhlie T WHERE T.Code_S IS NOT NULL GROUP BY %3")
        .arg(extra, Last_Of_Group, keys);
}
// The figures' rows from groups `groups` (aliased G) of boxGroups().
QString boxRows(const QString &groups)
{
    return QStringLiteral("INSERT INTO S_Takhlie_Box (Code_S, Date_Max, Date_Last, Price_Max, Last_Price, Pending)\n"
                          "    SELECT G.Code_S, max(G.Date_Any), max(G.Date_Last), max(G.Price_Max), (max(G.Last))[3]::numeric, "
                          "sum(G.Pending)::integer\n      FROM %1 G GROUP BY G.Code_S ORDER BY G.Code_S")
        .arg(groups);
}

// A fill of whole tables `tables` from the emptyings, which are held still
// meanwhile: `first`, then the tables emptied, then `body`. The fills hold
// their groups in memory rather than spill them to disk.
QString fillFunction(const QString &name, const QString &tables, const QString &body, const QString &first = QString())
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS void\nLANGUAGE plpgsql\nSET search_path FROM CURRENT\n"
                          "SET work_mem = '256MB'\nAS $$\nBEGIN\n%4    LOCK TABLE S_Takhlie IN SHARE MODE;\n    TRUNCATE %2;\n"
                          "    %3;\nEND\n$$")
        .arg(name, tables, body, first);
}

// The whole table worked out again from the emptyings (after rows were
// loaded with the triggers off), from one grouping of all emptyings by box.
QString functionBoxFill()
{
    return fillFunction(QStringLiteral("S_Takhlie_Box_Fill"), QStringLiteral("S_Takhlie_Box"),
                        boxRows(QStringLiteral("(%1)").arg(boxGroups(QString(), QStringLiteral("T.Code_S")))));
}

// A trigger's function that runs `body` and returns nothing (the triggers
// run after their statement or row).
QString triggerFunction(const QString &name, const QString &body, const QString &declare = QString())
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger\nLANGUAGE plpgsql\nSET search_path FROM CURRENT\n"
                          "%4AS $$\n%3BEGIN\n%2\n    RETURN NULL;\nEND\n$$")
        .arg(name, body, declare, Kept_Plans);
}

// The triggers' functions: rows inserted or deleted (a statement's
// transition table Box_Rows), the emptyings emptied.
//
// Inserted rows are added to their box's row in place, in one statement
// that makes or locks the row (in key order, as the lock does): a box
// without a row has no other emptyings, so the inserted ones give its
// figures; a box whose last emptying is dated other than the inserted
// ones' last takes the later of the two as its last, the largest amounts
// and dates and the pending count added up. The row is updated in its
// newest version, after any other writer of the box, as the sums' rows
// are. Where the dates are equal (the key decides which is last) or
// missing, the row is left locked and not returned, and the box's row is
// made right by S_Takhlie_Box_Adjust, with the inserted pending turns.
// Deleted rows take their pending turns off their boxes' rows there.
QString functionBoxRowsTrigger()
{
    const QString inserted = QStringLiteral(R"SQL(WITH A AS (
            INSERT INTO S_Takhlie_Box AS X (Code_S, Date_Max, Date_Last, Price_Max, Last_Price, Pending)
            SELECT G.Code_S, L.Date_T, G.Date_Last, G.Price_Max, L.Price, G.Pending
              FROM (SELECT R.Code_S, max(R.Date_T) FILTER (WHERE R.BGN > 0) AS Date_Last, max(R.Price) AS Price_Max,
                           (count(*) FILTER (WHERE R.BGN = 0))::integer AS Pending
                      FROM Box_Rows R WHERE R.Code_S IS NOT NULL GROUP BY R.Code_S) G
              JOIN (SELECT DISTINCT ON (R.Code_S) R.Code_S, R.Date_T, R.Price FROM Box_Rows R
                     WHERE R.Code_S IS NOT NULL ORDER BY R.Code_S, R.Date_T DESC NULLS LAST, R.ID_S_T DESC) L ON L.Code_S = G.Code_S
             ORDER BY G.Code_S
            ON CONFLICT (Code_S) DO UPDATE
               SET Date_Max = GREATEST(X.Date_Max, EXCLUDED.Date_Max), Date_Last = GREATEST(X.Date_Last, EXCLUDED.Date_Last),
                   Price_Max = GREATEST(X.Price_Max, EXCLUDED.Price_Max),
                   Last_Price = CASE WHEN EXCLUDED.Date_Max > X.Date_Max THEN EXCLUDED.Last_Price ELSE X.Last_Price END,
                   Pending = X.Pending + EXCLUDED.Pending
             WHERE EXCLUDED.Date_Max IS NOT NULL AND X.Date_Max IS NOT NULL AND EXCLUDED.Date_Max <> X.Date_Max
            RETURNING X.Code_S)
        SELECT array_agg(G.Code_S ORDER BY G.Code_S), array_agg(G.Pending ORDER BY G.Code_S)
          FROM (SELECT R.Code_S, (count(*) FILTER (WHERE R.BGN = 0))::integer AS Pending FROM Box_Rows R
                 WHERE R.Code_S IS NOT NULL AND NOT EXISTS (SELECT 1 FROM A WHERE A.Code_S = R.Code_S) GROUP BY R.Code_S) G)SQL");
    const QString deleted = QStringLiteral(R"SQL(SELECT array_agg(G.Code_S ORDER BY G.Code_S), array_agg(G.Pending ORDER BY G.Code_S)
          FROM (SELECT R.Code_S, (-count(*) FILTER (WHERE R.BGN = 0))::integer AS Pending FROM Box_Rows R
                 WHERE R.Code_S IS NOT NULL GROUP BY R.Code_S) G)SQL");
    const QString into = QStringLiteral("boxes, pending");
    return triggerFunction(QStringLiteral("S_Takhlie_Box_Rows"), QStringLiteral(R"SQL(
%1    IF TG_OP = 'INSERT' THEN
        %2
    ELSE
        %3
    END IF;
    IF boxes IS NOT NULL THEN
        PERFORM S_Takhlie_Box_Adjust(boxes, pending, boxes);
    END IF;)SQL")
                               .arg(countWritten(QStringLiteral("Box_Rows")), overWritten(inserted, into), overWritten(deleted, into)),
                           QStringLiteral("DECLARE written bigint; boxes integer[]; pending integer[];\n"));
}

QString functionBoxTruncateTrigger()
{
    return triggerFunction(QStringLiteral("S_Takhlie_Box_Emptied"), QStringLiteral(R"SQL(
    -- not TRUNCATE: the table may be one of the same TRUNCATE's
    DELETE FROM S_Takhlie_Box;)SQL"));
}

// The sums' rows of the emptyings in `rows` (aliased T) that have a box,
// ready to insert into S_Takhlie_Sum.
QString sumGroups(const QString &rows)
{
    return QStringLiteral("INSERT INTO S_Takhlie_Sum AS X (Code_S, ID_Noe_T, Code_ST, S_Price, C_Price, N_Price, X_Price, Date_Max)\n"
                          "    SELECT T.Code_S, T.ID_Noe_T, T.Code_ST, sum(T.Price), count(T.Price), min(T.Price), max(T.Price), "
                          "max(T.Date_T)\n      FROM %1 T WHERE T.Code_S IS NOT NULL\n     GROUP BY T.Code_S, T.ID_Noe_T, T.Code_ST")
        .arg(rows);
}

// The financial figures' sums of the emptyings, kept in S_Takhlie_Sum (one
// row per box, operation type and collector) by triggers on S_Takhlie, so
// that the figures of every box over all its emptyings add up these rows
// instead of reading millions of emptyings: the total, the count, the
// smallest and largest amount and the latest date. Rows are added to their
// group as they are inserted; deleted and changed rows are taken off their
// groups and added to their new ones (sumChanges).
//
// The writers of the same boxes take their turns on the boxes' rows of
// S_Takhlie_Box, as the figures' own triggers do: those fire first on every
// insert and delete and have made and locked the rows of the statement's
// boxes (an update's pass locks the boxes whose sums alone changed with
// the others); a box left without emptyings has none, and a writer of it
// waits on the row's removal. Row locks, unlike a lock per box in the
// server's lock table, hold for any number of boxes. A group is changed by
// a statement after the lock, whose snapshot holds what every earlier
// writer of the box committed.
//
// The changed emptyings of a statement come from `rows` (aliased D): each
// as it was (D.Side -1) and as it is (1), with its box, operation type,
// collector, amount and date. The total and the count only ever move by
// the rows taken off and put on: one statement may fire several of these
// triggers (a statement that deletes and inserts, an insert that updates
// on conflict, a merge), each after the whole statement, so a group's
// emptyings as the table holds them may already count rows that another
// trigger of the statement is still to add. The smallest and largest
// amount and the latest date are kept in place where they still hold:
// the rows taken off held none of them, or the rows put on reach past
// them. Where they do not, or no priced row is left, they are read again
// from the group's emptyings (a probe of the box's index per group), and
// a group without emptyings goes: both as the statement left the table,
// which any later trigger of the statement then leaves as they are. A
// group that is new takes the rows put on.
QString sumChanges(const QString &rows)
{
    const QString group = QStringLiteral("X.Code_S = %1.%2 AND X.ID_Noe_T IS NOT DISTINCT FROM %1.%3 "
                                         "AND X.Code_ST IS NOT DISTINCT FROM %1.%4");
    const QString changed = QStringLiteral(R"SQL(WITH G AS (SELECT D.Code_S, D.ID_Noe_T, D.Code_ST, count(*) FILTER (WHERE D.Side < 0) AS R_Rows,
                      sum(D.Price) FILTER (WHERE D.Side < 0) AS R_S, count(D.Price) FILTER (WHERE D.Side < 0) AS R_C,
                      min(D.Price) FILTER (WHERE D.Side < 0) AS R_N, max(D.Price) FILTER (WHERE D.Side < 0) AS R_X,
                      max(D.Date_T) FILTER (WHERE D.Side < 0) AS R_D, count(*) FILTER (WHERE D.Side > 0) AS A_Rows,
                      sum(D.Price) FILTER (WHERE D.Side > 0) AS A_S, count(D.Price) FILTER (WHERE D.Side > 0) AS A_C,
                      min(D.Price) FILTER (WHERE D.Side > 0) AS A_N, max(D.Price) FILTER (WHERE D.Side > 0) AS A_X,
                      max(D.Date_T) FILTER (WHERE D.Side > 0) AS A_D
                 FROM %1 WHERE D.Code_S IS NOT NULL GROUP BY D.Code_S, D.ID_Noe_T, D.Code_ST),
         U AS (UPDATE S_Takhlie_Sum X
                  SET C_Price = X.C_Price - G.R_C + G.A_C,
                      S_Price = CASE WHEN X.C_Price - G.R_C + G.A_C > 0
                                     THEN COALESCE(X.S_Price, 0) - COALESCE(G.R_S, 0) + COALESCE(G.A_S, 0) END,
                      N_Price = LEAST(X.N_Price, G.A_N), X_Price = GREATEST(X.X_Price, G.A_X),
                      Date_Max = GREATEST(X.Date_Max, G.A_D)
                 FROM G WHERE %2
               RETURNING X.Code_S, X.ID_Noe_T, X.Code_ST,
                         (X.C_Price = 0 AND G.R_Rows > 0)
                         OR NOT COALESCE((G.R_N IS NULL OR G.R_N > X.N_Price OR X.N_Price = G.A_N)
                                         AND (G.R_X IS NULL OR G.R_X < X.X_Price OR X.X_Price = G.A_X)
                                         AND (G.R_D IS NULL OR G.R_D < X.Date_Max OR X.Date_Max = G.A_D), false) AS Probe),
         I AS (INSERT INTO S_Takhlie_Sum (Code_S, ID_Noe_T, Code_ST, S_Price, C_Price, N_Price, X_Price, Date_Max)
               SELECT G.Code_S, G.ID_Noe_T, G.Code_ST, G.A_S, G.A_C, G.A_N, G.A_X, G.A_D FROM G
                WHERE G.A_Rows > 0 AND NOT EXISTS (SELECT 1 FROM U WHERE U.Code_S = G.Code_S
                                                   AND U.ID_Noe_T IS NOT DISTINCT FROM G.ID_Noe_T
                                                   AND U.Code_ST IS NOT DISTINCT FROM G.Code_ST)
                ORDER BY G.Code_S, G.ID_Noe_T, G.Code_ST)
    SELECT array_agg(U.Code_S), array_agg(U.ID_Noe_T), array_agg(U.Code_ST) FROM U WHERE U.Probe)SQL")
        .arg(rows, group.arg(QStringLiteral("G"), QStringLiteral("Code_S"), QStringLiteral("ID_Noe_T"), QStringLiteral("Code_ST")));
    return QStringLiteral(R"SQL(
    %1
    IF boxes IS NOT NULL THEN
        WITH P AS (SELECT A.b, A.t, A.c, F.n, F.x, F.d, F.r FROM unnest(boxes, types, collectors) A (b, t, c)
                    CROSS JOIN LATERAL (SELECT min(T.Price) AS n, max(T.Price) AS x, max(T.Date_T) AS d, count(*) AS r
                                          FROM S_Takhlie T WHERE T.Code_S = A.b AND T.ID_Noe_T IS NOT DISTINCT FROM A.t
                                           AND T.Code_ST IS NOT DISTINCT FROM A.c) F),
             E AS (DELETE FROM S_Takhlie_Sum X USING P WHERE P.r = 0 AND %2)
        UPDATE S_Takhlie_Sum X SET N_Price = P.n, X_Price = P.x, Date_Max = P.d FROM P WHERE P.r > 0 AND %2;
    END IF;)SQL")
        .arg(overWritten(changed, QStringLiteral("boxes, types, collectors")),
             group.arg(QStringLiteral("P"), QStringLiteral("b"), QStringLiteral("t"), QStringLiteral("c")));
}
const QString Sum_Changes_Declare = QStringLiteral("DECLARE boxes integer[]; types smallint[]; collectors integer[];\n");

// The whole table worked out again, its rows written in key order (the
// index grows at its end).
QString functionSumFill()
{
    return fillFunction(QStringLiteral("S_Takhlie_Sum_Fill"), QStringLiteral("S_Takhlie_Sum"),
                        sumGroups(QStringLiteral("S_Takhlie")) + QStringLiteral("\n     ORDER BY T.Code_S, T.ID_Noe_T, T.Code_ST"));
}

// Both tables worked out again in one pass over the emptyings (a restore's
// after its rows are in): the sums' groups, with the figures' columns
// beside them, are kept in a table of the session's own, which gives the
// sums' rows and, grouped again by box, the figures'. Two statements over
// that table cost less than one whose groups the server holds for both
// (the groups then held a third of the fill's time).
// A database without the sums fills the figures alone.
QString functionDerivedFill()
{
    const QString groups = boxGroups(QStringLiteral(", T.ID_Noe_T, T.Code_ST, sum(T.Price) AS S_Price, count(T.Price) AS C_Price, "
                                                    "min(T.Price) AS N_Price"),
                                     QStringLiteral("T.Code_S, T.ID_Noe_T, T.Code_ST"));
    return fillFunction(QStringLiteral("S_Takhlie_Fill"), QStringLiteral("S_Takhlie_Box, S_Takhlie_Sum"),
                        QStringLiteral("CREATE TEMP TABLE S_Takhlie_Groups AS %1;\n"
                                       "    INSERT INTO S_Takhlie_Sum (Code_S, ID_Noe_T, Code_ST, S_Price, C_Price, N_Price, X_Price, "
                                       "Date_Max)\n"
                                       "    SELECT G.Code_S, G.ID_Noe_T, G.Code_ST, G.S_Price, G.C_Price, G.N_Price, G.Price_Max, "
                                       "G.Date_Any FROM pg_temp.S_Takhlie_Groups G\n     ORDER BY G.Code_S, G.ID_Noe_T, G.Code_ST;\n"
                                       "    %2;\n    DROP TABLE pg_temp.S_Takhlie_Groups")
                            .arg(groups, boxRows(QStringLiteral("pg_temp.S_Takhlie_Groups"))),
                        QStringLiteral("    IF to_regclass('S_Takhlie_Sum') IS NULL THEN\n        PERFORM S_Takhlie_Box_Fill();\n"
                                       "        RETURN;\n    END IF;\n"));
}

// The triggers' functions. Inserted rows (the statement's transition table
// Sum_Rows) are added to their groups. Deleted rows are taken off their
// groups (below).
QString functionSumAddedTrigger()
{
    return triggerFunction(QStringLiteral("S_Takhlie_Sum_Added"), QStringLiteral(R"SQL(
    %1
     ORDER BY T.Code_S, T.ID_Noe_T, T.Code_ST
    ON CONFLICT (Code_S, ID_Noe_T, Code_ST) DO UPDATE
       SET S_Price = COALESCE(X.S_Price + EXCLUDED.S_Price, X.S_Price, EXCLUDED.S_Price), C_Price = X.C_Price + EXCLUDED.C_Price,
           N_Price = LEAST(X.N_Price, EXCLUDED.N_Price), X_Price = GREATEST(X.X_Price, EXCLUDED.X_Price),
           Date_Max = GREATEST(X.Date_Max, EXCLUDED.Date_Max);)SQL")
                                                                   .arg(sumGroups(QStringLiteral("Sum_Rows"))));
}

// Deleted rows (Sum_Rows) are taken off their groups.
QString functionSumRowsTrigger()
{
    return triggerFunction(QStringLiteral("S_Takhlie_Sum_Rows"),
                           QStringLiteral("\n") + countWritten(QStringLiteral("Sum_Rows"))
                               + sumChanges(QStringLiteral("(SELECT -1 AS Side, R.Code_S, R.ID_Noe_T, R.Code_ST, R.Price, R.Date_T "
                                                           "FROM Sum_Rows R) D")),
                           Sum_Changes_Declare + QStringLiteral("written bigint;\n"));
}

QString functionSumTruncateTrigger()
{
    return triggerFunction(QStringLiteral("S_Takhlie_Sum_Emptied"), QStringLiteral(R"SQL(
    DELETE FROM S_Takhlie_Sum;)SQL"));
}

// The columns of an updated emptying that each derived table reads: the
// figures (box, date, key, amount, pending or collected) and the sums (box,
// date, amount, collector; the operation type apart, as a database without
// it has no sums).
const QString Figures_Read =
    QStringLiteral("OLD.Code_S IS DISTINCT FROM NEW.Code_S OR OLD.Date_T IS DISTINCT FROM NEW.Date_T "
                   "OR OLD.ID_S_T IS DISTINCT FROM NEW.ID_S_T OR OLD.Price IS DISTINCT FROM NEW.Price "
                   "OR (OLD.BGN = 0) IS DISTINCT FROM (NEW.BGN = 0) OR (OLD.BGN > 0) IS DISTINCT FROM (NEW.BGN > 0)");
const QString Sums_Read = QStringLiteral("OLD.Code_S IS DISTINCT FROM NEW.Code_S OR OLD.Date_T IS DISTINCT FROM NEW.Date_T "
                                         "OR OLD.Price IS DISTINCT FROM NEW.Price OR OLD.Code_ST IS DISTINCT FROM NEW.Code_ST");

// Updates, for both tables: a row whose columns the figures or the sums
// read changed is noted in S_Takhlie_Due, as it was and as it is (each side
// that has a box), and the
// statement's end takes the notes off that table and applies them once, so
// an update of many emptyings (a box's code changed, its emptyings moving
// along) costs one pass over their boxes rather than one per row; an
// update that changes none of them (the archive of a voucher, BGN 1 to 3)
// costs one empty look-up.
QString functionRowChangedTrigger()
{
    return triggerFunction(QStringLiteral("S_Takhlie_Row_Changed"), QStringLiteral(R"SQL(
    box := %1;
    was := (to_jsonb(OLD) ->> 'id_noe_t')::smallint;
    now := (to_jsonb(NEW) ->> 'id_noe_t')::smallint;
    sums := %2 OR was IS DISTINCT FROM now;
    INSERT INTO S_Takhlie_Due (Tx, Code_S, Box, Sums, Side, ID_Noe_T, Code_ST, Price, Date_T, Pending)
    SELECT txid_current(), V.* FROM (VALUES (OLD.Code_S, box, sums, -1, was, OLD.Code_ST, OLD.Price, OLD.Date_T, OLD.BGN = 0),
                                            (NEW.Code_S, box, sums, 1, now, NEW.Code_ST, NEW.Price, NEW.Date_T, NEW.BGN = 0)) V
     WHERE V.column1 IS NOT NULL;)SQL")
                                                                     .arg(Figures_Read, Sums_Read),
                           QStringLiteral("DECLARE box boolean; sums boolean; was smallint; now smallint;\n"));
}

// The boxes' rows take the pending turns that left and joined them; the
// sums' groups take the rows as they were off and as they are on. The rows
// of every box the statement wrote for are locked first, in one pass in
// key order, those whose sums alone changed with the others.
QString functionChangesTrigger()
{
    return triggerFunction(QStringLiteral("S_Takhlie_Changes"), QStringLiteral(R"SQL(
    IF txid_current_if_assigned() IS NULL
       OR NOT EXISTS (SELECT 1 FROM S_Takhlie_Due U WHERE U.Tx = txid_current_if_assigned()) THEN
        RETURN NULL;
    END IF;
    SELECT array_agg(G.Code_S ORDER BY G.Code_S) FILTER (WHERE G.Box), array_agg(G.Pending ORDER BY G.Code_S) FILTER (WHERE G.Box),
           array_agg(G.Code_S ORDER BY G.Code_S), bool_or(G.Sums), sum(G.Notes)
      INTO boxes, pending, locked, sums, written
      FROM (SELECT U.Code_S, bool_or(U.Box) AS Box, bool_or(U.Sums) AS Sums, count(*) AS Notes,
                   sum(CASE WHEN U.Pending AND U.Box THEN U.Side ELSE 0 END)::integer AS Pending FROM S_Takhlie_Due U
             WHERE U.Tx = txid_current_if_assigned() GROUP BY U.Code_S) G;
    PERFORM S_Takhlie_Box_Adjust(COALESCE(boxes, '{}'), COALESCE(pending, '{}'), locked);
    IF sums AND to_regclass('S_Takhlie_Sum') IS NOT NULL THEN
        %1
    END IF;
    DELETE FROM S_Takhlie_Due U WHERE U.Tx = txid_current_if_assigned();)SQL")
                                                                  .arg(sumChanges(QStringLiteral(
                                                                      "(SELECT U.Side, U.Code_S, U.ID_Noe_T, U.Code_ST, U.Price, "
                                                                      "U.Date_T FROM S_Takhlie_Due U WHERE U.Tx = "
                                                                      "txid_current_if_assigned() AND U.Sums) D"))),
                           Sum_Changes_Declare + QStringLiteral("pending integer[]; locked integer[]; sums boolean; written bigint;\n"));
}

// The statement triggers on the emptyings that keep table `prefix`:
// inserted and deleted rows through the transition table `rows`, and the
// emptyings emptied.
QString statementTriggers(const QString &prefix, const QString &rows, const QString &inserted, const QString &deleted,
                          const QString &emptied)
{
    return QStringLiteral(R"SQL(
    DROP TRIGGER IF EXISTS %1_Insert ON S_Takhlie;
    DROP TRIGGER IF EXISTS %1_Delete ON S_Takhlie;
    DROP TRIGGER IF EXISTS %1_Truncate ON S_Takhlie;
    CREATE TRIGGER %1_Insert AFTER INSERT ON S_Takhlie REFERENCING NEW TABLE AS %2
        FOR EACH STATEMENT EXECUTE FUNCTION %3();
    CREATE TRIGGER %1_Delete AFTER DELETE ON S_Takhlie REFERENCING OLD TABLE AS %2
        FOR EACH STATEMENT EXECUTE FUNCTION %4();
    CREATE TRIGGER %1_Truncate AFTER TRUNCATE ON S_Takhlie
        FOR EACH STATEMENT EXECUTE FUNCTION %5();)SQL")
        .arg(prefix, rows, inserted, deleted, emptied);
}

// The values an update's note holds of its row, beside its box and the
// tables it concerns: the side (-1 as it was, 1 as it is), the operation
// type, collector, amount and date, and whether it is a pending turn.
const QString Due_Values = QStringLiteral("Side smallint NULL, ID_Noe_T smallint NULL, Code_ST integer NULL, "
                                          "Price numeric(19,4) NULL, Date_T varchar(10) NULL, Pending boolean NULL");

// The notes' table of a database made before they held the row's values
// takes them, before the triggers that write them are made (each column
// may be empty, as the older triggers leave it).
QString dueValues()
{
    return QStringLiteral("DO $$ BEGIN IF to_regclass(format('%I.s_takhlie_due', current_schema())) IS NOT NULL "
                          "AND NOT EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                          "AND table_name = 's_takhlie_due' AND column_name = 'side') THEN "
                          "ALTER TABLE S_Takhlie_Due ADD COLUMN %1; END IF; END $$")
        .arg(QString(Due_Values).replace(QStringLiteral(", "), QStringLiteral(", ADD COLUMN ")));
}

// The tables derived from the emptyings, their triggers and their rows,
// each made once: a database that has a table keeps it as its triggers left
// it (triggers left without their table are made again with it). One
// block, so that writers of the emptyings wait (for the triggers' lock)
// until the rows are in. The sums need the emptyings' operation types. The
// noted boxes of an update live only until its statement ends, so their
// table is unlogged and a backup leaves its rows out. A database whose
// figures were kept by a trigger per updated row gets the statement's
// pass in its place.
const QString Derived_Rule = QStringLiteral("derived from the emptyings: undated last, sums by the rows written");
QString derivedTables()
{
    return QStringLiteral(R"SQL(DO $$
DECLARE types boolean := EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema()
                                 AND table_name = 's_takhlie' AND column_name = 'id_noe_t');
BEGIN
IF to_regclass(format('%I.s_takhlie_box', current_schema())) IS NULL THEN
    CREATE TABLE S_Takhlie_Box (
        Code_S     integer NOT NULL,
        Date_Max   varchar(10) NULL,
        Date_Last  varchar(10) NULL,
        Price_Max  numeric(19,4) NULL,
        Last_Price numeric(19,4) NULL,
        Pending    integer NOT NULL DEFAULT 0,
        CONSTRAINT PK_S_Takhlie_Box PRIMARY KEY (Code_S));
    %1
    PERFORM S_Takhlie_Box_Fill();
    COMMENT ON TABLE S_Takhlie_Box IS '%6';
END IF;
IF types AND to_regclass(format('%I.s_takhlie_sum', current_schema())) IS NULL THEN
    CREATE TABLE S_Takhlie_Sum (
        Code_S   integer NOT NULL,
        ID_Noe_T smallint NULL,
        Code_ST  integer NULL,
        S_Price  numeric NULL,
        C_Price  bigint NOT NULL,
        N_Price  numeric(19,4) NULL,
        X_Price  numeric(19,4) NULL,
        Date_Max varchar(10) NULL);
    CREATE UNIQUE INDEX PK_S_Takhlie_Sum ON S_Takhlie_Sum (Code_S, ID_Noe_T, Code_ST) NULLS NOT DISTINCT;
    %2
    PERFORM S_Takhlie_Sum_Fill();
END IF;
IF to_regclass(format('%I.s_takhlie_due', current_schema())) IS NULL THEN
    CREATE UNLOGGED TABLE S_Takhlie_Due (Tx bigint NOT NULL, Code_S integer NOT NULL, Box boolean NOT NULL,
                                        Sums boolean NOT NULL, %5);
    CREATE INDEX IX_S_Takhlie_Due ON S_Takhlie_Due (Tx);
END IF;
IF NOT EXISTS (SELECT 1 FROM pg_trigger WHERE tgrelid = to_regclass(format('%I.s_takhlie', current_schema()))
               AND tgname = 's_takhlie_row_changed' AND (NOT types OR pg_get_triggerdef(oid) ILIKE '%id_noe_t%')) THEN
    DROP TRIGGER IF EXISTS S_Takhlie_Box_Update ON S_Takhlie;
    DROP FUNCTION IF EXISTS S_Takhlie_Box_Row();
    DROP TRIGGER IF EXISTS S_Takhlie_Row_Changed ON S_Takhlie;
    DROP TRIGGER IF EXISTS S_Takhlie_Changes ON S_Takhlie;
    EXECUTE 'CREATE TRIGGER S_Takhlie_Row_Changed AFTER UPDATE ON S_Takhlie FOR EACH ROW '
         || 'WHEN (%3 OR %4'
         || CASE WHEN types THEN ' OR OLD.ID_Noe_T IS DISTINCT FROM NEW.ID_Noe_T' ELSE '' END
         || ') EXECUTE FUNCTION S_Takhlie_Row_Changed()';
    CREATE TRIGGER S_Takhlie_Changes AFTER UPDATE ON S_Takhlie
        FOR EACH STATEMENT EXECUTE FUNCTION S_Takhlie_Changes();
END IF;
END $$)SQL")
        .arg(statementTriggers(QStringLiteral("S_Takhlie_Box"), QStringLiteral("Box_Rows"), QStringLiteral("S_Takhlie_Box_Rows"),
                               QStringLiteral("S_Takhlie_Box_Rows"), QStringLiteral("S_Takhlie_Box_Emptied")),
             statementTriggers(QStringLiteral("S_Takhlie_Sum"), QStringLiteral("Sum_Rows"), QStringLiteral("S_Takhlie_Sum_Added"),
                               QStringLiteral("S_Takhlie_Sum_Rows"), QStringLiteral("S_Takhlie_Sum_Emptied")),
             Figures_Read, Sums_Read, Due_Values, Derived_Rule);
}

// The derived tables of a database whose rows were kept by the triggers of
// an earlier program, which took an undated emptying as its box's last
// and could count a row twice in a sum under a statement that wrote in two
// ways, worked out again once from the emptyings; the table's comment
// records that they follow the rule of this program.
QString derivedRepair()
{
    return QStringLiteral("DO $$ BEGIN IF to_regclass(format('%I.s_takhlie_box', current_schema())) IS NOT NULL AND "
                          "obj_description(to_regclass(format('%I.s_takhlie_box', current_schema())), 'pg_class') "
                          "IS DISTINCT FROM '%1' THEN PERFORM S_Takhlie_Fill(); COMMENT ON TABLE S_Takhlie_Box IS '%1'; "
                          "END IF; END $$")
        .arg(Derived_Rule);
}

// A code table of two columns with its key and unique title.
std::vector<Statement> codeTable(const QString &table, const QString &id, const QString &idType, const QString &name)
{
    return {
        E(QStringLiteral("CREATE TABLE %1 (%2 %3 NOT NULL, %4 varchar(50) NOT NULL)").arg(table, id, idType, name)),
        E(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT PK_%1 PRIMARY KEY (%2)").arg(table, id)),
        E(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT IX_%1 UNIQUE (%2)").arg(table, name)),
    };
}

void append(std::vector<Statement> &to, std::vector<Statement> more)
{
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace

// A reference from a column of the boxes to a code table, added once.
static QString Code_Table_Reference(const QString &name, const QString &column, const QString &table,
                                    const QString &key)
{
    return QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = lower('%1') "
                          "AND connamespace = current_schema()::regnamespace) THEN "
                          "ALTER TABLE S_Dorvik ADD CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4) "
                          "ON UPDATE CASCADE NOT VALID; END IF; END $$")
        .arg(name, column, table, key);
}

// The functions of the schema that only read, marked to run in parallel
// workers where they are still marked unsafe.
static QString Reading_Functions_Parallel_Safe()
{
    return QStringLiteral("DO $$ DECLARE f regprocedure; BEGIN FOR f IN SELECT p.oid FROM pg_proc p "
                          "WHERE p.pronamespace = current_schema()::regnamespace AND p.proparallel <> 's' "
                          "AND p.proname IN ('jens', 'get_mah', 'get_bgn', 'newcode', 'get_add', 'datenext', "
                          "'fn_prelast_takhlie', 'paymentid_meli') "
                          "LOOP EXECUTE format('ALTER FUNCTION %s PARALLEL SAFE', f); END LOOP; END $$");
}

// The program's own additions ride on the newest step, so the upgrade date
// an installation records stays the same; each one may run again safely.
std::vector<Statement> Program_Additions()
{
    return {
        // The user level, for main databases made before it existed.
        M(QStringLiteral("ALTER TABLE PUser ADD COLUMN IF NOT EXISTS User_Noe_BG smallint NULL")),
        M(QStringLiteral("Update PUser Set User_Noe_BG = 0 Where User_Noe_BG is Null")),
        M(QStringLiteral("ALTER TABLE PUser ALTER COLUMN User_Noe_BG SET NOT NULL")),
        // The user's state: a user stored without one (a writer that left the
        // column out) is current, as every user was when the column came.
        // The dated steps end at the version's date, so the default comes here.
        M(QStringLiteral("DO $$ BEGIN IF EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema = "
                         "current_schema() AND table_name = 'puser' AND column_name = 'bgn') THEN "
                         "ALTER TABLE PUser ALTER COLUMN BGN SET DEFAULT 1; "
                         "UPDATE PUser SET BGN = 1 WHERE BGN IS NULL; END IF; END $$")),
        // The yeh/kaf fold the searches compare texts through, in both databases.
        M(Fold_YK_Function()),
        E(Fold_YK_Function()),
        // A route, box type, place type or street that a box uses cannot be
        // deleted; a changed code moves its boxes along. Rows stored before
        // are not checked.
        E(Code_Table_Reference(QStringLiteral("FK_S_Dorvik_S_Mantaghe"), QStringLiteral("ID_S_M"),
                               QStringLiteral("S_Mantaghe"), QStringLiteral("ID_S_M"))),
        E(Code_Table_Reference(QStringLiteral("FK_S_Dorvik_S_Noe"), QStringLiteral("ID_S_N"), QStringLiteral("S_Noe"),
                               QStringLiteral("ID_S_N"))),
        E(Code_Table_Reference(QStringLiteral("FK_S_Dorvik_S_Noe_M"), QStringLiteral("ID_S_NM"),
                               QStringLiteral("S_Noe_M"), QStringLiteral("ID_S_NM"))),
        E(Code_Table_Reference(QStringLiteral("FK_S_Dorvik_AD_Koche"), QStringLiteral("ID_AKx"),
                               QStringLiteral("AD_Koche"), QStringLiteral("ID_AKx"))),
        // Row 1 of the box types and places, which a box saved without one
        // takes, for databases whose table was left empty.
        E(QStringLiteral("INSERT INTO S_Noe (ID_S_N, Name_S_N) SELECT 1, 'نا مشخص' "
                         "WHERE NOT EXISTS (SELECT 1 FROM S_Noe) ON CONFLICT DO NOTHING")),
        E(QStringLiteral("INSERT INTO S_Noe_M (ID_S_NM, Name_S_NM) SELECT 1, 'نا مشخص' "
                         "WHERE NOT EXISTS (SELECT 1 FROM S_Noe_M) ON CONFLICT DO NOTHING")),
        // The message kind every queued single message carries, where the kinds table is.
        E(QStringLiteral("DO $$ BEGIN IF to_regclass('sms_noe') IS NOT NULL THEN "
                         "INSERT INTO SMS_Noe (ID_S_SMS, Name_S_SMS) VALUES (1, 'تشكر') ON CONFLICT DO NOTHING; "
                         "END IF; END $$")),
        // One user for each user code. While codes are held twice the
        // constraint waits (the upgrade names those users once a start, for
        // the administrator to mend); users are never merged or dropped.
        M(QStringLiteral(
            "DO $$ BEGIN "
            "IF EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'uq_puser_code_u' "
            "AND conrelid = 'puser'::regclass) THEN RETURN; END IF; "
            "IF EXISTS (SELECT 1 FROM puser GROUP BY code_u HAVING count(*) > 1) THEN RETURN; END IF; "
            "ALTER TABLE puser ADD CONSTRAINT uq_puser_code_u UNIQUE (code_u); END $$")),
        // The box register's look-ups: the keeper met again (by name, phone
        // or mobile), the next code among current boxes, the next row number
        // on a route.
        E(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_S_Dorvik_Keeper ON S_Dorvik "
                         "(fold_yk(Ltrim(Rtrim(Name_S)) || ' ' || Ltrim(Rtrim(Fame_S))))")),
        E(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_S_Dorvik_Tel ON S_Dorvik (Tel)")),
        E(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_S_Dorvik_Mobile ON S_Dorvik (Mobile)")),
        E(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_S_Dorvik_State_Code ON S_Dorvik (BGN, Code_S)")),
        E(QStringLiteral("DO $$ BEGIN IF EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                         "AND table_name = 's_dorvik' AND column_name = 'radif') THEN "
                         "CREATE INDEX IF NOT EXISTS IX_S_Dorvik_Route_Row ON S_Dorvik (ID_S_M, Radif); END IF; END $$")),
        // The box report's last emptying of each box: its date and amount
        // read from the index alone, the latest recorded first among equal
        // dates; with the state, the overdue views' last collected emptying
        // too. It serves the box-and-date look-ups the narrower indexes did.
        E(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_S_Takhlie_Box_State ON S_Takhlie (Code_S, Date_T, ID_S_T) "
                         "INCLUDE (Price, BGN)")),
        E(QStringLiteral("DROP INDEX IF EXISTS IX_S_Takhlie_Box_Last")),
        E(QStringLiteral("DROP INDEX IF EXISTS IX_S_Takhlie_Box_Date")),
        // The overdue views' largest amount of each box, one probe.
        E(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_S_Takhlie_Box_Price ON S_Takhlie (Code_S, Price)")),
        // The boxes list's search on the holder's name (a folded LIKE with
        // the text anywhere): a trigram index over the same expression.
        // pg_trgm is a trusted extension, which the database's owner may
        // add; where it cannot be had, the search reads every box as before.
        E(QStringLiteral(
            "DO $$ DECLARE s name; BEGIN "
            "BEGIN CREATE EXTENSION IF NOT EXISTS pg_trgm SCHEMA public; "
            "EXCEPTION WHEN OTHERS THEN RAISE NOTICE 'no trigram index for the name search: %', SQLERRM; END; "
            "SELECT n.nspname INTO s FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace WHERE e.extname = 'pg_trgm'; "
            "IF s IS NOT NULL THEN EXECUTE format('CREATE INDEX IF NOT EXISTS IX_S_Dorvik_Name_Find ON S_Dorvik USING gin "
            "(fold_yk(CAST(Name_S || '' '' || Fame_S AS text)) %I.gin_trgm_ops)', s); END IF; END $$")),
        // The due date and the address text inlined into the lists of many
        // boxes, and the one-box due date on the same rule.
        E(functionDateDue()),
        E(functionDateNext()),
        E(functionAddText()),
        // Two indexes of the emptyings that no reading needs: the box's
        // (IX_S_Takhlie_Box_State leads with it) and the amount's. Each
        // costs every archive of a voucher a write per emptying.
        E(QStringLiteral("DROP INDEX IF EXISTS IX_S_Takhlie")),
        E(QStringLiteral("DROP INDEX IF EXISTS IX_S_Takhlie_2")),
        // Each box's figures of its emptyings, kept by the emptyings' triggers.
        E(dueValues()),
        E(functionBoxLock()),
        E(functionBoxAdjust()),
        E(functionBoxFill()),
        E(functionBoxRowsTrigger()),
        E(functionBoxTruncateTrigger()),
        // The financial figures' sums per box, operation type and collector.
        E(functionSumFill()),
        E(functionDerivedFill()),
        E(functionSumAddedTrigger()),
        E(functionSumRowsTrigger()),
        E(functionSumTruncateTrigger()),
        // Updates of the emptyings, for both, and the tables themselves.
        E(functionRowChangedTrigger()),
        E(functionChangesTrigger()),
        E(derivedTables()),
        E(derivedRepair()),
        // The work-outs of whole boxes that the triggers called before they
        // changed the boxes' rows and groups in place.
        E(QStringLiteral("DROP FUNCTION IF EXISTS S_Takhlie_Box_Refresh(integer[]), S_Takhlie_Box_Figures(integer[]), "
                         "S_Takhlie_Sum_Refresh(integer[]), S_Takhlie_Box_Adjust(integer[], integer[])")),
        // The voucher hand-over as this program version makes it.
        Script(QStringLiteral("Send_Sanad.sql")),
        // The functions that only read may run in the server's parallel
        // workers. A statement that calls one function marked unsafe (the
        // default) is planned without workers as a whole, so the reports
        // that total millions of emptyings would read them on one core.
        M(Reading_Functions_Parallel_Safe()),
        E(Reading_Functions_Parallel_Safe()),
    };
}

namespace {

std::vector<Step> steps1387()
{
    std::vector<Step> s;
    s.push_back({QStringLiteral("1387/05/29"),
                 {E(Del_Filde_Text()),
                  E(QStringLiteral("CREATE TABLE S_RSetting (ID_SH smallint NOT NULL, Besm varchar(50) NULL, Aye varchar(250) NULL, "
                                   "Hozor varchar(100) NULL, Matn varchar(250) NULL, Emza1 varchar(100) NULL, Emza2 varchar(100) NULL, "
                                   "Emza3 varchar(100) NULL, ADD_Kh varchar(250) NULL, ZirNevis varchar(250) NULL, "
                                   "CONSTRAINT PK_S_RSetting PRIMARY KEY (ID_SH))")),
                  E(QStringLiteral("INSERT INTO S_RSetting (ID_SH, Besm, Aye, Hozor, Matn, Emza1, Emza2, Emza3, ADD_Kh, ZirNevis) "
                                   "VALUES (100, '', '', '', '', '', '', '', '', '')"))}});
    s.push_back({QStringLiteral("1387/10/29"),
                 {E(QStringLiteral("ALTER TABLE S_Dorvik ADD Code_Posti varchar(12) NULL")),
                  E(QStringLiteral("ALTER TABLE S_Dorvik ADD ID_S_X1 smallint NULL")),
                  E(QStringLiteral("ALTER TABLE S_Dorvik ADD S_SM1 varchar(50) NULL")),
                  E(QStringLiteral("CREATE TABLE S_X1 (ID_S_X1 smallint NOT NULL, Name_S_X1 varchar(50) NOT NULL)")),
                  E(QStringLiteral("ALTER TABLE S_X1 ADD CONSTRAINT PK_S_X1 PRIMARY KEY (ID_S_X1)")),
                  E(QStringLiteral("ALTER TABLE S_X1 ADD CONSTRAINT IX_S_X1 UNIQUE (Name_S_X1)")),
                  E(QStringLiteral("ALTER TABLE S_Dorvik ADD CONSTRAINT FK_S_DORVIK_S_X1 FOREIGN KEY (ID_S_X1) "
                                   "REFERENCES S_X1 (ID_S_X1) ON DELETE CASCADE ON UPDATE CASCADE")),
                  E(QStringLiteral("ALTER TABLE S_Setting ADD SX1 varchar(50) NULL")),
                  E(QStringLiteral("ALTER TABLE S_Setting ADD SXM1 varchar(50) NULL")),
                  E(QStringLiteral("Update S_Setting Set SX1 = '' ,SXM1 = '' ")),
                  E(QStringLiteral("Update S_Dorvik Set Code_Posti = '' ,S_SM1 = '' ")),
                  E(viewTakhlieNot())}});
    s.push_back({QStringLiteral("1387/12/03"), {E(QStringLiteral("CREATE INDEX IX_S_Takhlie ON S_Takhlie (Code_S)"))}});
    return s;
}

std::vector<Step> steps1388()
{
    std::vector<Step> s;
    s.push_back({QStringLiteral("1388/01/10"), codeTable(QStringLiteral("SMS_Noe"), QStringLiteral("ID_S_SMS"),
                                                         QStringLiteral("smallint"), QStringLiteral("Name_S_SMS"))});
    s.push_back({QStringLiteral("1388/01/15"),
                 {E(QStringLiteral("DROP TABLE IF EXISTS SMS_Send")),
                  E(QStringLiteral("CREATE TABLE SMS_Send (ID_SMS integer GENERATED BY DEFAULT AS IDENTITY NOT NULL, "
                                   "Date_Send varchar(10) NOT NULL, DateTime timestamp(0) NOT NULL, Onvan varchar(50) NOT NULL, "
                                   "Matn_SMS varchar(500) NOT NULL, Code_S integer NOT NULL, Mobile varchar(11) NOT NULL, "
                                   "ID_S_SMS smallint NOT NULL, BGN smallint NOT NULL)")),
                  E(QStringLiteral("ALTER TABLE SMS_Send ADD CONSTRAINT PK_SMS_Send PRIMARY KEY (ID_SMS)")),
                  E(QStringLiteral("ALTER TABLE SMS_Send ALTER COLUMN DateTime SET DEFAULT localtimestamp(0), "
                                   "ALTER COLUMN BGN SET DEFAULT 0")),
                  E(QStringLiteral("ALTER TABLE SMS_Send ADD CONSTRAINT FK_SMS_Send_S_DORVIK FOREIGN KEY (Code_S) "
                                   "REFERENCES S_Dorvik (Code_S) ON UPDATE CASCADE, "
                                   "ADD CONSTRAINT FK_SMS_Send_SMS_Noe FOREIGN KEY (ID_S_SMS) "
                                   "REFERENCES SMS_Noe (ID_S_SMS) ON UPDATE CASCADE")),
                  E(QStringLiteral("CREATE INDEX IX_S_Takhlie_1 ON S_Takhlie (Date_T)")),
                  E(QStringLiteral("CREATE INDEX IX_S_Takhlie_2 ON S_Takhlie (Price)")),
                  E(QStringLiteral("CREATE INDEX IX_S_Dorvik_1 ON S_Dorvik (ID_AKx)"))}});
    s.push_back({QStringLiteral("1388/01/25"),
                 {E(QStringLiteral("CREATE TABLE S_C_Setting (ID_St integer NOT NULL, Add_Company varchar(250) NOT NULL, "
                                   "Pic_Logo bytea NULL, Size_Logo integer NULL)")),
                  E(QStringLiteral("ALTER TABLE S_C_Setting ADD CONSTRAINT PK_S_C_Setting PRIMARY KEY (ID_St)")),
                  E(QStringLiteral("INSERT INTO S_C_Setting (ID_St, Add_Company) VALUES (- 10,'آدرس موسسه')"))}});
    s.push_back({QStringLiteral("1388/02/06"),
                 {E(Alter_Column(QStringLiteral("S_Takhlie"), QStringLiteral("Ghabz"), QStringLiteral("integer"), false))}});
    s.push_back({QStringLiteral("1388/03/01"),
                 {E(QStringLiteral("ALTER TABLE S_Dorvik ADD Pelak varchar(5) NULL, ADD Radif smallint NULL")),
                  E(QStringLiteral("Update S_Dorvik Set Pelak = '', Radif = 0"))}});
    std::vector<Statement> bgn = codeTable(QStringLiteral("K_BGN"), QStringLiteral("ID_K_BGN"), QStringLiteral("smallint"),
                                           QStringLiteral("Name_K_BGN"));
    append(bgn, {E(QStringLiteral("INSERT INTO K_BGN (ID_K_BGN, Name_K_BGN) VALUES (1, 'فعال')")),
                 E(QStringLiteral("INSERT INTO K_BGN (ID_K_BGN, Name_K_BGN) VALUES (2, 'سرقت')")),
                 E(QStringLiteral("INSERT INTO K_BGN (ID_K_BGN, Name_K_BGN) VALUES (3, 'انصراف')")),
                 E(QStringLiteral("INSERT INTO K_BGN (ID_K_BGN, Name_K_BGN) VALUES (4, 'مفقودي')")),
                 E(QStringLiteral("ALTER TABLE S_Dorvik ADD CONSTRAINT FK_S_DORVIK_K_BGN FOREIGN KEY (BGN) REFERENCES K_BGN (ID_K_BGN)"))});
    s.push_back({QStringLiteral("1388/03/03"), bgn});
    s.push_back({QStringLiteral("1388/03/04"), {Script(QStringLiteral("Get_Add.sql"))}});
    s.push_back({QStringLiteral("1388/04/14"), {E(functionGetMah())}});
    s.push_back({QStringLiteral("1388/05/18"),
                 {E(QStringLiteral("ALTER TABLE S_Dorvik ADD VPelak real NULL")),
                  // A blank house number reads as 0, as the original conversion gives it.
                  E(QStringLiteral("Update S_Dorvik Set VPelak = CASE WHEN btrim(Pelak) = '' THEN 0 ELSE CAST(Pelak AS real) END"))}});
    s.push_back({QStringLiteral("1388/05/29"),
                 {E(QStringLiteral("ALTER TABLE S_Setting ADD SMS_Matn_S varchar(500) NULL")),
                  E(QStringLiteral("Update S_Setting Set SMS_Matn_S = '' "))}});
    std::vector<Statement> keeper{
        E(QStringLiteral("ALTER TABLE S_Dorvik ADD Email varchar(50) NULL, ADD Date_TV varchar(10) NULL, "
                         "ADD ID_S_Senf smallint NULL, ADD ID_S_Maharat smallint NULL")),
        E(QStringLiteral("Update S_Dorvik Set Email = '',Date_TV = '1300/12/31',ID_S_Senf =1,ID_S_Maharat =1"))};
    append(keeper, codeTable(QStringLiteral("S_Maharat"), QStringLiteral("ID_S_Maharat"), QStringLiteral("smallint"),
                             QStringLiteral("Name_S_Maharat")));
    append(keeper, {E(QStringLiteral("Insert Into S_Maharat Values(1,'نا مشخص')")),
                    E(QStringLiteral("ALTER TABLE S_Dorvik ADD CONSTRAINT FK_S_DORVIK_S_Maharat FOREIGN KEY (ID_S_Maharat) "
                                     "REFERENCES S_Maharat (ID_S_Maharat)"))});
    append(keeper, codeTable(QStringLiteral("S_Senf"), QStringLiteral("ID_S_Senf"), QStringLiteral("smallint"),
                             QStringLiteral("Name_S_Senf")));
    append(keeper, {E(QStringLiteral("Insert Into S_Senf Values(1,'نا مشخص')")),
                    E(QStringLiteral("ALTER TABLE S_Dorvik ADD CONSTRAINT FK_S_DORVIK_S_Senf FOREIGN KEY (ID_S_Senf) "
                                     "REFERENCES S_Senf (ID_S_Senf)"))});
    s.push_back({QStringLiteral("1388/11/27"), keeper});
    return s;
}

std::vector<Step> steps1389to1390()
{
    std::vector<Step> s;
    s.push_back({QStringLiteral("1389/11/19"),
                 {E(QStringLiteral("ALTER TABLE S_Dorvik DROP CONSTRAINT FK_S_DORVIK_S_X1")),
                  E(QStringLiteral("ALTER TABLE S_Dorvik ADD CONSTRAINT FK_S_DORVIK_S_X1 FOREIGN KEY (ID_S_X1) "
                                   "REFERENCES S_X1 (ID_S_X1) ON UPDATE CASCADE"))}});
    s.push_back({QStringLiteral("1390/02/11"),
                 {E(QStringLiteral("ALTER TABLE S_Dorvik ADD ID_G_Groh integer NULL")),
                  E(QStringLiteral("Update S_Dorvik Set ID_G_Groh = 1")),
                  E(QStringLiteral("CREATE TABLE G_Groh (ID_G_Groh integer NOT NULL, Code_GB integer NOT NULL, Name_G varchar(50) NOT NULL)")),
                  E(QStringLiteral("ALTER TABLE G_Groh ADD CONSTRAINT PK_G_Groh PRIMARY KEY (ID_G_Groh)")),
                  E(QStringLiteral("ALTER TABLE G_Groh ADD CONSTRAINT FK_G_Groh_G_Groh FOREIGN KEY (Code_GB) REFERENCES G_Groh (ID_G_Groh)")),
                  E(QStringLiteral("Insert into G_Groh Values(1,1,'گروهها')")),
                  E(QStringLiteral("ALTER TABLE S_Dorvik ADD CONSTRAINT FK_S_Dorvik_G_Groh FOREIGN KEY (ID_G_Groh) "
                                   "REFERENCES G_Groh (ID_G_Groh)"))}});
    s.push_back({QStringLiteral("1390/02/12"), {E(QStringLiteral("ALTER TABLE G_Groh Add Code_GC Varchar(50)"))}});
    s.push_back({QStringLiteral("1390/03/09"),
                 {E(QStringLiteral("Update G_Groh Set Code_GC = '1' Where ID_G_Groh = 1")),
                  {Target::Edition, Kind::GroupPaths, {}, true, {}}}});
    s.push_back({QStringLiteral("1390/04/30"), {E(functionJens())}});
    s.push_back({QStringLiteral("1390/05/01"),
                 {M(QStringLiteral("CREATE TABLE SMS_Template (Code_Tmpl smallint GENERATED BY DEFAULT AS IDENTITY NOT NULL, "
                                   "Name_Tmpl varchar(50) NOT NULL, Matn_Tmpl varchar(500) NOT NULL, "
                                   "CONSTRAINT PK_SMS_Template PRIMARY KEY (Code_Tmpl))")),
                  E(QStringLiteral("ALTER TABLE S_Dorvik ADD Jens smallint NULL")),
                  E(QStringLiteral("Update S_Dorvik Set Jens = 2"))}});
    s.push_back({QStringLiteral("1390/05/02"),
                 {E(QStringLiteral("ALTER TABLE S_Setting ADD SMS_S smallint NULL")),
                  E(QStringLiteral("Update S_Setting Set SMS_S = 0"))}});
    s.push_back({QStringLiteral("1390/06/02"),
                 {E(Alter_Column(QStringLiteral("S_Dorvik"), QStringLiteral("Radif"), QStringLiteral("integer"), false))}});
    std::vector<Statement> types{E(QStringLiteral("ALTER TABLE S_Takhlie ADD ID_Noe_T smallint NULL")),
                                 E(QStringLiteral("Update S_Takhlie Set ID_Noe_T = 0"))};
    append(types, codeTable(QStringLiteral("Noe_T"), QStringLiteral("ID_Noe_T"), QStringLiteral("smallint"),
                            QStringLiteral("Name_Noe_T")));
    append(types, {E(QStringLiteral("INSERT INTO Noe_T (ID_Noe_T, Name_Noe_T) VALUES (0, 'تخليه شد')")),
                   E(QStringLiteral("INSERT INTO Noe_T (ID_Noe_T, Name_Noe_T) VALUES (1, 'عدم حضور')")),
                   E(QStringLiteral("INSERT INTO Noe_T (ID_Noe_T, Name_Noe_T) VALUES (2, 'آدرس اشتباه')")),
                   E(QStringLiteral("INSERT INTO Noe_T (ID_Noe_T, Name_Noe_T) VALUES (3, 'سرقت')")),
                   E(QStringLiteral("INSERT INTO Noe_T (ID_Noe_T, Name_Noe_T) VALUES (4, 'مفقودي')")),
                   E(QStringLiteral("ALTER TABLE S_Takhlie ADD CONSTRAINT FK_S_Takhlie_Noe_T FOREIGN KEY (ID_Noe_T) "
                                    "REFERENCES Noe_T (ID_Noe_T)"))});
    s.push_back({QStringLiteral("1390/06/15"), types});
    std::vector<Statement> recruiter{E(QStringLiteral("ALTER TABLE S_Dorvik ADD ID_K_Jazb smallint NULL"))};
    append(recruiter, codeTable(QStringLiteral("K_Jazb"), QStringLiteral("ID_K_Jazb"), QStringLiteral("smallint"),
                                QStringLiteral("Name_K_Jazb")));
    append(recruiter, {E(QStringLiteral("ALTER TABLE S_Dorvik ADD CONSTRAINT FK_S_DORVIK_K_Jazb FOREIGN KEY (ID_K_Jazb) "
                                        "REFERENCES K_Jazb (ID_K_Jazb) ON UPDATE CASCADE")),
                       E(QStringLiteral(" Insert Into K_Jazb Values (1,'موسسه') ")),
                       E(QStringLiteral(" Update S_DORVIK Set ID_K_Jazb = 1")),
                       E(Alter_Column(QStringLiteral("S_Dorvik"), QStringLiteral("ID_K_Jazb"), QStringLiteral("smallint"), true))});
    s.push_back({QStringLiteral("1390/09/17"), recruiter});
    s.push_back({QStringLiteral("1390/10/04"),
                 {E(QStringLiteral("ALTER TABLE S_Dorvik ADD Code_SS integer NULL")),
                  E(QStringLiteral("ALTER TABLE S_Takhlie ADD Code_SS integer NULL, ADD Matn varchar(50) NULL")),
                  E(QStringLiteral(" Update S_Takhlie Set Matn = ''")),
                  E(QStringLiteral(" Update S_Takhlie Set ID_Noe_T = 0 Where ID_Noe_T is null"))}});
    s.push_back({QStringLiteral("1390/10/05"), {E(viewSma())}});
    s.push_back({QStringLiteral("1390/10/25"),
                 {E(QStringLiteral(" Update S_Takhlie Set ID_Noe_T = 0 Where ID_Noe_T is null")),
                  E(Alter_Column(QStringLiteral("S_Takhlie"), QStringLiteral("ID_Noe_T"), QStringLiteral("smallint"), true)),
                  // The emptyings move ahead of their types: the key is put aside for
                  // the move and comes back unchecked, so that the types' own move
                  // (next step) finds every emptying one above its type. One block,
                  // so that it moves all or nothing.
                  E(QStringLiteral("DO $block$ BEGIN\n"
                                   "    ALTER TABLE S_Takhlie DROP CONSTRAINT IF EXISTS FK_S_Takhlie_Noe_T;\n"
                                   "    Update S_Takhlie Set ID_Noe_T = ID_Noe_T + 1;\n"
                                   "    ALTER TABLE S_Takhlie ADD CONSTRAINT FK_S_Takhlie_Noe_T FOREIGN KEY (ID_Noe_T) "
                                   "REFERENCES Noe_T (ID_Noe_T) NOT VALID;\n"
                                   "END $block$"))}});
    s.push_back({QStringLiteral("1390/10/26"),
                 {{Target::Edition, Kind::Sql, Renumber_Key(QStringLiteral("Noe_T"), QStringLiteral("ID_Noe_T"), 1, 255), true,
                   QStringLiteral(" Update Noe_T Set ID_Noe_T = ID_Noe_T + 1 ")},
                  E(QStringLiteral("ALTER TABLE S_Takhlie DROP CONSTRAINT FK_S_Takhlie_Noe_T")),
                  E(QStringLiteral("ALTER TABLE S_Takhlie ADD CONSTRAINT FK_S_Takhlie_Noe_T FOREIGN KEY (ID_Noe_T) "
                                   "REFERENCES Noe_T (ID_Noe_T) ON UPDATE CASCADE"))}});
    return s;
}

std::vector<Step> steps1391to1393()
{
    std::vector<Step> s;
    s.push_back({QStringLiteral("1391/06/10"),
                 {E(QStringLiteral("CREATE TABLE SP_Pol (Code_SP integer NOT NULL, Date_SP varchar(10) NOT NULL, Code_ST smallint NULL, "
                                   "Babat varchar(50) NOT NULL, ID_U smallint NOT NULL, ID_SH smallint NOT NULL, "
                                   "BGN smallint NOT NULL, Noe_SP smallint NOT NULL)")),
                  E(QStringLiteral("CREATE TABLE SP_Pol_Dtl (ID_KK integer GENERATED BY DEFAULT AS IDENTITY NOT NULL, "
                                   "Code_SP integer NOT NULL, Code_STH integer NOT NULL, Price numeric(19,4) NOT NULL, "
                                   "num smallint NOT NULL)")),
                  E(QStringLiteral("CREATE TABLE SP_Sharh (Code_STH integer NOT NULL, Name_STH varchar(50) NOT NULL)")),
                  E(QStringLiteral("ALTER TABLE SP_Pol ADD CONSTRAINT PK_SP_Pol PRIMARY KEY (Code_SP)")),
                  E(QStringLiteral("ALTER TABLE SP_Pol_Dtl ADD CONSTRAINT PK_SP_Pol_Dtl PRIMARY KEY (ID_KK)")),
                  E(QStringLiteral("ALTER TABLE SP_Sharh ADD CONSTRAINT PK_SP_Sharh PRIMARY KEY (Code_STH)")),
                  E(QStringLiteral("ALTER TABLE SP_Pol ADD CONSTRAINT IX_SP_Pol UNIQUE (Code_SP)")),
                  E(QStringLiteral("ALTER TABLE SP_Pol ADD CONSTRAINT FK_SP_Pol_S_Tahsildar FOREIGN KEY (Code_ST) "
                                   "REFERENCES S_Tahsildar (Code_ST) ON UPDATE CASCADE")),
                  E(QStringLiteral("ALTER TABLE SP_Pol_Dtl ADD CONSTRAINT FK_SP_Pol_Dtl_SP_Pol FOREIGN KEY (Code_SP) "
                                   "REFERENCES SP_Pol (Code_SP) ON DELETE CASCADE ON UPDATE CASCADE, "
                                   "ADD CONSTRAINT FK_SP_Pol_Dtl_SP_Sharh FOREIGN KEY (Code_STH) "
                                   "REFERENCES SP_Sharh (Code_STH) ON UPDATE CASCADE"))}});
    s.push_back({QStringLiteral("1391/12/13"),
                 {E(QStringLiteral("ALTER TABLE S_Takhlie ADD Date_Sabt varchar(10) NULL")),
                  E(QStringLiteral(" Update S_Takhlie Set Date_Sabt = Date_T ")),
                  E(Alter_Column(QStringLiteral("S_Takhlie"), QStringLiteral("Date_Sabt"),
                                 QStringLiteral("character varying(10)"), true))}});
    s.push_back({QStringLiteral("1392/04/01"),
                 {E(QStringLiteral("ALTER TABLE S_Setting ADD STMX1 varchar(50) NULL")),
                  E(QStringLiteral("Update S_Setting Set STMX1 = '' ")),
                  E(QStringLiteral("ALTER TABLE S_Takhlie ADD STMX1 varchar(50) NULL")),
                  E(QStringLiteral(" Update S_Takhlie Set STMX1 = '' Where STMX1 is null "))}});
    s.push_back({QStringLiteral("1392/04/20"),
                 {E(Alter_Column(QStringLiteral("S_Dorvik"), QStringLiteral("P_ADD"), QStringLiteral("character varying(200)"), true))}});
    s.push_back({QStringLiteral("1392/05/15"),
                 {E(Del_Filde_Statement(QStringLiteral("FN_PreLast_Takhlie"))), E(functionPreLastTakhlie())}});
    const QString rights = QStringLiteral("character varying(250)");
    s.push_back({QStringLiteral("1392/06/07"),
                 {M(Alter_Column(QStringLiteral("PUser"), QStringLiteral("EN_M"), rights, false)),
                  M(Alter_Column(QStringLiteral("PUser"), QStringLiteral("EN_K"), rights, false)),
                  M(Alter_Column(QStringLiteral("PUser"), QStringLiteral("EN_R"), rights, false)),
                  M(Alter_Column(QStringLiteral("PUser"), QStringLiteral("EN_S"), rights, false))}});
    s.push_back({QStringLiteral("1392/10/29"),
                 {E(QStringLiteral("Alter Table S_Dorvik Add Father Varchar(50)")),
                  E(QStringLiteral("Update S_Dorvik Set Father = '' where Father is null ")),
                  E(Alter_Column(QStringLiteral("S_Dorvik"), QStringLiteral("Father"), QStringLiteral("character varying(50)"), true))}});
    s.push_back({QStringLiteral("1393/03/25"),
                 {E(QStringLiteral("Alter Table S_Dorvik Add Shift smallint")),
                  E(QStringLiteral("Update S_Dorvik Set Shift = 0 where Shift is null ")),
                  E(Alter_Column(QStringLiteral("S_Dorvik"), QStringLiteral("Shift"), QStringLiteral("smallint"), true)),
                  E(Alter_Column(QStringLiteral("S_Dorvik"), QStringLiteral("Email"), QStringLiteral("character varying(150)"), true))}});
    s.push_back({QStringLiteral("1393/07/25"),
                 {E(QStringLiteral("CREATE TABLE S_Costume_MSH (ID_SCM smallint NOT NULL, Name_Table varchar(50) NOT NULL, "
                                   "SQL_Column varchar(1000) NOT NULL)")),
                  Script(QStringLiteral("Send_Sanad.sql"))}});
    s.push_back({QStringLiteral("1393/10/12"),
                 {{Target::Main, Kind::Sql, QStringLiteral("Alter Table PUser Add BGN smallint"), false, {}},
                  M(QStringLiteral("Update PUser Set BGN = 1 WHere BGN is Null")),
                  Script(QStringLiteral("PaymentId_Meli.sql"))}});
    std::vector<Statement> last{M(Alter_Column(QStringLiteral("PUser"), QStringLiteral("EN_S"), rights, false))};
    append(last, Program_Additions());
    s.push_back({QStringLiteral("1393/11/12"), last});
    return s;
}

} // namespace

const std::vector<Step> &Steps()
{
    static const std::vector<Step> all = [] {
        std::vector<Step> v;
        for (auto part : {steps1387(), steps1388(), steps1389to1390(), steps1391to1393()})
            v.insert(v.end(), part.begin(), part.end());
        return v;
    }();
    return all;
}

} // namespace Upgrade
