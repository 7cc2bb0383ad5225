// Each box's figures as S_Takhlie_Box keeps them, checked against the same
// figures worked out from the emptyings of e_dorvik directly.
#pragma once
#include <QString>

// A statement whose rows are the differences, one text each ("kept: ..."
// a row the table has wrongly, "full: ..." a row it lacks or has wrong);
// no rows when the table is right.
inline QString Box_Figures_Drift_Sql()
{
    return QStringLiteral(
        "WITH full_figures AS (SELECT code_s, max(date_t)::text AS date_max, "
        " (max(date_t) FILTER (WHERE bgn > 0))::text AS date_last, max(price) AS price_max, "
        " (array_agg(price ORDER BY date_t DESC, id_s_t DESC))[1] AS last_price, "
        " (count(*) FILTER (WHERE bgn = 0))::integer AS pending FROM e_dorvik.s_takhlie GROUP BY code_s), "
        "kept AS (SELECT code_s, date_max::text, date_last::text, price_max, last_price, pending FROM e_dorvik.s_takhlie_box) "
        "SELECT w || ': ' || d::text FROM ("
        " (SELECT 'kept' AS w, k AS d FROM (SELECT * FROM kept EXCEPT SELECT * FROM full_figures) k) UNION ALL "
        " (SELECT 'full', f FROM (SELECT * FROM full_figures EXCEPT SELECT * FROM kept) f)) x ORDER BY 1");
}
