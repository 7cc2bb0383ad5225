// Whole numbers in Persian words.
#include "core/numwords.h"
#include <QtTest>

// The slots are declared here and defined below the class.
class tst_NumWords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void words_data();
    void words();
    void refused_data();
    void refused();
    void lettersOfTheInterface();
};

void tst_NumWords::words_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("words");
    QTest::newRow("zero") << "0" << 0 << QStringLiteral("صفر");
    QTest::newRow("day") << "2" << 0 << QStringLiteral("دو");
    QTest::newRow("twenty-five") << "25" << 1 << QStringLiteral("بيست و پنج");
    QTest::newRow("year") << "1393" << 0 << QStringLiteral("يك هزار و سيصد و نود و سه");
    QTest::newRow("amount") << "2500000" << 1 << QStringLiteral("دو ميليون و پانصد هزار");
    QTest::newRow("twelve digits") << "999999999999" << 1
                                   << QStringLiteral("نهصد و نود و نه ميليارد و نهصد و نود و نه ميليون و نهصد و نود و نه هزار و نهصد و نود و نه");
    QTest::newRow("negative") << "-500" << 1 << QStringLiteral("منفي پانصد");
    // Surrounding blanks, a plus sign and leading zeros are ignored, and "-" makes the words start
    // with "منفي".
    QTest::newRow("blanks, sign, leading zeros") << "  +0025 " << 1 << QStringLiteral("بيست و پنج");
    // A fraction of zeros is accepted, while "12.5" is refused in refused_data.
    QTest::newRow("zero fraction") << "1500000.00" << 1 << QStringLiteral("يك ميليون و پانصد هزار");
    // Persian and Arabic-Indic digits are read like ASCII digits.
    QTest::newRow("Persian digits") << QStringLiteral("۲۵") << 1 << QStringLiteral("بيست و پنج");
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("٢٥") << 1 << QStringLiteral("بيست و پنج");
}

void tst_NumWords::words()
{
    QFETCH(QString, number);
    QFETCH(int, mode);
    QFETCH(QString, words);
    QCOMPARE(NumberWords(number, mode), words);
}

// Each of these inputs must give an empty string.
void tst_NumWords::refused_data()
{
    QTest::addColumn<QString>("number");
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << "   ";
    QTest::newRow("letters") << "abc";
    QTest::newRow("digits then letters") << "12abc";
    QTest::newRow("fraction") << "12.5";
    QTest::newRow("grouped") << "1,500";
    QTest::newRow("sign only") << "-";
    // 19 digits are refused, while the 12 digits in words_data are spelled out.
    QTest::newRow("19 digits") << "1000000000000000000";
}

void tst_NumWords::refused()
{
    QFETCH(QString, number);
    QCOMPARE(NumberWords(number, 1), QString());
}

// Every letter the speller gives comes out in the forms the interface uses.
void tst_NumWords::lettersOfTheInterface()
{
    // Called with one argument, so the default mode is used.
    for (const char *n : {"1", "4", "6", "11", "17", "1000", "123456789012", "-1"}) {
        const QString w = NumberWords(QString::fromLatin1(n));
        QVERIFY2(!w.isEmpty(), n);
        // The code points U+06CC and U+06A9 must never appear in the words.
        QVERIFY2(!w.contains(QChar(0x06CC)) && !w.contains(QChar(0x06A9)), qPrintable(w));
    }
}

QTEST_GUILESS_MAIN(tst_NumWords)
#include "tst_numwords.moc"
