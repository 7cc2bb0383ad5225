// The print button of the sister editions' lists: each kind's template run
// on the current row through the print dialog, one page of the record; the
// receipt printout of a receipt book with its serials and its book in their
// own fields. With CB_RECEIPT_PDF set, each page is kept there as a PDF to
// be looked at.
#include "sister_test_kit.h"
#include "ui/frmresid.h"
#include "ui/mdlreport.h"
#include "ui/report_engine.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPdfWriter>
#include <QPushButton>

// Each print test opens a list, selects one row, clicks print, and inspects the global CRP the
// click filled in.
class TestSisterPrint : public QObject
{
    Q_OBJECT
    Lists_Fixture f;

    // The print dialog confirmed, the report window closed.
    void answerPrint()
    {
        // frmPrint is confirmed by calling its cmdPrint_Click by name, and every other dialog,
        // such as the frmRPT report window, is rejected so the click returns.
        f.onModal = [](QDialog *d) {
            if (d->objectName() == QLatin1String("frmPrint"))
                QMetaObject::invokeMethod(d, "cmdPrint_Click");
            else
                d->reject();
        };
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(Sister_Start(f, true));
        Company_Name = QStringLiteral("موسسه خيريه نمونه");
    }
    void cleanupTestCase() { f.finish(); }
    void init()
    {
        // CRP is reset before every test, so the file name, formula and row count checked
        // afterwards come only from that test's click.
        f.reset();
        CRP = Report_Control();
        Right_Report = true;
    }

    void templates_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<long long>("key");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("rows");
        // The layout is the Combox2 index; the selection formulas are compared as exact text,
        // spacing around = included.
        QTest::newRow("cash donation") << 43L << 1LL << 0 << "K_R_Naghd" << "{B_Naghd.Code_N} = 1" << 1;
        QTest::newRow("cheques") << 49L << 1LL << 0 << "K_R_Check" << "{K_Check.Code_Ch} =1" << 3;
        // The three goods rows print the same invoice 1 through three templates chosen by layout
        // 0, 1 and 2.
        QTest::newRow("goods 1") << 41L << 1LL << 0 << "K_Faktor" << "{V_A_Faktor.Code_F} = 1" << 2;
        QTest::newRow("goods 2") << 41L << 1LL << 1 << "K_Faktor1" << "{V_A_Faktor.Code_F} = 1" << 2;
        QTest::newRow("goods 3") << 41L << 1LL << 2 << "K_Faktor2" << "{V_A_Faktor.Code_F} = 1" << 2;
        QTest::newRow("service invoice") << 50L << 1LL << 0 << "KH_Faktor" << "{KH_Khadamat.Code_KH} =1" << 2;
        QTest::newRow("service order 1") << 51L << 35LL << 0 << "KTH_Faktor" << "{KT_Khadamat.Code_KTH} =35" << 2;
        QTest::newRow("service order 2") << 51L << 35LL << 1 << "KTH_Faktor1" << "{KT_Khadamat.Code_KTH} =35" << 2;
        QTest::newRow("service order 3") << 51L << 36LL << 2 << "KTH_Faktor2" << "{KT_Khadamat.Code_KTH} =36" << 1;
        QTest::newRow("wreath order") << 60L << 1LL << 0 << "KT_R_Taj" << "{KT_Marasem.Code_TJ} =1" << 1;
        QTest::newRow("wreath payment") << 61L << 2LL << 0 << "KT_R_Naghd" << "{KT_Pardakht.Code_TP} =2" << 1;
        QTest::newRow("sheep order") << 80L << 1LL << 0 << "K_BB_R1" << "{V_tmp_Sefaresh.Code_BB} = 1" << 1;
        QTest::newRow("slaughter") << 82L << 2LL << 1 << "K_BB_R2" << "{V_tmp_Sefaresh.Code_BB} = 2" << 1;
        QTest::newRow("delivery") << 83L << 2LL << 2 << "K_BB_R3" << "{V_tmp_Sefaresh.Code_BB} = 2" << 1;
    }
    void templates()
    {
        QFETCH(long, kind);
        QFETCH(long long, key);
        QFETCH(int, layout);
        QFETCH(QString, name);
        QFETCH(QString, selection);
        QFETCH(int, rows);
        auto w = Open_List(kind);
        QVERIFY(!w->cmdPrint->isHidden());
        // Lists without a template chooser have an empty Combox2, so their layout value is not
        // used.
        if (w->Combox2->count() > 0)
            w->Combox2->setCurrentIndex(layout);
        QVERIFY(List_Select_Key(*w, key));
        answerPrint();
        w->cmdPrint_Click();
        // The fixture records the modal dialogs in order: the print dialog first, then the report
        // window.
        QCOMPARE(f.modals, (QStringList{QStringLiteral("frmPrint"), QStringLiteral("frmRPT")}));
        QVERIFY2(CRP.ReportFileName.endsWith(QStringLiteral("/Report/") + name + QStringLiteral(".rep")),
                 qPrintable(CRP.ReportFileName));
        QCOMPARE(CRP.SelectionFormula, selection);
        QCOMPARE(CRP.Rows, rows);
        QVERIFY2(f.quiet(), qPrintable(f.msgs.prompts.join(QLatin1Char('|'))));

        // the record on one page
        Report_Run run;
        long number = 0;
        QString error;
        // The template is prepared again outside the windows so its painted output can be counted.
        Report_Request r{.templateName = name, .title = CRP.WindowTitle, .selection = selection};
        QVERIFY2(Report_Prepare(run, r, &number, &error), qPrintable(error));
        const QString dir = qEnvironmentVariable("CB_RECEIPT_PDF", QDir::tempPath());
        const QString pdf = dir + QLatin1Char('/') + name + QStringLiteral(".pdf");
        {
            QPdfWriter writer(pdf);
            // Report_Paint returns 1 here, one page for the record.
            QCOMPARE(Report_Paint(run, &writer), 1);
        }
        // Without CB_RECEIPT_PDF the file went to the temp directory and is removed again.
        if (!qEnvironmentVariableIsSet("CB_RECEIPT_PDF"))
            QFile::remove(pdf);
    }

    // A record deleted at another workstation prints nothing and is listed no more.
    void deletedElsewhere()
    {
        auto w = Open_List(60);
        QVERIFY(List_Select_Key(*w, 2));
        // Renumbering key 2 to 902 makes the selected row vanish from the table without the list
        // knowing; the last line restores it for later tests.
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.KT_Marasem SET Code_TJ = 902 WHERE Code_TJ = 2")));
        answerPrint();
        w->cmdPrint_Click();
        QCOMPARE(f.msgs.prompts, QStringList{QStringLiteral("اين اطلاعات در ايستگاه ديگري حذف شده است")});
        QVERIFY(f.modals.isEmpty());
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.KT_Marasem SET Code_TJ = 2 WHERE Code_TJ = 902")));
    }

    // The book's receipt: the serials and the book each in its own field,
    // whole numbers however the grid groups their digits.
    void receiptBook()
    {
        auto w = Open_List(45);
        QVERIFY(List_Select_Key(*w, 1));
        frmResid *shown = nullptr;
        QString sentence, book, number;
        f.onModal = [&](QDialog *d) {
            shown = qobject_cast<frmResid *>(d);
            if (shown) {
                // Label1 index 3 holds the sentence, 10 the book code and 1 the receipt number.
                sentence = shown->Label1[3]->text();
                book = shown->Label1[10]->text();
                number = shown->Label1[1]->text();
            }
            d->reject();
        };
        w->cmdPrint_Click();
        QVERIFY(shown);
        QCOMPARE(number, QStringLiteral("شماره: 1000001"));
        QCOMPARE(book, QStringLiteral("كد دسته قبض: 1"));
        // The serials run from 1000001 to 1000099, 1000099 - 1000001 + 1 = 99 receipts, printed
        // without digit grouping.
        QCOMPARE(sentence, QStringLiteral("تعداد 99 برگه قبض از شماره 1000001 تا شماره 1000099 با عنوان دسته يك در تاريخ "
                                          "1393/01/02 توسط صندوقدار1 فاميل1 دريافت گرديد./اول"));
        QVERIFY(f.quiet());
    }

    // Kinds whose button prints nothing: hidden, or shown without an action.
    void nothingToPrint()
    {
        // These four kinds hide the print button entirely.
        for (long kind : {52L, 56L, 57L, 81L}) {
            auto w = Open_List(kind);
            QVERIFY2(w->cmdPrint->isHidden(), qPrintable(QString::number(kind)));
        }
        auto pledges = Open_List(58);
        // Kind 58 shows the button, but clicking it with row 1 selected opens no dialog.
        pledges->MSH->SetRow(1);
        pledges->cmdPrint_Click();
        QVERIFY(f.modals.isEmpty());
        QVERIFY(f.quiet());
    }
};

QTEST_MAIN(TestSisterPrint)
#include "tst_sisterprint.moc"
