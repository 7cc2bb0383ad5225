/*
 * Builds the code-table item editor and, when ID_AM is above 0, adds the parent id and the
 * parent-prefixed code and title as extra values.
 */
#include "lists/frm_z_sel_new.h"
#include <QLineEdit>

frm_Z_Sel_New::frm_Z_Sel_New(QWidget *parent) : Code_Item_Form(parent, 5, true)
{
    setObjectName(QStringLiteral("frm_Z_Sel_New"));
}

QList<QPair<int, QVariant>> frm_Z_Sel_New::Extra_Values() const
{
    if (ID_AM <= 0)
        return {};
    // For example, parent 7 with code "012" and title " North " gives 7, "7_12" and "7_North",
    // because the code is read as a whole number.
    const QString parent = QString::number(ID_AM) + QLatin1Char('_');
    return {{3, ID_AM},
            {4, parent + QString::number(Code_Box()->text().toLongLong())},
            {5, parent + Title_Box()->text().trimmed()}};
}
