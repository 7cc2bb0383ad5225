// Persian (solar hijri) date routines.
#pragma once
#include <QDate>
#include <QString>

// "yyyy/mm/dd" of a Gregorian date in the Persian calendar.
QString Persian_Date(const QDate &d);
// Computes Date_Today and Date_Today_Text.
void Mdl_Today(bool onlyCompute);
