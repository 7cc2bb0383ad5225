// Each box's figures as S_Takhlie_Box keeps them, and the financial sums
// as S_Takhlie_Sum keeps them, checked against the same figures worked out
// from the emptyings of e_dorvik directly: the plain statement of what the
// triggers, the fills and a restore's own work-out must all give. A box's
// latest date leaves empty dates out; its last amount is that of the
// latest dated emptying, an undated one only where the box has no dated
// emptying, the highest key deciding among equal dates; an emptying
// without a box counts nowhere.
#pragma once
#include <QString>

// A statement whose rows are the differences, one text each ("kept: ..."
// a row the table has wrongly, "full: ..." a row it lacks or has wrong;
// "sums kept: ..." and "sums full: ..." the same for the sums; "due: ..."
// a box noted for a statement's end and left behind); no rows when both
// tables are right.
inline QString Box_Figures_Drift_Sql()
{
    return QStringLiteral(
        "WITH full_figures AS (SELECT code_s, max(date_t)::text AS date_max, "
        " (max(date_t) FILTER (WHERE bgn > 0))::text AS date_last, max(price) AS price_max, "
        " (array_agg(price ORDER BY date_t DESC NULLS LAST, id_s_t DESC))[1] AS last_price, "
        " (count(*) FILTER (WHERE bgn = 0))::integer AS pending FROM e_dorvik.s_takhlie WHERE code_s IS NOT NULL "
        " GROUP BY code_s), "
        "kept AS (SELECT code_s, date_max::text, date_last::text, price_max, last_price, pending FROM e_dorvik.s_takhlie_box), "
        "full_sums AS (SELECT code_s, id_noe_t, code_st, sum(price) AS s, count(price) AS c, min(price) AS n, max(price) AS x, "
        " max(date_t)::text AS d FROM e_dorvik.s_takhlie WHERE code_s IS NOT NULL GROUP BY code_s, id_noe_t, code_st), "
        "kept_sums AS (SELECT code_s, id_noe_t, code_st, s_price, c_price, n_price, x_price, date_max::text "
        " FROM e_dorvik.s_takhlie_sum) "
        "SELECT w || ': ' || d::text FROM ("
        " (SELECT 'kept' AS w, k AS d FROM (SELECT * FROM kept EXCEPT SELECT * FROM full_figures) k) UNION ALL "
        " (SELECT 'full', f FROM (SELECT * FROM full_figures EXCEPT SELECT * FROM kept) f) UNION ALL "
        " (SELECT 'sums kept', k FROM (SELECT * FROM kept_sums EXCEPT ALL SELECT * FROM full_sums) k) UNION ALL "
        " (SELECT 'sums full', f FROM (SELECT * FROM full_sums EXCEPT ALL SELECT * FROM kept_sums) f) UNION ALL "
        " (SELECT 'due', ROW(u.tx, u.code_s) FROM e_dorvik.s_takhlie_due u)) x ORDER BY 1");
}
