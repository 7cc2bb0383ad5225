// The print-setup dialog, the current printer and the receipt printout.
#include "core/edition.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "support/testdb.h"
#include "ui/frmresid.h"
#include "ui/frmprint.h"
#include "ui/keys.h"
#include "ui/look.h"
#include "ui/p_frm_msh.h"
#include <QAction>
#include <QComboBox>
#include <QPrinter>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestPrint : public QObject
{
    Q_OBJECT
    QDialog owner;
    // Every test must set this before a frmPrint opens. Calling an empty std::function throws, and
    // a value left from an earlier test would drive the dialog its way.
    std::function<void(frmPrint *)> drive;

private Q_SLOTS:
    void initTestCase()
    {
        // The owner's title is what an empty report title falls back to.
        owner.setWindowTitle(QStringLiteral("گزارش صندوقها"));
        // Any modal dialog other than frmPrint is rejected at once, so no test blocks on it.
        Hooks::Modal = [this](QDialog *d) {
            if (auto *p = qobject_cast<frmPrint *>(d))
                drive(p);
            else
                d->reject();
        };
        // The receipt shows this name in its first label.
        Company_Name = QStringLiteral("موسسه نمونه");
    }
    // Clears the hooks so nothing calls back into this object or its `drive` after the run.
    void cleanupTestCase() { Reset_Test_Hooks(); }

    void pdfPrinterAlwaysOffered()
    {
        // The PDF printer must always be listed, and a current printer with a name must exist.
        QVERIFY(Printer_Names().contains(Pdf_Printer_Name()));
        QVERIFY(!Current_Printer().name.isEmpty());
    }

    // The grid preview's tools carry the program's captions, with or
    // without Qt's own translation loaded.
    void previewToolCaptions()
    {
        // The first pass runs without Qt's translation and the second with it. The program's
        // captions must win in both.
        for (bool translated : {false, true}) {
            if (translated)
                Load_Qt_Translation();
            QPrinter printer;
            P_frm_MSH preview(&printer);
            QStringList texts;
            for (QAction *a : preview.findChildren<QAction *>())
                texts << a->text();
            for (const char *caption : {"صفحه اول", "صفحه قبل", "صفحه بعد", "صفحه آخر", "تك برگي", "دو برگي", "چاپ",
                                        "تنظيمات چاپگر", "خروج"})
                QVERIFY2(texts.contains(QString::fromUtf8(caption)), caption);
            // Only the print action is checked for its tooltip.
            for (QAction *a : preview.findChildren<QAction *>())
                if (a->text() == QStringLiteral("چاپ"))
                    QCOMPARE(a->toolTip(), QStringLiteral("چاپ گزارش"));
        }
    }

    void emptyTitleTakesCaption()
    {
        QString seen, title;
        drive = [&seen](frmPrint *p) {
            seen = p->TxT1->text();
            p->cmdPrint_Click();
        };
        // The empty title comes back filled with the owner's caption, and Print makes the call
        // return true.
        QVERIFY(Mdl_Print_Setup(&owner, title));
        QCOMPARE(seen, QStringLiteral("گزارش صندوقها"));
        QCOMPARE(title, QStringLiteral("گزارش صندوقها"));
    }

    void editedTitleAndCopies()
    {
        QString title = QStringLiteral("عنوان");
        QStringList shown;
        // The copies box corrects each text as it is set: empty becomes "1", "3x" becomes "3" and
        // "0" becomes "1".
        drive = [&shown](frmPrint *p) {
            p->TxT0->setText(QString());
            shown << p->TxT0->text();
            p->TxT0->setText(QStringLiteral("3x"));
            shown << p->TxT0->text();
            p->TxT0->setText(QStringLiteral("0"));
            shown << p->TxT0->text();
            p->TxT0->setText(QStringLiteral("2"));
            p->TxT1->setText(QStringLiteral("عنوان تازه"));
            p->cmdPrint_Click();
        };
        QVERIFY(Mdl_Print_Setup(&owner, title));
        QCOMPARE(shown, (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("1")}));
        QCOMPARE(title, QStringLiteral("عنوان تازه"));
        // Copies are stored on the current printer, which is shared, so the next line resets it
        // for later tests.
        QCOMPARE(Current_Printer().copies, 2);
        Current_Printer().copies = 1;
    }

    void leavingChangesNothing()
    {
        const Program_Printer before = Current_Printer();
        QString title = QStringLiteral("عنوان");
        drive = [](frmPrint *p) {
            // Picks the last printer in the list, which Exit must then discard.
            p->Combo1->setCurrentIndex(p->Combo1->count() - 1);
            p->TxT1->setText(QStringLiteral("ديگر"));
            p->TxT0->setText(QStringLiteral("5"));
            p->cmdExit_Click();
        };
        // Exit returns false and leaves the title, printer name and copies as they were.
        QVERIFY(!Mdl_Print_Setup(&owner, title));
        QCOMPARE(title, QStringLiteral("عنوان"));
        QCOMPARE(Current_Printer().name, before.name);
        QCOMPARE(Current_Printer().copies, before.copies);
        // Esc
        drive = [](frmPrint *p) { static_cast<QDialog *>(p)->reject(); };
        QVERIFY(!Mdl_Print_Setup(&owner, title));
        QCOMPARE(title, QStringLiteral("عنوان"));
    }

    // The copies and the title get the focus tint, in bold, while they have the focus.
    void boxesTintOnFocus()
    {
        QString title;
        QList<long> colours;
        QList<bool> bold;
        drive = [&](frmPrint *p) {
            p->show();
            // If the window never shows, the dialog is rejected and the compares below fail on
            // empty lists.
            if (!QTest::qWaitForWindowExposed(p))
                return static_cast<QDialog *>(p)->reject();
            p->activateWindow();
            for (QLineEdit *box : {p->TxT0, p->TxT1}) {
                box->setFocus();
                (void)QTest::qWaitFor([box] { return box->hasFocus(); }, 10000);
                // Each focus step records both boxes, so four values follow, focused box first and
                // then the other.
                colours << Ctl_BackColor(p->TxT0) << Ctl_BackColor(p->TxT1);
                bold << p->TxT0->font().bold() << p->TxT1->font().bold();
            }
            p->cmdExit_Click();
        };
        Mdl_Print_Setup(&owner, title);
        QCOMPARE(colours, (QList<long>{Focus_BackColor, Normal_BackColor, Normal_BackColor, Focus_BackColor}));
        QCOMPARE(bold, (QList<bool>{true, false, false, true}));
    }

    void receiptSentence_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("start");
        // C_Num is the first sheet and C_Code the last, and the count is last - first + 1:
        // 150-101+1 = 50, and 7-7+1 = 1.
        QTest::newRow("50 sheets") << 101 << 150 << "تعداد 50 برگه قبض از شماره 101 تا شماره 150";
        QTest::newRow("one sheet") << 7 << 7 << "تعداد 1 برگه قبض از شماره 7 تا شماره 7";
    }
    void receiptSentence()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, start);
        frmResid r;
        r.C_Num = from;
        r.C_Code = to;
        r.Noe_Resid = 3;
        r.C_Name_Hesab = QStringLiteral("قبوض صندوق");
        r.C_Date = QStringLiteral("1402/05/01");
        r.C_Dorvik = QStringLiteral("دفتر مركزي");
        r.C_Babat = QStringLiteral("توضيح");
        r.C_Price = QStringLiteral("12");
        r.Form_Load();
        // Label 3 holds the sentence built from the fields set above.
        QVERIFY2(r.Label1[3]->text().startsWith(start), qPrintable(r.Label1[3]->text()));
        QVERIFY(r.Label1[3]->text().endsWith(QStringLiteral(" توسط دفتر مركزي دريافت گرديد./توضيح")));
        QCOMPARE(r.Label1[0]->text(), Company_Name);
        QCOMPARE(r.Label1[10]->text(), QStringLiteral("كد دسته قبض: 12"));
        QCOMPARE(r.Label1[7]->text(), QStringLiteral("دفتر مركزي"));
    }

    void receiptPrintCancelled()
    {
        frmResid r;
        r.C_Num = 1;
        r.C_Code = 2;
        r.Form_Load();
        r.show();
        drive = [](frmPrint *p) { p->cmdExit_Click(); };
        // Exit in the print setup cancels, so the receipt stays open with both buttons visible.
        r.cmdPrint_Click();
        QVERIFY(r.isVisible());
        QVERIFY(r.cmdPrint->isVisible() && r.cmdExit->isVisible());
    }

    void receiptPrintsAndCloses()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("resid.pdf"));
        // The file-dialog hook returns the PDF path, so printing to the PDF printer asks nothing.
        Hooks::FileDialog = [pdf](const QString &, const QString &, const QString &, bool) { return pdf; };
        Current_Printer().name = Pdf_Printer_Name();
        frmResid r;
        r.C_Num = 1;
        r.C_Code = 2;
        r.Form_Load();
        r.show();
        drive = [](frmPrint *p) { p->cmdPrint_Click(); };
        r.cmdPrint_Click();
        Hooks::FileDialog = nullptr;
        QVERIFY(QFile::exists(pdf));
        // Once printed, the receipt closes.
        QVERIFY(!r.isVisible());
    }

    // F12 closes the receipt; Ctrl+P presses its print button on the next turn.
    void receiptHotKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("printAsked");
        QTest::addColumn<bool>("open");
        QTest::newRow("F12") << int(Qt::Key_F12) << int(Qt::NoModifier) << false << false;
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << int(Qt::ControlModifier) << true << true;
        QTest::newRow("P alone") << int(Qt::Key_P) << int(Qt::NoModifier) << false << true;
    }
    void receiptHotKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, printAsked);
        QFETCH(bool, open);
        frmResid r;
        r.C_Num = 1;
        r.C_Code = 2;
        r.Form_Load();
        r.show();
        QVERIFY(QTest::qWaitForWindowExposed(&r));
        // Focus is put inside the receipt so key clicks reach its shortcuts.
        r.cmdExit->setFocus();
        bool asked = false;
        drive = [&asked](frmPrint *p) {
            asked = true;
            p->cmdExit_Click();
        };
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &r, Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        // Ctrl+P presses Print only on a later turn of the event loop, so the test waits up to 10
        // s for it.
        if (printAsked)
            QTRY_VERIFY_WITH_TIMEOUT(asked, 10000);
        // For the other rows, the print setup must never have opened.
        QCOMPARE(asked, printAsked);
        QCOMPARE(r.isVisible(), open);
    }
};

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
