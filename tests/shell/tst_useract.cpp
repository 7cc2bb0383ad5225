// The users' activity report: filters, sort order and the report right,
// run through the report runner against a real operation log.
#include "core/activity.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/winsock.h"
#include "controls/z_date.h"
#include "shell/frm_z_gusers.h"
#include "support/dbfixture.h"
#include "support/fakesms.h"
#include "ui/frmprint.h"
#include "ui/keys.h"
#include "ui/mdlreport.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QUdpSocket>
#include <QtTest>

// Exercises the users' activity report form frm_Z_GUsers against a sample operation log. Each test
// sets the form's date and text boxes, check boxes or combos, and runs the report. It then reads
// the outcome from CRP, whose SelectionFormula, SortFields, Rows and report file describe the
// report. A UDP socket bound to localhost receives what the activity socket sends, so
// reportDatagrams can count report messages. Hooks::Modal confirms the print dialog, rejects every
// other modal window and records their names. init resets CRP, the report right and the recorded
// state.
class TestUserAct : public QObject, DbFixture
{
    Q_OBJECT
    QStringList modals;
    QUdpSocket listener;

    // Drains every pending datagram and counts those starting with 5(; returns -1 when draining
    // fails, so a comparison with 0 or 1 cannot pass on a broken socket.
    int reportDatagrams()
    {
        bool ok = false;
        int n = 0;
        for (const QByteArray &b : Drain_Datagrams(listener, &ok))
            n += b.startsWith("5(");
        return ok ? n : -1;
    }
    // Types the characters one by one, Persian ones included.
    static void type(QWidget *w, const QString &text)
    {
        // Each key event carries the upper-cased character's code point as key and the character
        // itself as text, so Persian and Arabic-Indic digits arrive as typed.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
    // Clicks rather than setting the checked state, so the form's own click handling enables or
    // disables the matching text boxes.
    void tick(frm_Z_GUsers &f, int box)
    {
        f.CheBox[box]->click();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The sample log holds the 7 rows that an unfiltered report counts.
        QVERIFY(startDb({.answer = 6, .sampleLog = true}));
        // Port 0 lets the system pick a free port; the activity socket is then pointed at it.
        QVERIFY(listener.bind(QHostAddress::LocalHost, 0));
        Activity_Socket().setRemoteHost(QStringLiteral("127.0.0.1"));
        Activity_Socket().setRemotePort(listener.localPort());
        // Fixes the second date box's default, checked in opensWithDefaults.
        Date_Today = QStringLiteral("1402/05/01");
        // the print dialog is confirmed, the preview closed
        Hooks::Modal = [this](QDialog *d) {
            modals << d->objectName();
            if (d->objectName() == QLatin1String("frmPrint"))
                QMetaObject::invokeMethod(d, "cmdPrint_Click");
            else
                d->reject();
        };
    }
    // reportDatagrams is called only to drop datagrams left by the previous test; a fresh
    // Report_Control makes every CRP field reflect this test alone.
    void init()
    {
        msgs.clear();
        modals.clear();
        reportDatagrams();
        CRP = Report_Control();
        Right_Report = true;
    }
    void cleanupTestCase() { finishDb(); }

    // The first date defaults to 1387/01/01 and the second to Date_Today; with all five boxes
    // clear, every text box and the kind combo are disabled.
    void opensWithDefaults()
    {
        frm_Z_GUsers f;
        QCOMPARE(f.ZDate[0]->Text(), QStringLiteral("1387/01/01"));
        QCOMPARE(f.ZDate[1]->Text(), QStringLiteral("1402/05/01"));
        for (int i = 0; i < 5; ++i)
            QVERIFY(!f.CheBox[i]->isChecked());
        for (QLineEdit *t : f.TxT)
            QVERIFY(!t->isEnabled());
        QVERIFY(!f.Combox[0]->isEnabled());
        QCOMPARE(f.Combox[1]->currentText(), QStringLiteral("گزارش ساده"));
    }

    // With nothing ticked only the base condition ID_SU > 0 remains; the run passes through the
    // print dialog and then the preview, sorts by user code and sends exactly one report datagram.
    void noFilterPrintsEveryRow()
    {
        frm_Z_GUsers f;
        QVERIFY(f.S_Data());
        QCOMPARE(modals, (QStringList{QStringLiteral("frmPrint"), QStringLiteral("frmRPT")}));
        QCOMPARE(CRP.SelectionFormula, QStringLiteral(" {User_Opr.ID_SU} > 0"));
        QVERIFY(CRP.ReportFileName.endsWith(QLatin1String("/Report/User_Op.rep")));
        QCOMPARE(CRP.Rows, 7);
        QCOMPARE(CRP.SortFields, QStringList{QStringLiteral("+{PUser.Code_U}")});
        QCOMPARE(CRP.WindowTitle, QStringLiteral("گزارش كاربران"));
        QCOMPARE(reportDatagrams(), 1);
    }

    // texts fill the TxT boxes as from and to pairs: 0 and 1 for user codes (box 0), 2 and 3 for
    // record codes (box 1), 4 and 5 for hours (box 3). Box 2 uses the two dates, and box 4 adds
    // Noe_SU equal to kind, the first combo's index.
    void filters_data()
    {
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<QStringList>("texts"); // TxT(0) .. TxT(5)
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("rows");
        QTest::newRow("users 100-105, logins")
            << QList<int>{0, 4} << QStringList{"100", "105", "", "", "", ""} << 0
            << " {User_Opr.ID_SU} > 0 And {PUser.Code_U} In 100 To 105 And {User_Opr.Noe_SU} = 0" << 2;
        // Val turns the record code into a number, so the range is compared numerically.
        QTest::newRow("record codes as numbers")
            << QList<int>{1} << QStringList{"", "", "1", "2", "", ""} << 0
            << " {User_Opr.ID_SU} > 0 And Val({User_Opr.Code_SU}) In 1 To 2" << 1;
        QTest::newRow("record codes 10 to 150")
            << QList<int>{1} << QStringList{"", "", "10", "150", "", ""} << 0
            << " {User_Opr.ID_SU} > 0 And Val({User_Opr.Code_SU}) In 10 To 150" << 2;
        QTest::newRow("hours") << QList<int>{3} << QStringList{"", "", "", "", "9", "12"} << 0
                               << " {User_Opr.ID_SU} > 0 And Hour({User_Opr.Time_SU}) In 9 To 12" << 3;
        QTest::newRow("dates") << QList<int>{2} << QStringList{} << 0
                               << " {User_Opr.ID_SU} > 0 And {User_Opr.DTF} in '1387/01/01' To '1402/05/01'" << 7;
        QTest::newRow("report kind selects nothing") << QList<int>{4} << QStringList{} << 2
                                                     << " {User_Opr.ID_SU} > 0 And {User_Opr.Noe_SU} = 2" << 0;
        QTest::newRow("new records only") << QList<int>{4} << QStringList{} << 4
                                          << " {User_Opr.ID_SU} > 0 And {User_Opr.Noe_SU} = 4" << 1;
        // A ticked box with blank texts gives In 0 To 0 rather than an error, and matches nothing.
        QTest::newRow("empty boxes are 0 to 0") << QList<int>{0} << QStringList{} << 0
                                               << " {User_Opr.ID_SU} > 0 And {PUser.Code_U} In 0 To 0" << 0;
    }
    // cmdSelect_Click builds the formula and also runs the report, so CRP.Rows is the count for
    // that formula.
    void filters()
    {
        QFETCH(QList<int>, boxes);
        QFETCH(QStringList, texts);
        QFETCH(int, kind);
        QFETCH(QString, formula);
        QFETCH(int, rows);
        frm_Z_GUsers f;
        for (int b : boxes)
            tick(f, b);
        for (int i = 0; i < texts.size(); ++i)
            f.TxT[i]->setText(texts[i]);
        f.Combox[0]->setCurrentIndex(kind);
        f.cmdSelect_Click();
        QCOMPARE(CRP.SelectionFormula, formula);
        QCOMPARE(CRP.Rows, rows);
    }

    // Unticking disables the box but keeps its text, and Selection then leaves that filter out.
    void untickedBoxKeepsValuesButNoFilter()
    {
        frm_Z_GUsers f;
        tick(f, 0);
        QVERIFY(f.TxT[0]->isEnabled());
        f.TxT[0]->setText(QStringLiteral("100"));
        tick(f, 0);
        QVERIFY(!f.TxT[0]->isEnabled());
        QCOMPARE(f.TxT[0]->text(), QStringLiteral("100"));
        QCOMPARE(f.Selection(), QStringLiteral(" {User_Opr.ID_SU} > 0"));
    }

    // The boxes take Persian digits as typed, and show the focus tint in bold.
    void boxesTakePersianDigitsAndTintOnFocus()
    {
        frm_Z_GUsers f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Focus only arrives once the window is active, hence activateWindow and the timed wait
        // before the tint check.
        f.activateWindow();
        tick(f, 0);
        f.TxT[0]->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(f.TxT[0]->hasFocus(), 10000);
        QCOMPARE(Ctl_BackColor(f.TxT[0]), Focus_BackColor);
        QVERIFY(f.TxT[0]->font().bold());
        // Persian 1 and 0, a Latin a and an Arabic-Indic 3: the letter is dropped and the digits
        // are stored as ASCII, giving 103.
        type(f.TxT[0], QStringLiteral("۱۰a٣"));
        QCOMPARE(f.TxT[0]->text(), QStringLiteral("103"));
        f.TxT[1]->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(f.TxT[1]->hasFocus(), 10000);
        // Leaving the box restores its normal background and plain font.
        QCOMPARE(Ctl_BackColor(f.TxT[0]), Normal_BackColor);
        QVERIFY(!f.TxT[0]->font().bold());
        type(f.TxT[1], QStringLiteral("۱۰۵"));
        // Both boxes now hold typed values, so the user range reads 103 to 105.
        QCOMPARE(f.Selection(), QStringLiteral(" {User_Opr.ID_SU} > 0 And {PUser.Code_U} In 103 To 105"));
    }

    // Each index of the third combo selects one sort field, always ascending with a leading +.
    void sortOrder_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("field");
        QTest::newRow("user") << 0 << "{PUser.Code_U}";
        QTest::newRow("record") << 1 << "{User_Opr.Code_SU}";
        QTest::newRow("date") << 2 << "{User_Opr.DTF}";
        QTest::newRow("hour") << 3 << "{User_Opr.Time_SU}";
        QTest::newRow("kind") << 4 << "{User_Opr.Noe_SU}";
        QTest::newRow("computer") << 5 << "{User_Opr.Name_Com}";
    }
    void sortOrder()
    {
        QFETCH(int, index);
        QFETCH(QString, field);
        frm_Z_GUsers f;
        f.Combox[2]->setCurrentIndex(index);
        // Sorting filters nothing: every case still counts all 7 rows.
        f.S_Data();
        QCOMPARE(CRP.SortFields, QStringList{QLatin1Char('+') + field});
        QCOMPARE(CRP.Rows, 7);
    }

    // Without Right_Report S_Data still returns true but shows one message, opens no dialog,
    // leaves CRP untouched and sends no report datagram.
    void withoutReportRight()
    {
        Right_Report = false;
        CRP.ReportFileName = QStringLiteral("untouched");
        frm_Z_GUsers f;
        QVERIFY(f.S_Data());
        QCOMPARE(msgs.prompts.size(), 1);
        QVERIFY(modals.isEmpty());
        QCOMPARE(CRP.ReportFileName, QStringLiteral("untouched"));
        QCOMPARE(reportDatagrams(), 0);
    }
};

QTEST_MAIN(TestUserAct)
#include "tst_useract.moc"
