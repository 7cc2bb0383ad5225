/*
 * Fills a combo box from the first column of a statement's rows.
 */
#include "ui/fillcombox.h"
#include <QComboBox>

bool MDL_Fill_Combox(QComboBox *cbo, DbConn &c, int selectFirst, const QString &sql, const QVariant &, bool addAll,
                     const QVariantList &binds)
{
    if (!cbo)
        return false;
    // The box is cleared before the statement runs, so a statement that fails to open leaves it
    // empty.
    cbo->clear();
    Recordset rs;
    if (!MDL_Open_Recordset(rs, c, sql, 0, binds))
        return false;
    if (addAll)
        cbo->addItem(QStringLiteral("همه موارد"));
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
        cbo->addItem(MDL_Null_Empty(rs.Fields(0)).toString());
    // With addAll, item 0 is the "all" entry, so selectFirst then selects that entry rather than
    // the first row.
    if (selectFirst == 1 && cbo->count() > 0)
        cbo->setCurrentIndex(0);
    return true;
}
