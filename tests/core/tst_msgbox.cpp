// The program's own message box, shown for real and answered by keys.
#include "ui/frmmsgbox.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/msgbox.h"
#include "ui/bidi.h"
#include "support/testdb.h"
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// Each case shows a real frmMsgBox through Mdl_MsgBox and answers it from the modal hook, with
// keys or button handlers.
class TestMsgBox : public QObject
{
    Q_OBJECT
    // Shows a box and acts on it once it is up.
    long ask(const QVariant &prompt, long type, const QVariant &title, std::function<void(frmMsgBox *)> act)
    {
        // The action runs on the box once it is up. It must close the box, or Mdl_MsgBox would not
        // return.
        Hooks::Modal = [act](QDialog *d) {
            if (auto *b = qobject_cast<frmMsgBox *>(d))
                act(b);
        };
        const long r = Mdl_MsgBox(prompt, type, title);
        // Cleared so a later box in the same slot is not answered by this action.
        Hooks::Modal = nullptr;
        return r;
    }

private Q_SLOTS:
    void cleanup() { Reset_Test_Hooks(); }

    void answers_data()
    {
        QTest::addColumn<long>("type");
        QTest::addColumn<int>("key");
        QTest::addColumn<long>("answer");
        QTest::addColumn<bool>("noVisible");
        // Types 0, 1 and 4 have no No button, and Enter gives 6. Types 2, 3 and 5 show No, and
        // Enter gives 7. Escape gives 2 for both kinds.
        QTest::newRow("info enter confirms") << 0L << int(Qt::Key_Return) << 6L << false;
        QTest::newRow("error enter confirms") << 1L << int(Qt::Key_Return) << 6L << false;
        QTest::newRow("critical enter confirms") << 4L << int(Qt::Key_Return) << 6L << false;
        QTest::newRow("error question enter says no") << 2L << int(Qt::Key_Return) << 7L << true;
        QTest::newRow("info question enter says no") << 3L << int(Qt::Key_Return) << 7L << true;
        QTest::newRow("critical question enter says no") << 5L << int(Qt::Key_Return) << 7L << true;
        QTest::newRow("esc cancels") << 3L << int(Qt::Key_Escape) << 2L << true;
        QTest::newRow("esc on info cancels") << 0L << int(Qt::Key_Escape) << 2L << false;
    }
    void answers()
    {
        QFETCH(long, type);
        QFETCH(int, key);
        QFETCH(long, answer);
        QFETCH(bool, noVisible);
        // Starts as the opposite of the expected value, so the check fails if the action never
        // ran.
        bool noShown = !noVisible;
        const long r = ask(QStringLiteral("پرسش"), type, QVariant(), [&](frmMsgBox *b) {
            noShown = b->cmdNO->isVisible();
            // The key goes to the widget holding focus, so the box's default button and focus are
            // what decide the answer. With no focus widget it goes to the box.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : b, Qt::Key(key));
        });
        QCOMPARE(r, answer);
        QCOMPARE(noShown, noVisible);
    }

    void titles()
    {
        QString caption;
        ask(QStringLiteral("x"), 0, QVariant(), [&](frmMsgBox *b) { caption = b->windowTitle(); b->cmdSelect_Click(); });
        // A null title gives App_Title(), an empty string gives an empty caption, and any other
        // text is used as given.
        QCOMPARE(caption, App_Title());
        ask(QStringLiteral("x"), 0, QString(QLatin1String("")), [&](frmMsgBox *b) { caption = b->windowTitle(); b->cmdSelect_Click(); });
        QCOMPARE(caption, QString());
        ask(QStringLiteral("x"), 0, QStringLiteral("حذف"), [&](frmMsgBox *b) { caption = b->windowTitle(); b->cmdSelect_Click(); });
        QCOMPARE(caption, QStringLiteral("حذف"));
    }

    void longPromptGrowsTheWindow()
    {
        int shortH = 0, longH = 0, shortFrame = 0, longFrame = 0;
        ask(QStringLiteral("كوتاه"), 0, QVariant(), [&](frmMsgBox *b) {
            shortH = b->height();
            shortFrame = b->frameButtons->y();
            b->cmdExit_Click();
        });
        QString text;
        // Twelve copies of the sentence make a prompt long enough to wrap over several lines.
        for (int i = 0; i < 12; ++i)
            text += QStringLiteral("اين يك سطر طولاني از پيام است كه بايد شكسته شود ");
        ask(text, 0, QVariant(), [&](frmMsgBox *b) {
            longH = b->height();
            longFrame = b->frameButtons->y();
            // However tall the prompt grows, the button frame must stay inside the window.
            QVERIFY(b->frameButtons->geometry().bottom() <= b->height());
            b->cmdExit_Click();
        });
        // The one-line prompt leaves the box at 2190 / 15, that is 146 pixels high.
        QCOMPARE(shortH, 2190 / 15);
        QVERIFY(longH > shortH);
        QVERIFY(longFrame > shortFrame);
    }

    void buttonsReadConfirmNoCancelFromTheRight()
    {
        // Type 3 shows all three buttons, placed confirm, No, cancel from right to left.
        ask(QStringLiteral("x"), 3, QVariant(), [&](frmMsgBox *b) {
            QVERIFY(b->cmdSelect->x() > b->cmdNO->x());
            QVERIFY(b->cmdNO->x() > b->cmdExit->x());
            b->cmdExit_Click();
        });
    }

    // The prompt stands against the box's right edge, away from the icon,
    // and a path in it reads as typed.
    void promptAgainstTheRightEdgeWithThePathAsTyped()
    {
        const QString path = QStringLiteral("/home/user/backup1.BAK");
        QString text;
        QImage img;
        int iconRight = 0, labelX = 0;
        ask(QStringLiteral("پشتيبان در ") + path + QStringLiteral(" ذخيره شد"), 0, QVariant(), [&](frmMsgBox *b) {
            text = b->lblPrompt->text();
            img = b->lblPrompt->grab().toImage();
            iconRight = b->picInfo->geometry().right();
            labelX = b->lblPrompt->x();
            b->cmdSelect_Click();
        });
        // The path is wrapped in U+2066 LEFT-TO-RIGHT ISOLATE and U+2069 POP DIRECTIONAL ISOLATE,
        // so it keeps its typed order inside right-to-left text.
        QVERIFY(text.contains(QChar(0x2066) + path + QChar(0x2069)));
        // The bottom-left pixel is taken as background. Any pixel whose lightness differs from it
        // by more than 80 counts as ink.
        const QColor paper = img.pixelColor(0, img.height() - 1);
        int left = img.width(), right = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAbs(img.pixelColor(x, y).lightness() - paper.lightness()) > 80) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        QVERIFY(right >= 0);
        // The ink must reach within 12 pixels of the label's right edge.
        QVERIFY2(right > img.width() - 12, qPrintable(QStringLiteral("text ends at %1 of %2").arg(right).arg(img.width())));
        // labelX + left puts the first ink in box coordinates, which must lie right of the icon.
        QVERIFY(iconRight < labelX + left);
    }

    // A wrapping right-to-left label drops the first letter of a line that
    // follows a CR: every line ending shows as a plain line break.
    void everyLineWholeWhateverItsEnding()
    {
        const QString first = QStringLiteral("اين صندوق حذف شد");
        const QString second = QStringLiteral("يا مايل به بايگاني آن هستيد؟");
        for (const QString &end : {QStringLiteral("\r\n"), QStringLiteral("\r"), QStringLiteral("\n")}) {
            QString shown;
            ask(first + end + second, 3, QVariant(), [&](frmMsgBox *b) {
                shown = b->lblPrompt->text();
                b->cmdExit_Click();
            });
            // With the isolate marks removed, each of the three endings must yield exactly two
            // lines split on '\n', with no letter lost.
            QCOMPARE(Strip_Isolates(shown).split(QLatin1Char('\n')), (QStringList{first, second}));
        }
    }

    void secondRequestWhileOpenReturnsCancel()
    {
        long inner = -1;
        const long outer = ask(QStringLiteral("اول"), 3, QVariant(), [&](frmMsgBox *b) {
            // The hook is dropped so the inner call is not answered by this action. The inner call
            // returns 2 at once while the first box is still open.
            Hooks::Modal = nullptr;
            inner = Mdl_MsgBox(QStringLiteral("دوم"), 0);
            b->cmdSelect_Click();
        });
        QCOMPARE(inner, 2L);
        // The outer box still returns 6, from the confirm click after the inner call.
        QCOMPARE(outer, 6L);
    }
};

QTEST_MAIN(TestMsgBox)
#include "tst_msgbox.moc"
