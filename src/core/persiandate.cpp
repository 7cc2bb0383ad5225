/*
 * Converts Gregorian dates to solar-hijri texts and computes with them. Qt's Jalali calendar
 * supplies the parts, Mdl_Date_Fix pads them to yyyy/mm/dd, Mdl_Add_Month shifts the month by
 * reading fixed positions of that text, and Mdl_Date_Text spells the date out through NumberWords.
 * Mdl_Today_For fills Date_Today and Date_Today_Text, and it updates the status bar only when that
 * hook is installed.
 */
#include "core/persiandate.h"
#include "core/globals.h"
#include "core/numwords.h"
#include <QCalendar>

long long Text_Val(QStringView s)
{
    qsizetype i = 0;
    // Only spaces and tabs are skipped, and a sign stops reading, so "-5" gives 0.
    while (i < s.size() && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t')))
        ++i;
    long long v = 0;
    // Stopping at 18 digits keeps v below 10^18, inside long long.
    for (int digits = 0; i < s.size() && digits < 18; ++i, ++digits) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            break;
        v = v * 10 + (c - u'0');
    }
    return v;
}

QString Mdl_Solar_Date(const QDate &d)
{
    const QCalendar cal(QCalendar::System::Jalali);
    const QCalendar::YearMonthDay p = cal.partsFromDate(d);
    if (!p.isValid())
        return QString();
    // The year is padded to four characters, while month and day are not: "1402/7/5".
    return QString::number(p.year).rightJustified(4, QLatin1Char('0')) + QLatin1Char('/')
           + QString::number(p.month) + QLatin1Char('/') + QString::number(p.day);
}

QString Persian_Date(const QDate &d)
{
    return Mdl_Date_Fix(Mdl_Solar_Date(d), QStringLiteral("/"));
}

int Weekday_Number(const QDate &d)
{
    // Monday 1 gives 2, Saturday 6 gives 7, Sunday 7 gives 0 + 1 = 1.
    return d.dayOfWeek() % 7 + 1; // Qt counts Monday = 1 .. Sunday = 7
}

int Persian_Month_Days(int year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    return QCalendar(QCalendar::System::Jalali).daysInMonth(month, year);
}

static QString twoDigits(long long n)
{
    const QString t = QString::number(n);
    return t.size() == 1 ? QLatin1Char('0') + t : t;
}

QString Mdl_Date_Fix(const QString &s, const QString &sep)
{
    const QString year = QString::number(Text_Val(QStringView(s).left(4)));
    // The month is read from the fixed positions 5-6: for "1402/7/5" that is "7/", read as 7,
    // giving "07".
    const QString month = twoDigits(Text_Val(QStringView(s).mid(5, 2)));
    // The day is the last two characters: "/5" becomes "05", so "1402/7/5" ends as "1402/07/05".
    QString day = s.right(2);
    if (day.size() == 1)
        day = QLatin1Char('0') + day;
    else if (day.startsWith(QLatin1Char('/')))
        day = QLatin1Char('0') + day.right(1);
    return year + sep + month + sep + day;
}

QString Mdl_Add_Month(const QString &s, int months)
{
    QString year = s.left(4);
    // Positions 5-6 assume a padded month, so the input should already be in yyyy/mm/dd form.
    long long month = Text_Val(QStringView(s).mid(5, 2)) + months;
    QString day = s.right(2);
    if (Text_Val(day) > 30)
        day = QStringLiteral("30");
    if (month > 12) {
        // Month 14 gives k = 13 / 12 = 1, so the year rises by 1 and the month becomes 2; month 25
        // gives k = 2 and month 1.
        const long long k = (month - 1) / 12;
        year = QString::number(Text_Val(year) + k);
        month -= 12 * k;
    } else if (month < 1) {
        // Month 0 gives k = 1, so the date moves to month 12 of the year before; month -12 gives k
        // = 2, so the year drops by 2 and the month becomes 12.
        const long long k = (12 - month) / 12;
        year = QString::number(Text_Val(year) - k);
        month += 12 * k;
    }
    // Day 30 does not exist at the end of a common year: the month's last day.
    const int last = Persian_Month_Days(int(Text_Val(year)), int(month));
    // Day 30 of month 12 in a common year becomes 29.
    if (last > 0 && Text_Val(day) > last)
        day = QString::number(last);
    // The year text may be unpadded here; Mdl_Date_Fix rebuilds all three parts.
    return Mdl_Date_Fix(year + QLatin1Char('/') + twoDigits(month) + QLatin1Char('/') + day, QStringLiteral("/"));
}

// Each name starts with a blank, so it joins straight after the day's words.
static const char16_t *const monthNames[12] = {
    u" فروردين ماه", u" ارديبهشت ماه", u" خرداد ماه", u" تير ماه", u" مرداد ماه", u" شهريور ماه",
    u" مهر ماه",     u" آبان ماه",     u" آذر ماه",   u" دي ماه",  u" بهمن ماه",  u" اسفند ماه",
};

// Index 0 is Sunday, matching Weekday_Number's Sunday = 1.
static const char16_t *const weekdayNames[7] = {
    u" يكشنبه", u" دوشنبه", u" سه شنبه", u" چهارشنبه", u" پنج شنبه", u" جمعه", u" شنبه",
};

static QString words(long long n)
{
    return NumberWords(QString::number(n), 0);
}

QString Mdl_Date_Text(const QString &s, int weekday)
{
    // The day comes from positions 8-9, so the text must be padded; a month outside 1..12 is shown
    // as its number, and an unknown weekday leaves only the leading blank.
    const long long day = Text_Val(QStringView(s).mid(8, 2));
    const long long month = Text_Val(QStringView(s).mid(5, 2));
    const long long year = Text_Val(QStringView(s).left(4));
    const QString monthName = month >= 1 && month <= 12 ? QString::fromUtf16(monthNames[month - 1])
                                                        : QString::number(month);
    const QString dayName = weekday >= 1 && weekday <= 7 ? QString::fromUtf16(weekdayNames[weekday - 1]) : QString();
    return dayName + QLatin1Char(' ') + words(day) + monthName + QStringLiteral(" سال ") + words(year);
}

void Mdl_Today_For(const QDate &today, bool onlyCompute)
{
    // Normalised through Mdl_Date_Fix so Date_Today is always padded.
    Date_Today = Mdl_Date_Fix(Mdl_Solar_Date(today), QStringLiteral("/"));
    Date_Today_Text = Mdl_Date_Text(Date_Today, Weekday_Number(today));
    if (!onlyCompute && Today_Status_Panels)
        Today_Status_Panels(Date_Today, Date_Today_Text);
}

void Mdl_Today(bool onlyCompute)
{
    Mdl_Today_For(QDate::currentDate(), onlyCompute);
}
