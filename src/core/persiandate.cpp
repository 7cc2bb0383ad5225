#include "core/persiandate.h"
#include "core/globals.h"
#include <QCalendar>

QString Persian_Date(const QDate &d)
{
    const QCalendar cal(QCalendar::System::Jalali);
    const QCalendar::YearMonthDay p = cal.partsFromDate(d);
    return QStringLiteral("%1/%2/%3")
        .arg(p.year, 4, 10, QLatin1Char('0'))
        .arg(p.month, 2, 10, QLatin1Char('0'))
        .arg(p.day, 2, 10, QLatin1Char('0'));
}

void Mdl_Today(bool)
{
    Date_Today = Persian_Date(QDate::currentDate());
    Date_Today_Text = Date_Today;
}
