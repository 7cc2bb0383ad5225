// Hot keys, Esc, the focus tint, the key filters and the small keyboard
// helpers, on real widgets with real key events.
#include "core/hooks.h"
#include "core/msgbox.h"
#include "support/testdb.h"
#include "ui/form_example.h"
#include "ui/form.h"
#include "ui/frmload.h"
#include "ui/keys.h"
#include "ui/look.h"
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

// A form with any set of conventional buttons; "-name" makes one disabled.
class Key_Form : public QDialog
{
    Q_OBJECT
public:
    // The constructor places TxT(0) at the top and then one button per listed name, in a row 45
    // pixels apart. Each button's object name and caption are the listed name without its leading
    // "-". Form_Keys_Install runs once every button exists.
    explicit Key_Form(const QString &buttons)
    {
        box = Set_Array(new QLineEdit(this), QStringLiteral("TxT"), 0);
        box->setGeometry(0, 0, 100, 20);
        int x = 0;
        // SkipEmptyParts makes an empty list give a form with just the box, which is how
        // Key_Form(QString{}) is used.
        for (QString name : buttons.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const bool off = name.startsWith(QLatin1Char('-'));
            name.remove(QLatin1Char('-'));
            auto *b = new QPushButton(name, this);
            b->setObjectName(name);
            b->setEnabled(!off);
            b->setGeometry(x, 30, 40, 20);
            x += 45;
        }
        Form_Keys_Install(this);
    }
    QLineEdit *box;
    // pressed records each _Click slot in the order it runs; tests compare it joined with commas.
    // No slot is connected to a button's clicked signal here; escPressesTheCancelButton connects
    // one itself.
    QStringList pressed;
public Q_SLOTS:
    void cmdSelect_Click() { pressed << QStringLiteral("cmdSelect"); }
    void cmdOK_Click() { pressed << QStringLiteral("cmdOK"); }
    void cmdBGN_Click() { pressed << QStringLiteral("cmdBGN"); }
    void cmdDelete_Click() { pressed << QStringLiteral("cmdDelete"); }
    void cmdSDelete_Click() { pressed << QStringLiteral("cmdSDelete"); }
    void cmdEdit_Click() { pressed << QStringLiteral("cmdEdit"); }
    void cmdSEdit_Click() { pressed << QStringLiteral("cmdSEdit"); }
    void cmdFind_Click() { pressed << QStringLiteral("cmdFind"); }
    void cmdKardex_Click() { pressed << QStringLiteral("cmdKardex"); }
    void cmdNew_Click() { pressed << QStringLiteral("cmdNew"); }
    void cmdSNew_Click() { pressed << QStringLiteral("cmdSNew"); }
    void cmdNO_Click() { pressed << QStringLiteral("cmdNO"); }
    void cmdPrint_Click() { pressed << QStringLiteral("cmdPrint"); }
    void cmdSave_Click() { pressed << QStringLiteral("cmdSave"); }
    void cmdCancel_Click() { pressed << QStringLiteral("cmdCancel"); }
    void cmdPer_Click() { pressed << QStringLiteral("cmdPer"); }
};

class TestKeys : public QObject
{
    Q_OBJECT

    static void showActive(QWidget *form) { QVERIFY(Show_Active(form)); }
    // Ctrl is the default modifier because most keys tested here are Ctrl combinations; F12, Esc
    // and Enter tests pass NoModifier.
    static void key(QWidget *form, Qt::Key k, Qt::KeyboardModifiers mods = Qt::ControlModifier) { Press_Key(form, k, mods); }
    // The key code is the code point of the upper-case character, and the character itself is sent
    // as the event text. A Persian digit such as U+06F7 therefore arrives with key code 0x06F7 and
    // its own text, for the filters to act on.
    static void typeChar(QWidget *w, QChar c)
    {
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }

private Q_SLOTS:
    // Each test starts from reset hooks, so no hook left over from an earlier test takes part.
    void init() { Reset_Test_Hooks(); }

    // "focus" is where the focus is right after key-down, and "pressed" is what has run once the
    // pending key is done. Some rows differ between the two. Ctrl+Enter with both buttons focuses
    // cmdOK but runs cmdSelect. Ctrl+D and Ctrl+E with both buttons run both, with the focus on
    // the second. Ctrl+N runs cmdNew and cmdNO, or cmdSNew when cmdNew is disabled. A disabled
    // cmdSave makes Ctrl+S do nothing.
    void hotKeyTable_data()
    {
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focus");     // "" = the focus stays in the box
        QTest::addColumn<QString>("pressed");
        const int Enter = Qt::Key_Return;
        QTest::newRow("Ctrl+S in view state") << "-cmdSave,cmdNew" << int(Qt::Key_S) << "" << "";
        QTest::newRow("Ctrl+S in edit state") << "cmdSave,-cmdNew" << int(Qt::Key_S) << "cmdSave" << "cmdSave";
        QTest::newRow("Ctrl+S without cmdSave") << "cmdNew" << int(Qt::Key_S) << "" << "";
        QTest::newRow("Ctrl+Enter, cmdOK only") << "cmdOK" << Enter << "cmdOK" << "cmdOK";
        QTest::newRow("Ctrl+Enter, both") << "cmdSelect,cmdOK" << Enter << "cmdOK" << "cmdSelect";
        QTest::newRow("Ctrl+D, both") << "cmdDelete,cmdSDelete" << int(Qt::Key_D) << "cmdSDelete" << "cmdDelete,cmdSDelete";
        QTest::newRow("Ctrl+E, both") << "cmdEdit,cmdSEdit" << int(Qt::Key_E) << "cmdSEdit" << "cmdEdit,cmdSEdit";
        QTest::newRow("Ctrl+N, New and NO") << "cmdNew,cmdSNew,cmdNO" << int(Qt::Key_N) << "cmdNO" << "cmdNew,cmdNO";
        QTest::newRow("Ctrl+N, New disabled") << "-cmdNew,cmdSNew" << int(Qt::Key_N) << "cmdSNew" << "cmdSNew";
        QTest::newRow("Ctrl+N, message box") << "cmdSelect,cmdNO,cmdExit" << int(Qt::Key_N) << "cmdNO" << "cmdNO";
        QTest::newRow("Ctrl+B") << "cmdBGN" << int(Qt::Key_B) << "cmdBGN" << "cmdBGN";
        QTest::newRow("Ctrl+F") << "cmdFind" << int(Qt::Key_F) << "cmdFind" << "cmdFind";
        QTest::newRow("Ctrl+K") << "cmdKardex" << int(Qt::Key_K) << "cmdKardex" << "cmdKardex";
        QTest::newRow("Ctrl+P") << "cmdPrint" << int(Qt::Key_P) << "cmdPrint" << "cmdPrint";
        QTest::newRow("Ctrl+X is no hot key") << "cmdSave,cmdPrint" << int(Qt::Key_X) << "" << "";
    }
    // Each row is checked in two phases: at key-down only the focus moves, and the slot runs on a
    // later event-loop turn.
    void hotKeyTable()
    {
        QFETCH(QString, buttons);
        QFETCH(int, key);
        QFETCH(QString, focus);
        QFETCH(QString, pressed);
        Key_Form f(buttons);
        showActive(&f);
        f.box->setFocus();
        TestKeys::key(&f, Qt::Key(key));
        // At key-down the button is only focused.
        QVERIFY(f.pressed.isEmpty());
        // An empty focus column means the box keeps the focus.
        QWidget *expectFocus = focus.isEmpty() ? static_cast<QWidget *>(f.box) : Form_Control(&f, focus);
        QCOMPARE(QApplication::focusWidget(), expectFocus);
        // It is pressed on the next turn, once.
        QTRY_VERIFY_WITH_TIMEOUT(!Hot_Key_Pending(), 10000);
        QCOMPARE(f.pressed.join(QLatin1Char(',')), pressed);
    }

    // Two hot keys in one turn run only the second: cmdSave is never run, even after the pending
    // key is done.
    void twoHotKeysInOneTurnPressOnlyTheSecond()
    {
        Key_Form f(QStringLiteral("cmdSave,cmdPrint"));
        showActive(&f);
        key(&f, Qt::Key_S);
        key(&f, Qt::Key_P);
        QCOMPARE(f.pressed, QStringList{QStringLiteral("cmdPrint")});   // pressed during its key-down
        QTRY_VERIFY_WITH_TIMEOUT(!Hot_Key_Pending(), 10000);
        QCOMPARE(f.pressed, QStringList{QStringLiteral("cmdPrint")});
    }

    // The key is held by the timer of the frmLoad form. The timer is running after key-down and
    // has stopped once the slot has run, and it runs the slot exactly once.
    void holderFormTimerRunsTheKey()
    {
        frmLoad *holder = Load_frmLoad();
        Key_Form f(QStringLiteral("cmdSave"));
        showActive(&f);
        key(&f, Qt::Key_S);
        QVERIFY(holder->timHotkey->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(f.pressed, QStringList{QStringLiteral("cmdSave")}, 10000);
        QVERIFY(!holder->timHotkey->isActive());
        QVERIFY(!Hot_Key_Pending());   // nothing left to press it again
        QCOMPARE(f.pressed.size(), 1);
    }

    // When the form is deleted while its key is pending, the key finishes without running
    // anything, and HotKey_Form reads null afterwards.
    void pendingKeyOfAClosedFormIsDropped()
    {
        auto *f = new Key_Form(QStringLiteral("cmdSave"));
        showActive(f);
        key(f, Qt::Key_S);
        delete f;
        QTRY_VERIFY_WITH_TIMEOUT(!Hot_Key_Pending(), 10000);
        QVERIFY(HotKey_Form.isNull());
    }

    // Ctrl+Backspace runs cmdPer during key-down, with no pending phase, and the box never sees
    // the key. With cmdPer disabled, the box handles the key and deletes text.
    void ctrlBackspaceRunsCmdPerAtOnce()
    {
        Key_Form f(QStringLiteral("cmdPer"));
        showActive(&f);
        f.box->setText(QStringLiteral("two words"));
        f.box->setFocus();
        key(&f, Qt::Key_Backspace);
        QCOMPARE(f.pressed, QStringList{QStringLiteral("cmdPer")});
        QCOMPARE(f.box->text(), QStringLiteral("two words"));   // the box did not see the key
        QVERIFY(!Hot_Key_Pending());

        // Without an enabled cmdPer the key belongs to the box.
        Key_Form g(QStringLiteral("-cmdPer"));
        showActive(&g);
        g.box->setText(QStringLiteral("two words"));
        g.box->setFocus();
        key(&g, Qt::Key_Backspace);
        QVERIFY(g.pressed.isEmpty());
        QVERIFY(g.box->text() != QStringLiteral("two words"));
    }

    void f12ClosesOnlyWithEnabledExit_data()
    {
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<bool>("closes");
        QTest::newRow("enabled") << "cmdExit" << true;
        QTest::newRow("disabled") << "-cmdExit" << false;
        QTest::newRow("missing") << "cmdSave" << false;
    }
    // F12 hides the form only when cmdExit exists and is enabled. Nothing is recorded in pressed.
    void f12ClosesOnlyWithEnabledExit()
    {
        QFETCH(QString, buttons);
        QFETCH(bool, closes);
        Key_Form f(buttons);
        showActive(&f);
        key(&f, Qt::Key_F12, Qt::NoModifier);
        QCOMPARE(f.isVisible(), !closes);   // at once, not on the next turn
        QVERIFY(f.pressed.isEmpty());
    }

    // cmdCancel is connected to its slot here and registered as the form's cancel button. Esc runs
    // the slot and the form stays open. Once the button is disabled, Esc does nothing, even though
    // the form would otherwise close on Esc.
    void escPressesTheCancelButton()
    {
        Key_Form f(QStringLiteral("cmdCancel,cmdExit"));
        QWidget *cancel = Form_Control(&f, QStringLiteral("cmdCancel"));
        QObject::connect(static_cast<QPushButton *>(cancel), &QPushButton::clicked, &f, &Key_Form::cmdCancel_Click);
        Set_Cancel_Button(&f, cancel);
        showActive(&f);
        key(&f, Qt::Key_Escape, Qt::NoModifier);
        QCOMPARE(f.pressed, QStringList{QStringLiteral("cmdCancel")});
        QVERIFY(f.isVisible());
        // A disabled Cancel button: Esc does nothing at all.
        cancel->setEnabled(false);
        key(&f, Qt::Key_Escape, Qt::NoModifier);
        QCOMPARE(f.pressed.size(), 1);
        QVERIFY(f.isVisible());
        // No Cancel button: the dialog's own Esc closes it, also from a digits box.
        Key_Form g(QString{});
        TxT_Wire(g.box, false, Key_Filter::Digits);
        showActive(&g);
        g.box->setFocus();
        key(&g, Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(!g.isVisible());
    }

    // The look hook gives the message box the form key handling, so Ctrl+N reaches it. The modal
    // hook presses Ctrl+N and waits for the box to close; the answer expected is 7. Both scope
    // guards undo their work even when an assertion returns early, so exec cannot hang and the
    // hook does not leak.
    void messageBoxAnswersCtrlN()
    {
        Hooks::ApplyLook = [](QWidget *w, int skin) {
            Mdl_Form_Skin(w, skin);
            Form_Keys_Install(w);
        };
        const auto reset = qScopeGuard([] { Hooks::ApplyLook = nullptr; });
        Hooks::Modal = [](QDialog *d) {
            const auto closeOnFailure = qScopeGuard([d] { if (d->isVisible()) d->reject(); });
            QVERIFY(QTest::qWaitForWindowActive(d));
            key(d, Qt::Key_N);
            QTRY_VERIFY(!d->isVisible());
        };
        QCOMPARE(Mdl_MsgBox(QStringLiteral("آيا؟"), 3), 7L);
    }

    // The code is passed by reference and rewritten, and 0 means the key is dropped. TxT_Digit
    // turns Persian U+06F7 and Arabic-Indic U+0667 into ASCII '7', keeps codes 8, 13 and 22, and
    // drops letters, space, the point and 27. TxT_Number does the same but keeps '.'.
    void digitFilters_data()
    {
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("digit");
        QTest::addColumn<int>("number");
        QTest::newRow("ascii digit") << int('7') << int('7') << int('7');
        QTest::newRow("persian digit") << 0x06F7 << int('7') << int('7');
        QTest::newRow("arabic-indic digit") << 0x0667 << int('7') << int('7');
        QTest::newRow("letter") << int('a') << 0 << 0;
        QTest::newRow("persian letter") << 0x0633 << 0 << 0;
        QTest::newRow("point") << int('.') << 0 << int('.');
        QTest::newRow("space") << int(' ') << 0 << 0;
        QTest::newRow("escape") << 27 << 0 << 0;
        QTest::newRow("backspace") << 8 << 8 << 8;
        QTest::newRow("enter") << 13 << 13 << 13;
        QTest::newRow("ctrl+v") << 22 << 22 << 22;
    }
    void digitFilters()
    {
        QFETCH(int, in);
        QFETCH(int, digit);
        QFETCH(int, number);
        int k = in;
        TxT_Digit(k);
        QCOMPARE(k, digit);
        k = in;
        TxT_Number(k);
        QCOMPARE(k, number);
    }

    void typedKeysAreFiltered_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        // In "1a 2.۳٤" the letter, the space and the point are dropped, and the Persian and
        // Arabic-Indic digits become 3 and 4, which gives "1234".
        QTest::newRow("digits") << int(Key_Filter::Digits) << QStringLiteral("1a 2.۳٤") << QStringLiteral("1234");
        // The Number filter keeps every point, even a second one, so "1.5x." gives "1.5.".
        QTest::newRow("number") << int(Key_Filter::Number) << QStringLiteral("1.5x.") << QStringLiteral("1.5.");
        QTest::newRow("none") << int(Key_Filter::None) << QStringLiteral("a1 ") << QStringLiteral("a1 ");
    }
    void typedKeysAreFiltered()
    {
        QFETCH(int, filter);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        Key_Form f(QString{});
        TxT_Wire(f.box, false, Key_Filter(filter));
        showActive(&f);
        f.box->setFocus();
        for (const QChar c : typed)
            typeChar(f.box, c);
        QCOMPARE(f.box->text(), text);
    }

    // A paste arrives as one Ctrl+V, not as typed characters, so the letters survive. The box's
    // limit of 5 cuts "ab12345678" to "ab123". The test is skipped when the platform has no
    // clipboard.
    void pastedTextPassesTheKeyFilter()
    {
        Key_Form f(QString{});
        TxT_Wire(f.box, false, Key_Filter::Digits);
        f.box->setMaxLength(5);
        showActive(&f);
        f.box->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("ab12345678"));
        if (QApplication::clipboard()->text().isEmpty())
            QSKIP("no clipboard on this platform");
        key(&f, Qt::Key_V);
        // The filter sees key presses only; the box's length limit still holds.
        QCOMPARE(f.box->text(), QStringLiteral("ab123"));
    }

    // What is typed or pasted into a wired box loses its control and
    // direction characters, wherever it stands; the caret stays behind
    // what was entered.
    void controlAndDirectionCharactersAreDropped()
    {
        Key_Form f(QString{});
        auto *lines = Set_Array(new QPlainTextEdit(&f), QStringLiteral("TxT"), 1);
        lines->setGeometry(0, 60, 100, 40);
        TxT_Wire(f.box, false);
        TxT_Wire(lines, false);
        showActive(&f);
        f.box->setFocus();
        // Of the eight characters typed, U+202E, U+2066 and U+200F are dropped; U+200C is kept.
        // That leaves 5 characters, with the caret at 5.
        for (const QChar c : QString::fromUtf16(u"\u0639\u202E\u0644\u2066\u064A\u200F\u200C\u0645"))
            typeChar(f.box, c);
        QCOMPARE(f.box->text(), QString::fromUtf16(u"\u0639\u0644\u064A\u200C\u0645"));
        QCOMPARE(f.box->cursorPosition(), 5);
        // The paste goes in at position 1. The tab, 0x01 and 0x7F are dropped, so "xyz" goes in
        // and the caret lands at 1 + 3 = 4.
        QApplication::clipboard()->setText(QStringLiteral("x\ty\x01z\x7F"));
        if (!QApplication::clipboard()->text().isEmpty()) {
            f.box->setCursorPosition(1);
            key(&f, Qt::Key_V);
            QCOMPARE(f.box->text(), QString::fromUtf16(u"\u0639xyz\u0644\u064A\u200C\u0645"));
            QCOMPARE(f.box->cursorPosition(), 4);
        }

        lines->setFocus();
        // The multi-line box drops the tab, U+202E and U+0001 but keeps the newline.
        // "onetwo\nthree" is 12 characters, so the caret ends at 12.
        lines->insertPlainText(QString::fromUtf16(u"one\ttwo\nthree\u202E\u0001"));
        QCOMPARE(lines->toPlainText(), QStringLiteral("onetwo\nthree"));
        QCOMPARE(lines->textCursor().position(), 12);
    }

    void focusTint()
    {
        Key_Form f(QStringLiteral("cmdSave"));
        auto *lines = Set_Array(new QPlainTextEdit(&f), QStringLiteral("TxT"), 1);
        lines->setGeometry(0, 60, 100, 40);
        TxT_Wire(f.box, true);
        TxT_Wire(lines, false);
        f.box->setText(QString(300, QLatin1Char('x')));
        lines->setPlainText(QStringLiteral("abc"));
        showActive(&f);
        // Focus is moved to cmdSave first, so the box gets a real focus-in when the focus comes
        // back.
        Form_Control(&f, QStringLiteral("cmdSave"))->setFocus();
        f.box->setFocus();
        // The box wired with true turns tinted and bold on focus-in. Of its 300 characters only
        // 255 are selected.
        QCOMPARE(Ctl_BackColor(f.box), Focus_BackColor);
        QCOMPARE(f.box->palette().color(QPalette::Base), QColor(245, 254, 211));
        QVERIFY(f.box->font().bold());
        QCOMPARE(f.box->selectedText().size(), 255);
        lines->setFocus();
        // Leaving the box restores the normal colour and weight. The multi-line box, wired with
        // false, is tinted but not bold, and all its text is selected.
        QCOMPARE(Ctl_BackColor(f.box), Normal_BackColor);
        QVERIFY(!f.box->font().bold());
        QCOMPARE(Ctl_BackColor(lines), Focus_BackColor);
        QVERIFY(!lines->font().bold());
        QCOMPARE(lines->textCursor().selectedText(), QStringLiteral("abc"));
    }

    void enterMovesFocusAndLongTextIsCut()
    {
        Key_Form f(QStringLiteral("cmdSave"));
        auto *lines = Set_Array(new QPlainTextEdit(&f), QStringLiteral("TxT"), 1);
        Text_Max_Length(lines, 5);
        // Enter moves the focus along the chain box, then lines, then cmdSave. Keypad Enter in the
        // multi-line box moves on without inserting a newline, so its text stays "abcde". The
        // length limit of 5 also cuts inserted text: "abcdefgh" becomes "abcde".
        Enter_Focus(f.box, lines);
        Enter_Focus(lines, Form_Control(&f, QStringLiteral("cmdSave")));
        showActive(&f);
        f.box->setFocus();
        QTest::keyClick(f.box, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), lines);
        lines->insertPlainText(QStringLiteral("abcdefgh"));
        QCOMPARE(lines->toPlainText(), QStringLiteral("abcde"));
        QTest::keyClick(lines, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), Form_Control(&f, QStringLiteral("cmdSave")));
        QCOMPARE(lines->toPlainText(), QStringLiteral("abcde"));
    }

    // Each choice sets the layout id held in Keyboard_Layout; choice 3 gives the same id as choice
    // 2.
    void keyboardLayout()
    {
        Mdl_Keyboard(1);
        QCOMPARE(Keyboard_Layout, QStringLiteral("00000429"));
        Mdl_Keyboard(2);
        QCOMPARE(Keyboard_Layout, QStringLiteral("00000409"));
        Mdl_Keyboard(3);
        QCOMPARE(Keyboard_Layout, QStringLiteral("00000409"));
    }

    // A disabled combo is left alone, with the index still -1. An enabled combo with no choice
    // selects item 0 and opens its list. After the list closes, the focus is on the combo.
    void comboDrop()
    {
        Key_Form f(QString{});
        auto *cbo = new QComboBox(&f);
        cbo->addItems({QStringLiteral("الف"), QStringLiteral("ب")});
        cbo->setCurrentIndex(-1);
        cbo->setEnabled(false);
        showActive(&f);
        Mdl_Combo_Drop(cbo);
        QCOMPARE(cbo->currentIndex(), -1);
        cbo->setEnabled(true);
        Mdl_Combo_Drop(cbo);
        QCOMPARE(cbo->currentIndex(), 0);
        QTRY_VERIFY(cbo->view()->isVisible());
        cbo->hidePopup();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cbo));
    }
};

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
#include "moc_form_example.cpp"
