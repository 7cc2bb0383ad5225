// Persian (solar hijri) date routines. Dates are texts "yyyy/mm/dd".
#pragma once
#include <QDate>
#include <QString>
#include <QStringView>
#include <functional>

// The numeric value of a text read the usual way: leading blanks skipped,
// ASCII digits read up to the first other character, no digits giving 0.
// Values too long for 18 digits stop at the 18th digit.
long long Text_Val(QStringView s);

// The solar date of a Gregorian date as the converter gives it: the year in
// four characters, "/", the month and the day without leading zeros.
QString Mdl_Solar_Date(const QDate &d);
// "yyyy/mm/dd" of a Gregorian date in the Persian calendar.
QString Persian_Date(const QDate &d);
// The weekday of a Gregorian date counted from Sunday = 1 to Saturday = 7.
int Weekday_Number(const QDate &d);

// The days of a month of the Persian calendar: 31 in the first six months,
// 30 in the next five, 29 in the twelfth (30 in a leap year); 0 for a month
// outside 1..12.
int Persian_Month_Days(int year, int month);

// The date with a four-digit year and two-digit month and day, joined by sep.
QString Mdl_Date_Fix(const QString &s, const QString &sep);
// The date `months` months later (earlier when negative); a day above 30
// becomes 30, and then at most the last day of the target month.
QString Mdl_Add_Month(const QString &s, int months);
// The long written form: weekday, day in words, month name, " سال ", year in words.
QString Mdl_Date_Text(const QString &s, int weekday);

// Computes Date_Today and Date_Today_Text; with onlyCompute false also
// writes them into the main window's status bar.
void Mdl_Today(bool onlyCompute);
// The same for a given Gregorian day.
void Mdl_Today_For(const QDate &today, bool onlyCompute);
// Writes (date, long text) into the status bar; the main window installs it.
inline std::function<void(const QString &, const QString &)> Today_Status_Panels;
