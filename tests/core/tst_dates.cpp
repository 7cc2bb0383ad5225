// Persian dates: conversion, the fix of short texts, month arithmetic and
// the long written form.
#include "core/globals.h"
#include "core/persiandate.h"
#include <QtTest>

// Each slot ending in _data fills a table of named rows. The slot of the same name without the
// suffix then runs once per row and reads the columns through QFETCH, under the names the table
// gave them.
class TestDates : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void solarDate_data()
    {
        QTest::addColumn<QDate>("gregorian");
        QTest::addColumn<QString>("solar");
        QTest::addColumn<QString>("fixed");
        // 2014-03-21 is 1393/1/1. Mdl_Solar_Date writes month and day without padding, and
        // Persian_Date pads them to two digits, so 2014-03-22 gives "1393/1/2" and "1393/01/02".
        QTest::newRow("nowruz 1393 + 1") << QDate(2014, 3, 22) << "1393/1/2" << "1393/01/02";
        QTest::newRow("nowruz 1393") << QDate(2014, 3, 21) << "1393/1/1" << "1393/01/01";
        // The day before that new year is 1392/12/29, so year 1392 ends on day 29 of month 12.
        // Leap year 1395 reaches 12/30 on 2017-03-20.
        QTest::newRow("last day 1392") << QDate(2014, 3, 20) << "1392/12/29" << "1392/12/29";
        QTest::newRow("leap 1395/12/30") << QDate(2017, 3, 20) << "1395/12/30" << "1395/12/30";
        QTest::newRow("autumn") << QDate(2014, 10, 23) << "1393/8/1" << "1393/08/01";
        // The first six months run to day 31: 2014-09-22 is 1393/6/31, and the next row's
        // 2014-10-23 is already 1393/8/1.
        QTest::newRow("day 31") << QDate(2014, 9, 22) << "1393/6/31" << "1393/06/31";
    }
    void solarDate()
    {
        QFETCH(QDate, gregorian);
        QFETCH(QString, solar);
        QFETCH(QString, fixed);
        // Both routines get the same date, so the unpadded and padded forms must name the same
        // day.
        QCOMPARE(Mdl_Solar_Date(gregorian), solar);
        QCOMPARE(Persian_Date(gregorian), fixed);
    }

    void dateFix_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QString>("out");
        // Month and day are padded to two digits and joined with the separator. The year is kept,
        // and a text already in full form comes back as it went in.
        QTest::newRow("month and day short") << "1393/1/5" << "/" << "1393/01/05";
        QTest::newRow("day short") << "1393/11/5" << "/" << "1393/11/05";
        QTest::newRow("month short") << "1393/1/15" << "/" << "1393/01/15";
        QTest::newRow("already full") << "1393/01/05" << "/" << "1393/01/05";
        QTest::newRow("other separator") << "1393/1/5" << "-" << "1393-01-05";
        // Texts that are no dates give the routine's own result, never a crash.
        QTest::newRow("empty") << "" << "/" << "0/00/";
        QTest::newRow("one character") << "7" << "/" << "7/00/07";
        QTest::newRow("letters") << "abcd/ef/gh" << "/" << "0/00/gh";
        QTest::newRow("persian digits") << "۱۳۹۳/۰۱/۰۵" << "/" << "0/00/۰۵";
    }
    void dateFix()
    {
        QFETCH(QString, in);
        QFETCH(QString, sep);
        QFETCH(QString, out);
        QCOMPARE(Mdl_Date_Fix(in, sep), out);
    }

    void addMonth_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("out");
        // Going back one month from month 1 wraps to month 12 of the previous year and keeps the
        // day.
        QTest::newRow("back over the year") << "1393/01/10" << -1 << "1392/12/10";
        // As these rows show, a day of 31 comes out as 30 in the result, even when zero months are
        // added.
        QTest::newRow("day 31 forward over the year") << "1393/12/31" << 1 << "1394/01/30";
        // Month 5 plus 20 is 25, which is two years on and month 1: 1390/05/20 becomes 1392/01/20.
        QTest::newRow("twenty months") << "1390/05/20" << 20 << "1392/01/20";
        QTest::newRow("day 31 back") << "1393/06/31" << -1 << "1393/05/30";
        QTest::newRow("zero months, day 31") << "1393/01/31" << 0 << "1393/01/30";
        // 12 minus 12 lands on a multiple of twelve, and the result must be month 12 of the year
        // before, not month 0.
        QTest::newRow("exactly twelve back") << "1393/12/05" << -12 << "1392/12/05";
        // 1 minus 13 is -12, which is month 12 two years back: 1391/12/05.
        QTest::newRow("to month 12") << "1393/01/05" << -13 << "1391/12/05";
        // Month 7 plus 366 gives 31 years and month 1: 1393 becomes 1424/01/01.
        QTest::newRow("many years forward") << "1393/07/01" << 30 * 12 + 6 << "1424/01/01";
        // Month 7 minus 367 goes back 31 years to month 12: 1393 becomes 1362/12/01.
        QTest::newRow("many years back") << "1393/07/01" << -(30 * 12 + 7) << "1362/12/01";
        // A day 30 or 31 that lands in month 12 drops to 29 in a common year such as 1393 or 1392,
        // and stays 30 in leap year 1395.
        QTest::newRow("to the end of a common year") << "1393/11/30" << 1 << "1393/12/29";
        QTest::newRow("day 31 to the end of a common year") << "1392/06/31" << 6 << "1392/12/29";
        QTest::newRow("to the end of a leap year") << "1395/11/30" << 1 << "1395/12/30";
        QTest::newRow("back to the end of a common year") << "1394/01/30" << -1 << "1393/12/29";
        QTest::newRow("empty text") << "" << 1 << "0/00/1/";
        QTest::newRow("garbage") << "x" << -1 << "0/00/0x";
    }
    void addMonth()
    {
        QFETCH(QString, in);
        QFETCH(int, months);
        QFETCH(QString, out);
        QCOMPARE(Mdl_Add_Month(in, months), out);
    }

    void textValue()
    {
        // Text_Val skips leading blanks and reads digits up to the first non-digit. It gives 0
        // when no digit comes first, as in "/5" and "".
        QCOMPARE(Text_Val(u"  12ab"), 12LL);
        QCOMPARE(Text_Val(u"1/"), 1LL);
        QCOMPARE(Text_Val(u"/5"), 0LL);
        QCOMPARE(Text_Val(u""), 0LL);
        QCOMPARE(Text_Val(u"000000000000123"), 123LL);
        // A digit run longer than 18 digits yields eighteen nines rather than a wrapped long long.
        QCOMPARE(Text_Val(u"99999999999999999999999"), 999999999999999999LL);
    }

    void longText_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<QString>("text");
        // Weekday 7 is Saturday and 1 is Sunday, matching Weekday_Number below. The long text
        // always begins with a space.
        QTest::newRow("Saturday 1393/01/02") << "1393/01/02" << 7
                                             << QStringLiteral(" شنبه دو فروردين ماه سال يك هزار و سيصد و نود و سه");
        QTest::newRow("Sunday") << "1393/10/21" << 1
                                << QStringLiteral(" يكشنبه بيست و يك دي ماه سال يك هزار و سيصد و نود و سه");
        QTest::newRow("Tuesday") << "1392/06/31" << 3
                                 << QStringLiteral(" سه شنبه سي و يك شهريور ماه سال يك هزار و سيصد و نود و دو");
        // A weekday outside 1..7 leaves out the day name but keeps the leading space before the
        // day words.
        QTest::newRow("weekday out of range") << "1393/01/02" << 9
                                              << QStringLiteral(" دو فروردين ماه سال يك هزار و سيصد و نود و سه");
        // Month 13 has no name, so its number follows the day words with no space and no "ماه".
        QTest::newRow("month out of range") << "1393/13/02" << 6
                                            << QStringLiteral(" جمعه دو13 سال يك هزار و سيصد و نود و سه");
    }
    void longText()
    {
        QFETCH(QString, date);
        QFETCH(int, weekday);
        QFETCH(QString, text);
        QCOMPARE(Mdl_Date_Text(date, weekday), text);
    }

    void longTextOfGarbageDoesNotCrash()
    {
        // Only the absence of a crash is checked here; the returned text is never compared.
        for (const QString &s : {QString(), QStringLiteral("/"), QStringLiteral("abc"), QStringLiteral("9999999999")})
            Mdl_Date_Text(s, 1);
    }

    void weekdayNumbers()
    {
        // Weekdays are numbered from Sunday as 1 to Saturday as 7.
        QCOMPARE(Weekday_Number(QDate(2014, 3, 23)), 1); // Sunday
        QCOMPARE(Weekday_Number(QDate(2014, 3, 22)), 7); // Saturday
        QCOMPARE(Weekday_Number(QDate(2014, 3, 24)), 2);
    }

    void todaySetsBothTexts()
    {
        QString seenDate, seenText;
        // The lambda captures locals by reference, so the global hook must be set back to nullptr
        // before this slot returns.
        Today_Status_Panels = [&](const QString &d, const QString &t) { seenDate = d; seenText = t; };
        // With true, today's globals are filled and the panel hook is not called. With false, the
        // hook gets the same date and long text.
        Mdl_Today_For(QDate(2014, 3, 22), true);
        QCOMPARE(Date_Today, QStringLiteral("1393/01/02"));
        QVERIFY(Date_Today_Text.startsWith(QStringLiteral(" شنبه دو فروردين ماه سال ")));
        QVERIFY(seenDate.isEmpty()); // computing only: the status bar is not touched
        Mdl_Today_For(QDate(2014, 3, 23), false);
        QCOMPARE(seenDate, QStringLiteral("1393/01/03"));
        QCOMPARE(seenText, Date_Today_Text);
        QVERIFY(seenText.startsWith(QStringLiteral(" يكشنبه سه فروردين")));
        Today_Status_Panels = nullptr;
        // The call with a null hook must still fill Date_Today, here from the current date.
        Mdl_Today(true);
        QCOMPARE(Date_Today, Persian_Date(QDate::currentDate()));
    }
};

QTEST_MAIN(TestDates)
#include "tst_dates.moc"
