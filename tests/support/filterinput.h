// What the report window tests do to a window's filter rows and choices,
// through the controls' conventional names.
#pragma once
#include "controls/z_date.h"
#include "ui/formnames.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

// Ticks (or clears) the check box of filter row `row`.
inline void Filter_Tick(QWidget *f, int row, bool on = true)
{
    Array_As<QCheckBox>(f, QStringLiteral("CheBox"), row)->setChecked(on);
}
// Types into the text input TxT(`txt`).
inline void Filter_Type(QWidget *f, int txt, const QString &text)
{
    Array_As<QLineEdit>(f, QStringLiteral("TxT"), txt)->setText(text);
}
// Sets the date input Z_Date(`i`).
inline void Filter_Date(QWidget *f, int i, const QString &text)
{
    Array_As<Z_Date>(f, QStringLiteral("Z_Date"), i)->setText(text);
}
// Chooses item `index` of the combo box Combox(`i`).
inline void Filter_Choose(QWidget *f, int i, int index)
{
    Array_As<QComboBox>(f, QStringLiteral("Combox"), i)->setCurrentIndex(index);
}
