// One search field of a list kind: the expression searched, its caption in
// the search chooser and how it is compared.
#pragma once
#include <QString>
#include <QVector>

struct ZSH_Fild
{
    QString Fild;        // the SQL expression searched
    QString Caption;     // the Persian caption offered in the chooser
    bool Is_Num = false; // compared with "=" to a number, else with Like
};
using ZSH_Fild_List = QVector<ZSH_Fild>;

// Copies the expression, the caption and the flag into the element.
inline void Mdl_Set_Fild(ZSH_Fild &element, const QString &fild, const QString &caption, bool isNum)
{
    element.Fild = fild;
    element.Caption = caption;
    element.Is_Num = isNum;
}
