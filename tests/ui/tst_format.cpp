// Amount formats and rounding, the required-field check with its messages
// and focus, and the open-file dialog.
#include "core/globals.h"
#include "core/hooks.h"
#include "core/database.h"
#include "support/testdb.h"
#include "ui/form.h"
#include "ui/numformat.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The tests share one recorder: msgs holds the text, type and title of every message the code
// under test shows, in order, so a test can check both what was said and how often.
class TestFormat : public QObject
{
    Q_OBJECT
    MsgRecorder msgs;

private Q_SLOTS:
    // Restarting the recorder before each test, and before each data row, keeps a row from seeing
    // messages left by the one before.
    void init() { msgs.restart(); }

    // The rows trace how a value becomes text. Halves round away from zero (1234567.5 gives
    // 1,234,568 and -2.5 gives -3). Zero, null, empty and anything that rounds to 0 (0.3) give
    // empty text rather than "0". Text is read up to its first non-number, so "12abc" gives 12.
    // Persian digits read as ASCII ones. Grouped text is read back and rounded, so "1,234,567.4"
    // gives 1,234,567.
    void formatNumber_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("half rounds up") << QVariant(1234567.5) << "1,234,568";
        QTest::newRow("zero") << QVariant(0) << "";
        QTest::newRow("zero text") << QVariant(QStringLiteral("0")) << "";
        QTest::newRow("empty text") << QVariant(QString()) << "";
        QTest::newRow("null") << Null() << "";
        QTest::newRow("empty value") << QVariant() << "";
        QTest::newRow("formatted text stays") << QVariant(QStringLiteral("1,234")) << "1,234";
        QTest::newRow("below a half") << QVariant(0.3) << "";
        QTest::newRow("a half") << QVariant(0.5) << "1";
        QTest::newRow("negative half") << QVariant(-2.5) << "-3";
        QTest::newRow("negative") << QVariant(-1234) << "-1,234";
        QTest::newRow("three digits") << QVariant(999) << "999";
        QTest::newRow("text with decimals") << QVariant(QStringLiteral("1,234,567.4")) << "1,234,567";
        QTest::newRow("letters") << QVariant(QStringLiteral("abc")) << "";
        QTest::newRow("leading number") << QVariant(QStringLiteral("12abc")) << "12";
        QTest::newRow("persian digits") << QVariant(QStringLiteral("۱۲۳۴۵")) << "12,345";
        QTest::newRow("long amount") << QVariant(qlonglong(123456789012345)) << "123,456,789,012,345";
    }
    void formatNumber()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        // The second argument is the group separator; every expected text groups by three digits
        // with a comma.
        QCOMPARE(Mdl_Format_Number(value, QStringLiteral(",")), text);
    }

    // The same reading and rounding as the formatting rows, but the result is a number. Text
    // without digits, null, empty text and a value too large for the result (1e30) all give 0
    // instead of an overflowed amount. Decimal text rounds too: "99.5" gives 100.
    void roundNumber_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qlonglong>("amount");
        QTest::newRow("grouped text") << QVariant(QStringLiteral("1,234,567")) << 1234567LL;
        QTest::newRow("a half") << QVariant(2.5) << 3LL;
        QTest::newRow("negative half") << QVariant(-2.5) << -3LL;
        QTest::newRow("below a half") << QVariant(0.3) << 0LL;
        QTest::newRow("letters") << QVariant(QStringLiteral("abc")) << 0LL;
        QTest::newRow("null") << Null() << 0LL;
        QTest::newRow("empty text") << QVariant(QString()) << 0LL;
        QTest::newRow("beyond range") << QVariant(1e30) << 0LL;
        QTest::newRow("decimal text") << QVariant(QStringLiteral("99.5")) << 100LL;
    }
    void roundNumber()
    {
        QFETCH(QVariant, value);
        QFETCH(qlonglong, amount);
        QCOMPARE(qlonglong(Mdl_Round_Number(value)), amount);
    }

    // Given a control, the rounding reads the control's text: "12,000.6" is read as 12000.6 and
    // rounds to 12001.
    void roundNumberOfAControl()
    {
        QLineEdit e(QStringLiteral("12,000.6"));
        QCOMPARE(qlonglong(Mdl_Round_Number(&e)), 12001LL);
    }

    // Mode 0 asks for any text, so blanks pass. Mode 1 asks for an amount of at least 0.001:
    // "0.0005", empty text and -5 fail, while "0.001" and "1,500" pass. Mode 2 asks for a choice.
    // Any other mode, such as 7, passes even on empty text.
    void checkInput_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");   // "" = passes
        QTest::newRow("0 empty") << 0 << "" << Msg_Input_Empty;
        QTest::newRow("0 blanks pass") << 0 << "   " << "";
        QTest::newRow("0 text") << 0 << "x" << "";
        QTest::newRow("1 tiny") << 1 << "0.0005" << Msg_Input_Below;
        QTest::newRow("1 empty") << 1 << "" << Msg_Input_Below;
        QTest::newRow("1 negative") << 1 << "-5" << Msg_Input_Below;
        QTest::newRow("1 grouped reads 1") << 1 << "1,500" << "";
        QTest::newRow("1 least") << 1 << "0.001" << "";
        QTest::newRow("2 nothing chosen") << 2 << "" << Msg_Input_Choose;
        QTest::newRow("other mode") << 7 << "" << "";
    }
    // Focus is first put on the other control, so where it ends up shows whether the check moved
    // it. On failure the box takes the focus and exactly one message appears, with type 0 and the
    // form's title. On a pass no message appears and the focus stays put.
    void checkInput()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QDialog form;
        form.setWindowTitle(QStringLiteral("فرم آزمون"));
        auto *box = new QLineEdit(text, &form);
        auto *other = new QPushButton(&form);
        other->move(0, 40);
        form.show();
        // The focus asserts need the form to be the active window, since a widget reports focus
        // only inside the active window.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        other->setFocus();
        // The check returns true exactly when the row expects no message.
        QCOMPARE(Mdl_Check_Input(box, mode), message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(msgs.prompts.isEmpty());
            QVERIFY(other->hasFocus());
        } else {
            QCOMPARE(msgs.prompts, QStringList{message});
            QCOMPARE(msgs.types, QList<long>{0});
            QCOMPARE(msgs.titles, QStringList{form.windowTitle()});
            QVERIFY(box->hasFocus());
        }
    }

    // An empty disabled box still fails and still shows its message, but the focus stays on the
    // other control. An unchosen combo in mode 2 fails with the choose message and opens its list;
    // the list is closed again so it does not outlive the test.
    void checkInputOnDisabledAndListControls()
    {
        QDialog form;
        auto *box = new QLineEdit(&form);
        box->setEnabled(false);
        auto *other = new QPushButton(&form);
        auto *cbo = new QComboBox(&form);
        cbo->addItem(QStringLiteral("الف"));
        cbo->setCurrentIndex(-1);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        other->setFocus();
        QVERIFY(!Mdl_Check_Input(box, 0));
        QCOMPARE(msgs.prompts.size(), 1);
        QVERIFY(other->hasFocus());   // a disabled control does not take the focus
        QVERIFY(!Mdl_Check_Input(cbo, 2));
        QCOMPARE(msgs.prompts.last(), Msg_Input_Choose);
        QTRY_VERIFY(cbo->view()->isVisible());   // its list is opened
        cbo->hidePopup();
    }

    // The hook records the title, start path, filter and open or save flag that reach the dialog,
    // and returns the preset answer. An empty answer stands for a cancelled dialog.
    void fileOpen()
    {
        QStringList seen;
        QString answer = QStringLiteral("/data/a.sql");
        Hooks::FileDialog = [&](const QString &title, const QString &start, const QString &filter, bool save) {
            seen << title << start << filter << (save ? QStringLiteral("save") : QStringLiteral("open"));
            return answer;
        };
        Program_Title = QStringLiteral("عنوان برنامه");
        QString title;
        // With an empty file name the start path is the folder alone, and an empty title is
        // replaced by Program_Title.
        QCOMPARE(Mdl_File_Open(nullptr, QString(), QStringLiteral("*.SQL"), title, QStringLiteral("/prog/")),
                 QStringLiteral("/data/a.sql"));
        QCOMPARE(title, Program_Title);   // the caller's title now holds the program title
        QCOMPARE(seen, (QStringList{Program_Title, QStringLiteral("/prog/"), QStringLiteral("*.SQL"), QStringLiteral("open")}));

        seen.clear();
        answer.clear();   // cancelled
        title = QStringLiteral("كنسول");
        // The pipe-separated filter pairs are turned into the dialog's form, "Scripts (*.sql);;All
        // (*.*)". The start path is the folder followed by the file name. On cancel the result is
        // empty and the caller's title is left as it was.
        QCOMPARE(Mdl_File_Open(nullptr, QStringLiteral("x.sql"), QStringLiteral("Scripts|*.sql|All|*.*"), title,
                               QStringLiteral("/prog/")),
                 QString());
        QCOMPARE(title, QStringLiteral("كنسول"));
        QCOMPARE(seen.at(1), QStringLiteral("/prog/x.sql"));
        QCOMPARE(seen.at(2), QStringLiteral("Scripts (*.sql);;All (*.*)"));
    }
};

QTEST_MAIN(TestFormat)
#include "tst_format.moc"
