// The date, national-code and amount entries driven by keys, as a host form
// places them.
#include "demo/controlsdemo.h"
#include "controls/z_date.h"
#include "controls/z_meli.h"
#include "controls/z_price.h"
#include "ui/formnames.h"
#include "core/numwords.h"
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

// A data form with the controls, a plain box to move the focus to, and the
// exit and cancel buttons the amount entry's Esc looks for.
class Host : public QDialog
{
    Q_OBJECT
public:
    // Right to left, like the forms. A new Z_Price starts disabled, as price_byName shows, so the
    // amount entry is enabled here for the typing tests.
    Host()
    {
        setLayoutDirection(Qt::RightToLeft);
        auto *page = new QVBoxLayout(this);
        date = Set_Array(new Z_Date(this), QStringLiteral("Z_Date"), 0);
        meli = Set_Array(new Z_Meli(this), QStringLiteral("Z_Meli"), 0);
        price = Set_Array(new Z_Price(this), QStringLiteral("Z_Price"), 0);
        price->Set_Enabled(true);
        other = Set_Array(new QLineEdit(this), QStringLiteral("TxT"), 0);
        cmdExit = new QPushButton(QStringLiteral("خروج"), this);
        cmdExit->setObjectName(QStringLiteral("cmdExit"));
        cmdCancel = new QPushButton(QStringLiteral("انصراف"), this);
        cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
        for (QWidget *w : {static_cast<QWidget *>(date), static_cast<QWidget *>(meli), static_cast<QWidget *>(price),
                           static_cast<QWidget *>(other), static_cast<QWidget *>(cmdExit), static_cast<QWidget *>(cmdCancel)})
            page->addWidget(w);
    }
    Z_Date *date;
    Z_Meli *meli;
    Z_Price *price;
    QLineEdit *other;
    QPushButton *cmdExit, *cmdCancel;
    // Count the calls to each button slot, so the tests can tell which button a key pressed, if
    // any.
    int exits = 0, cancels = 0;
public Q_SLOTS:
    void cmdExit_Click() { ++exits; }
    void cmdCancel_Click() { ++cancels; }
};

// Types each character into whatever box has the focus then, as a person
// would; characters beyond Latin-1 go as the text of an unnamed key.
static void Type(const QString &keys)
{
    // The focus is read again for every character, because the controls move it in the middle of a
    // string. In date_fullBoxMovesOn, "91" completes the year and "05" lands in the month. A
    // failing QVERIFY only returns from this helper; the failure is still recorded for the calling
    // test.
    for (QChar c : keys) {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        if (c.unicode() < 128)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

static void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Sends the key to whatever holds the focus, so the control's own key handling decides where
    // it goes.
    QWidget *w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClick(w, key, mods);
}

// Puts the caret into a box with its text selected, so typing replaces it.
static void Into(QLineEdit *box)
{
    // selectAll runs after the focus is set, so the whole text is selected whatever part the box
    // selects when it takes the focus.
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

static void Paste(const QString &text)
{
    // Goes through the real clipboard and Ctrl+V, so the box's own paste checks run. The
    // clipboard's previous text is overwritten.
    QGuiApplication::clipboard()->setText(text);
    Key(Qt::Key_V, Qt::ControlModifier);
}

// Records the KeyAscii codes a control hands its host.
template <class Z> static QList<int> *Record_KeyPress(Z *z)
{
    // The key is recorded as the handler sees it, before any later handler changes it. The list
    // lives on the heap and is deleted when the control is destroyed. cleanup deletes the host
    // together with its controls, so each list lasts one test.
    auto *codes = new QList<int>;
    QObject::connect(z, &Z::KeyPress, z, [codes](int &k) { codes->append(k); });
    QObject::connect(z, &QObject::destroyed, [codes] { delete codes; });
    return codes;
}

class tst_EntryControls : public QObject
{
    Q_OBJECT
    Host *host = nullptr;

private Q_SLOTS:
    void init();
    void cleanup();

    void date_yearLeft_data();
    void date_yearLeft();
    void date_monthDayLeft_data();
    void date_monthDayLeft();
    void date_typingRepairs();
    void date_fullBoxMovesOn();
    void date_enter();
    void date_lettersAndEsc();
    void date_setText_data();
    void date_setText();
    void date_arrows();
    void date_hiddenYear();
    void date_enabled();
    void date_paste();
    void date_monthLengthTyped_data();
    void date_monthLengthTyped();
    void date_focusSelects_data();
    void date_focusSelects();
    void date_clickThenType_data();
    void date_clickThenType();

    void meli_text_data();
    void meli_text();
    void meli_typing();
    void meli_enter();
    void meli_letters();
    void meli_middleOnly();
    void meli_enabled();

    void price_multiply();
    void price_plusOnEmpty();
    void price_leaveAndEnter();
    void price_twelveDigits();
    void price_enter_data();
    void price_enter();
    void price_set_data();
    void price_set();
    void price_setRaisesChange();
    void price_esc_data();
    void price_esc();
    void price_refusedKeys();
    void price_otherDigits();
    void price_paste();
    void price_byName();

    void demo();
};

void tst_EntryControls::init()
{
    // A fresh host for each test; waiting until it is active makes focus changes and key events
    // land.
    host = new Host;
    host->show();
    QVERIFY(QTest::qWaitForWindowActive(host));
}

void tst_EntryControls::cleanup()
{
    // Deleting the host deletes its controls, and with them the recorded key lists.
    delete host;
    host = nullptr;
}

// --- date ----------------------------------------------------------------------

void tst_EntryControls::date_yearLeft_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("year");
    // A fresh year box reads 1390. Typed digits that are too few are filled from the front: "5"
    // gives 1395, "87" gives 1387 and "391" gives 1391. An empty box, a year below 1250 or a
    // leading zero falls back to 1390, while 1250 itself is kept.
    QTest::newRow("one digit") << "5" << "1395";
    QTest::newRow("two digits") << "87" << "1387";
    QTest::newRow("three digits") << "391" << "1391";
    QTest::newRow("nothing") << "" << "1390";
    QTest::newRow("below 1250") << "1100" << "1390";
    QTest::newRow("leading zero") << "0999" << "1390";
    QTest::newRow("1250 stays") << "1250" << "1250";
    QTest::newRow("Persian digits") << QStringLiteral("۱۳۸۷") << "1387";
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("٩٢") << "1392";
}

void tst_EntryControls::date_yearLeft()
{
    QFETCH(QString, typed);
    QFETCH(QString, year);
    Into(host->date->TxT(0));
    if (typed.isEmpty())
        Key(Qt::Key_Backspace);
    else
        Type(typed);
    host->other->setFocus();
    QCOMPARE(host->date->TxT(0)->text(), year);
    // The fresh month and day read 01, so Text is the year followed by "/01/01".
    QCOMPARE(host->date->Text(), year + QStringLiteral("/01/01"));
}

void tst_EntryControls::date_monthDayLeft_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    // On leaving, a single digit gets a leading zero, while 0, 00 and an empty box become 01 in
    // either box.
    QTest::newRow("month 7") << 1 << "7" << "07";
    QTest::newRow("month 0") << 1 << "0" << "01";
    QTest::newRow("month 00") << 1 << "00" << "01";
    QTest::newRow("month nothing") << 1 << "" << "01";
    QTest::newRow("day 7") << 2 << "7" << "07";
    QTest::newRow("day 00") << 2 << "00" << "01";
    QTest::newRow("day nothing") << 2 << "" << "01";
    QTest::newRow("day 31") << 2 << "31" << "31";
}

void tst_EntryControls::date_monthDayLeft()
{
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    Into(host->date->TxT(box));
    if (typed.isEmpty())
        Key(Qt::Key_Backspace);
    else
        Type(typed);
    host->other->setFocus();
    QCOMPARE(host->date->TxT(box)->text(), left);
}

void tst_EntryControls::date_typingRepairs()
{
    Z_Date *d = host->date;
    Into(d->TxT(1));
    // 13 is above the last month, so it is cut to 12. The box is then full, and the caret moves on
    // to the day.
    Type(QStringLiteral("13"));
    QCOMPARE(d->TxT(1)->text(), QStringLiteral("12"));
    QCOMPARE(QApplication::focusWidget(), d->TxT(2));

    Type(QStringLiteral("45"));
    // 45 is not a day, so it becomes 01 with the text selected. The caret stays, so the next
    // digits replace the repair.
    QCOMPARE(d->TxT(2)->text(), QStringLiteral("01"));
    QCOMPARE(d->TxT(2)->selectedText(), QStringLiteral("01"));
    QCOMPARE(QApplication::focusWidget(), d->TxT(2));
    Type(QStringLiteral("15")); // the repaired day is replaced by what follows
    // The year is the fresh box's 1390, since this test never typed one.
    QCOMPARE(d->Text(), QStringLiteral("1390/12/15"));
}

void tst_EntryControls::date_fullBoxMovesOn()
{
    Z_Date *d = host->date;
    int changes = 0;
    QObject scope; // ends the connection with the test
    connect(d, &Z_Date::Change, &scope, [&] { ++changes; });
    d->setFocus(); // the control passes it to its year box
    QCOMPARE(QApplication::focusWidget(), d->TxT(0));
    // When the control hands the year box the focus, only the last two digits are selected. So
    // "91" turns 1390 into 1391.
    QCOMPARE(d->TxT(0)->selectedText(), QStringLiteral("90"));
    Type(QStringLiteral("91")); // replaces the last two digits
    QCOMPARE(d->TxT(0)->text(), QStringLiteral("1391"));
    QCOMPARE(QApplication::focusWidget(), d->TxT(1));
    Type(QStringLiteral("05"));
    QCOMPARE(QApplication::focusWidget(), d->TxT(2));
    Type(QStringLiteral("09"));
    QCOMPARE(QApplication::focusWidget(), d->TxT(2)); // the day box never passes it on
    QCOMPARE(d->Text(), QStringLiteral("1391/05/09"));
    // Only a lower bound is checked: one Change for each of the six digits typed.
    QVERIFY(changes >= 6);

    // A disabled day box keeps the caret in the month box.
    d->TxT(2)->setEnabled(false);
    // With the day box disabled, a full month box has nowhere to pass the caret.
    Into(d->TxT(1));
    Type(QStringLiteral("06"));
    QCOMPARE(QApplication::focusWidget(), d->TxT(1));
    QCOMPARE(d->TxT(1)->text(), QStringLiteral("06"));
}

void tst_EntryControls::date_enter()
{
    Z_Date *d = host->date;
    QSignalSpy lost(d, &Z_Date::KeyLost);
    Into(d->TxT(0));
    // Return moves year to month and month to day without raising KeyLost. In the day box, the
    // keypad Enter raises KeyLost once and the focus stays.
    Key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), d->TxT(1));
    QCOMPARE(lost.count(), 0);
    Key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), d->TxT(2));
    QCOMPARE(lost.count(), 0);
    Key(Qt::Key_Enter);
    QCOMPARE(lost.count(), 1);
    QCOMPARE(QApplication::focusWidget(), d->TxT(2));
    QVERIFY(host->isVisible()); // Enter never reached the dialog's default button
}

void tst_EntryControls::date_lettersAndEsc()
{
    Z_Date *d = host->date;
    d->setText(QStringLiteral("1391/05/09"));
    QList<int> *codes = Record_KeyPress(d);
    int changes = 0;
    QObject scope;
    connect(d, &Z_Date::Change, &scope, [&] { ++changes; });
    Into(d->TxT(1));
    Type(QStringLiteral("a/"));
    Key(Qt::Key_Escape);
    // Each of the three keys (the letter, the slash and Esc) reaches KeyPress as 0, so none edits
    // the date. Esc also presses neither button.
    QCOMPARE(*codes, (QList<int>{0, 0, 0}));
    QCOMPARE(changes, 0);
    QCOMPARE(d->Text(), QStringLiteral("1391/05/09"));
    QVERIFY(host->isVisible());
    QCOMPARE(host->exits + host->cancels, 0);

    // A host that takes a key over changes what is typed.
    connect(d, &Z_Date::KeyPress, this, [](int &k) { if (k == '1') k = 0; });
    // The host's handler turns '1' into 0, so only '2' is typed into the selected day.
    Into(d->TxT(2));
    Type(QStringLiteral("12"));
    QCOMPARE(d->TxT(2)->text(), QStringLiteral("2"));
}

// The focus coming by Tab or by a click selects what typing replaces, as
// entering by Enter does: a full box takes the typed digits.
void tst_EntryControls::date_focusSelects_data()
{
    QTest::addColumn<bool>("click");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("read");
    // Entering the year by Tab selects its last two digits, as the control's own focus handling
    // does, so "02" turns 1391 into 1302. In the month and day boxes the typed digits replace the
    // whole box.
    QTest::newRow("Tab into the year") << false << 0 << "02" << "1302/05/09";
    QTest::newRow("Tab into the month") << false << 1 << "11" << "1391/11/09";
    QTest::newRow("Tab into the day") << false << 2 << "23" << "1391/05/23";
    QTest::newRow("click on the year") << true << 0 << "02" << "1302/05/09";
    QTest::newRow("click on the month") << true << 1 << "11" << "1391/11/09";
    QTest::newRow("click on the day") << true << 2 << "23" << "1391/05/23";
}

void tst_EntryControls::date_focusSelects()
{
    QFETCH(bool, click);
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(QString, read);
    Z_Date *d = host->date;
    d->setText(QStringLiteral("1391/05/09"));
    // The year is reached from the plain box, with the tab order set so that Tab lands on it. The
    // month and day are reached from the box before them.
    QWidget *before = box == 0 ? static_cast<QWidget *>(host->other) : d->TxT(box - 1);
    if (box == 0)
        QWidget::setTabOrder(host->other, d->TxT(0));
    before->setFocus(Qt::OtherFocusReason);
    // The click lands near the box's edge at x = 2, not over the digits.
    if (click)
        QTest::mouseClick(d->TxT(box), Qt::LeftButton, Qt::NoModifier, QPoint(2, d->TxT(box)->height() / 2));
    else
        Key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d->TxT(box));
    Type(typed);
    QCOMPARE(d->Text(), read);

    // A click into the box that has the focus already only moves the caret.
    if (click) {
        d->TxT(2)->setFocus(Qt::OtherFocusReason);
        // The selection is cleared first, so the check below shows that the click did not select
        // again.
        d->TxT(2)->deselect();
        QTest::mouseClick(d->TxT(2), Qt::LeftButton);
        QVERIFY(!d->TxT(2)->hasSelectedText());
    }
}

// Whatever clicks put the caret into a box, the digits typed next land:
// a full box gives up what entering it selects (a single click, a click
// into the box that has the focus, a double click, a click back into the
// year after the caret moved on).
void tst_EntryControls::date_clickThenType_data()
{
    QTest::addColumn<int>("typedFirst"); // digits typed into the year box before the clicks
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("clicks");     // single clicks one after another
    QTest::addColumn<bool>("dbl");       // then a double click
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("read");
    // Typing 1391 fills the year and moves the caret to the month. A click back on the year must
    // still select its end, so "02" gives 1302. The double-click rows on the month and day expect
    // the whole box replaced.
    QTest::newRow("back into the year after it moved on") << 4 << 0 << 1 << false << "02" << "1302/05/09";
    QTest::newRow("year clicked twice") << 0 << 0 << 2 << false << "02" << "1302/05/09";
    QTest::newRow("year clicked three times") << 0 << 0 << 3 << false << "02" << "1302/05/09";
    QTest::newRow("back into the year, clicked again") << 4 << 0 << 2 << false << "02" << "1302/05/09";
    QTest::newRow("year double-clicked") << 0 << 0 << 0 << true << "02" << "1302/05/09";
    QTest::newRow("month clicked twice") << 0 << 1 << 2 << false << "11" << "1391/11/09";
    QTest::newRow("month double-clicked") << 0 << 1 << 1 << true << "11" << "1391/11/09";
    QTest::newRow("day clicked twice") << 0 << 2 << 2 << false << "23" << "1391/05/23";
    QTest::newRow("day clicked, then double-clicked") << 0 << 2 << 1 << true << "23" << "1391/05/23";
}

void tst_EntryControls::date_clickThenType()
{
    QFETCH(int, typedFirst);
    QFETCH(int, box);
    QFETCH(int, clicks);
    QFETCH(bool, dbl);
    QFETCH(QString, typed);
    QFETCH(QString, read);
    Z_Date *d = host->date;
    d->setText(QStringLiteral("1391/05/09"));
    host->other->setFocus(Qt::OtherFocusReason);
    if (typedFirst) {
        Into(d->TxT(0));
        Type(QStringLiteral("1391").left(typedFirst));
        QCOMPARE(QApplication::focusWidget(), d->TxT(1)); // full: the caret moved on
    }
    Z_DigitBox *b = d->TxT(box);
    const QPoint at(b->width() / 2, b->height() / 2);
    for (int i = 0; i < clicks; ++i) {
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, at);
        // The wait is longer than the double-click interval, so successive clicks count as
        // separate single clicks.
        QTest::qWait(QApplication::doubleClickInterval() + 50); // separate clicks, no double click
    }
    if (dbl)
        QTest::mouseDClick(b, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(QApplication::focusWidget(), b);
    Type(typed);
    host->other->setFocus(); // read as hosts do, once the control is left
    QCOMPARE(d->Text(), read);
}

void tst_EntryControls::date_setText_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("read");
    // Only parts are zero-padded ("1390/5/7" reads "1390/05/07"). Persian digits read as Latin
    // digits. Eight bare digits split 4/2/2. A five-digit year is kept as it is.
    QTest::newRow("a date") << "1389/11/30" << "1389/11/30";
    // A text set is a stored date or a default: it shows, and reads back,
    // as given; only typing repairs.
    QTest::newRow("all out of range") << "1200/13/45" << "1200/13/45";
    QTest::newRow("month 13, day 45") << "1390/13/45" << "1390/13/45";
    QTest::newRow("month 00") << "1390/00/10" << "1390/00/10";
    QTest::newRow("month and day 00") << "1403/00/00" << "1403/00/00";
    QTest::newRow("day 00 waits for the day box") << "1390/05/00" << "1390/05/00";
    QTest::newRow("short parts") << "1390/5/7" << "1390/05/07";
    QTest::newRow("Persian digits") << QStringLiteral("۱۳۹۰/۰۵/۱۰") << "1390/05/10";
    QTest::newRow("eight digits") << "13900510" << "1390/05/10";
    QTest::newRow("five-digit year") << "13901/01/01" << "13901/01/01";
    QTest::newRow("year 9999") << "9999/11/30" << "9999/11/30";
    // Days the month does not have (the seventh to eleventh months have
    // 30) stay too.
    QTest::newRow("30th, common year") << "1404/12/30" << "1404/12/30";
    QTest::newRow("29th, common year") << "1404/12/29" << "1404/12/29";
    QTest::newRow("30th, leap year") << "1403/12/30" << "1403/12/30";
    QTest::newRow("31st of month 7") << "1390/07/31" << "1390/07/31";
    QTest::newRow("31st of month 6") << "1390/06/31" << "1390/06/31";
    QTest::newRow("year below 1250, 30th of 12") << "1200/12/30" << "1200/12/30";
    QTest::newRow("month 13, 30th") << "1404/13/30" << "1404/13/30";
}

void tst_EntryControls::date_setText()
{
    QFETCH(QString, given);
    QFETCH(QString, read);
    host->date->setText(given);
    QCOMPARE(host->date->Text(), read);
    // The framework writes it by name.
    host->date->setText(QStringLiteral("1380/01/01"));
    // The date was first reset to 1380/01/01, so a match here shows that the write by name applied
    // the given text.
    QVERIFY(host->date->setProperty("Text", given));
    QCOMPARE(host->date->property("Text").toString(), read);
}

void tst_EntryControls::date_arrows()
{
    Z_Date *d = host->date;
    d->setText(QStringLiteral("1391/05/09"));
    d->TxT(1)->setFocus();
    // With the caret at position 2 of the month, Left moves to the year box. With the caret at
    // position 0 of the year, Right moves back to the month.
    d->TxT(1)->setCursorPosition(2);
    Key(Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), d->TxT(0));
    d->TxT(0)->setCursorPosition(0);
    Key(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), d->TxT(1));
    d->TxT(1)->setCursorPosition(1);
    d->TxT(1)->deselect();
    Key(Qt::Key_Up); // no box move on other keys
    QCOMPARE(QApplication::focusWidget(), d->TxT(1));
    QCOMPARE(d->Text(), QStringLiteral("1391/05/09"));
}

void tst_EntryControls::date_hiddenYear()
{
    Z_Date *d = host->date;
    d->setText(QStringLiteral("1391/05/09"));
    // Hiding the year box keeps the year: Text still starts with 1391.
    d->Set_IS_Sal(false);
    QVERIFY(d->TxT(0)->isHidden());
    QVERIFY(d->Text().startsWith(QStringLiteral("1391/")));
    host->other->setFocus();
    // With the year hidden, the control hands the focus to the month box.
    d->setFocus();
    QCOMPARE(QApplication::focusWidget(), d->TxT(1));
    // Left at the end of the month box has no year box to go to.
    d->TxT(1)->setCursorPosition(2);
    Key(Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), d->TxT(1));
    // Return still passes from the month to the day, and the month and day are unchanged.
    Key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), d->TxT(2));
    QCOMPARE(d->Text().right(5), QStringLiteral("05/09"));
}

void tst_EntryControls::date_enabled()
{
    Z_Date *d = host->date;
    QVERIFY(d->Enabled());
    // Writing Enabled by name disables all three boxes and both labels. Set_Enabled(true) restores
    // every one of them.
    QVERIFY(d->setProperty("Enabled", false));
    QVERIFY(!d->Enabled());
    for (int i = 0; i < 3; ++i)
        QVERIFY(!d->TxT(i)->isEnabled());
    for (int i = 0; i < 2; ++i)
        QVERIFY(!d->Label1(i)->isEnabled());
    d->Set_Enabled(true);
    QVERIFY(d->Enabled());
    for (int i = 0; i < 3; ++i)
        QVERIFY(d->TxT(i)->isEnabled());
    for (int i = 0; i < 2; ++i)
        QVERIFY(d->Label1(i)->isEnabled());
}

void tst_EntryControls::date_paste()
{
    Z_Date *d = host->date;
    Into(d->TxT(0));
    // A paste is taken whole or not at all. "12ab" is not filtered down to 12, and six digits do
    // not fit the four-digit year.
    Paste(QStringLiteral("12ab"));
    QCOMPARE(d->TxT(0)->text(), QStringLiteral("1390")); // refused whole
    Paste(QStringLiteral("123456"));
    QCOMPARE(d->TxT(0)->text(), QStringLiteral("1390")); // longer than the box
    Paste(QStringLiteral("۱۴۰۲"));
    QCOMPARE(d->TxT(0)->text(), QStringLiteral("1402"));
    QCOMPARE(QApplication::focusWidget(), d->TxT(1)); // full: the caret moved on
    Into(d->TxT(2));
    // A pasted day is repaired like a typed one: 45 becomes 01.
    Paste(QStringLiteral("45"));
    QCOMPARE(d->TxT(2)->text(), QStringLiteral("01"));
}

// A typed day the month does not have stays as typed (a report's bound of
// the 31st reaches to the month's end) and is reported by Day_In_Month;
// the last month has 30 days in a leap year only (1403 is one, 1404 is
// not). A date as set is never reported, whatever its day.
void tst_EntryControls::date_monthLengthTyped_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("box");      // -1: nothing typed
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("hideYear");
    QTest::addColumn<QString>("read");
    QTest::addColumn<bool>("inMonth");
    QTest::newRow("set 1390/07/31") << "1390/07/31" << -1 << "" << false << "1390/07/31" << true;
    QTest::newRow("set 1404/12/30") << "1404/12/30" << -1 << "" << false << "1404/12/30" << true;
    QTest::newRow("set 1403/00/00") << "1403/00/00" << -1 << "" << false << "1403/00/00" << true;
    // Month 7 has 30 days, so a typed 31 is kept but reported. Month 6 takes 31.
    QTest::newRow("31 typed in month 7") << "1403/07/01" << 2 << "31" << false << "1403/07/31" << false;
    QTest::newRow("31 typed in month 6") << "1403/06/01" << 2 << "31" << false << "1403/06/31" << true;
    QTest::newRow("30 typed, 12 of 1404") << "1404/12/01" << 2 << "30" << false << "1404/12/30" << false;
    QTest::newRow("29 typed, 12 of 1404") << "1404/12/01" << 2 << "29" << false << "1404/12/29" << true;
    QTest::newRow("30 typed, 12 of 1403") << "1403/12/01" << 2 << "30" << false << "1403/12/30" << true;
    // Typing 1404 under the 30th of month 12 makes that day out of range, because 1404 is not a
    // leap year. Typing month 07 under the 31st does the same.
    QTest::newRow("year typed under the 30th") << "1403/12/30" << 0 << "1404" << false << "1404/12/30" << false;
    QTest::newRow("month typed under the 31st") << "1390/06/31" << 1 << "07" << false << "1390/07/31" << false;
    // With the year hidden, the same 30th of month 12 in 1404 is reported as in the month.
    QTest::newRow("year hidden: 30th of 12") << "1404/12/01" << 2 << "30" << true << "1404/12/30" << true;
    // A typed 45 is repaired to 01, so nothing out of range is left.
    QTest::newRow("45 typed: 01") << "1403/07/01" << 2 << "45" << false << "1403/07/01" << true;
}

void tst_EntryControls::date_monthLengthTyped()
{
    QFETCH(QString, set);
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(bool, hideYear);
    QFETCH(QString, read);
    QFETCH(bool, inMonth);
    Z_Date *d = host->date;
    // The year box is shown or hidden before the date is set and typed.
    d->Set_IS_Sal(!hideYear);
    d->setText(set);
    if (box >= 0) {
        Into(d->TxT(box));
        Type(typed);
    } else {
        // Passing through every box without typing changes nothing.
        for (int i = 0; i < 3; ++i)
            d->TxT(i)->setFocus(Qt::TabFocusReason);
    }
    // The focus is moved away first, because the typed parts are read once the control is left.
    host->other->setFocus();
    QCOMPARE(d->Text(), read);
    QCOMPARE(d->Day_In_Month(), inMonth);
    QCOMPARE(d->property("Day_In_Month").toBool(), inMonth); // as the framework reads it
    // Setting a text again forgets what was typed.
    d->setText(read);
    QVERIFY(d->Day_In_Month());
}

// --- national code ---------------------------------------------------------------

void tst_EntryControls::meli_text_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("read");
    QTest::newRow("a code") << "123-456789-0" << "123-456789-0";
    QTest::newRow("leading zeros") << "001-000002-3" << "001-000002-3";
    QTest::newRow("all zeros") << "000-000000-0" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("ten digits") << "1234567890" << "123-456789-0";
    QTest::newRow("short parts") << "1-2-3" << "001-000002-3";
    QTest::newRow("Persian digits") << QStringLiteral("۰۰۱-۰۰۰۰۰۲-۳") << "001-000002-3";
}

void tst_EntryControls::meli_text()
{
    QFETCH(QString, given);
    QFETCH(QString, read);
    // A code is set first, so the empty row shows that setText clears a filled control.
    host->meli->setText(QStringLiteral("111-111111-1"));
    host->meli->setText(given);
    QCOMPARE(host->meli->Text(), read);
    QVERIFY(host->meli->setProperty("Text", given));
    QCOMPARE(host->meli->property("Text").toString(), read);
    // After an empty setText the boxes are truly empty, unlike the blanks a new instance holds.
    if (given.isEmpty())
        for (int i = 0; i < 3; ++i)
            QVERIFY(host->meli->TxT(i)->text().isEmpty());
}

void tst_EntryControls::meli_typing()
{
    Z_Meli *m = host->meli;
    QCOMPARE(m->Text(), QString()); // a new instance reads empty
    QCOMPARE(m->property("Text").toString(), QString());
    // though its boxes hold blanks
    QCOMPARE((QStringList{m->TxT(0)->text(), m->TxT(1)->text(), m->TxT(2)->text()}),
             (QStringList{QStringLiteral("   "), QStringLiteral("      "), QStringLiteral(" ")}));
    m->setFocus();
    QCOMPARE(QApplication::focusWidget(), m->TxT(0));
    // The first box takes three digits and passes the caret on after the third. The middle box
    // passes it on after six. The last box keeps it after one.
    Type(QStringLiteral("12"));
    QCOMPARE(QApplication::focusWidget(), m->TxT(0));
    Type(QStringLiteral("3"));
    QCOMPARE(QApplication::focusWidget(), m->TxT(1));
    Type(QStringLiteral("456789"));
    QCOMPARE(QApplication::focusWidget(), m->TxT(2));
    Type(QStringLiteral("0"));
    QCOMPARE(QApplication::focusWidget(), m->TxT(2));
    Type(QStringLiteral("7")); // the last box is full
    QCOMPARE(m->Text(), QStringLiteral("123-456789-0"));
    // Entering a box selects it whole: typing replaces it.
    Into(m->TxT(1));
    // Persian digits typed into the selected middle box replace all six digits.
    Type(QStringLiteral("۱۱۱۱۱۱"));
    QCOMPARE(m->Text(), QStringLiteral("123-111111-0"));
}

void tst_EntryControls::meli_enter()
{
    Z_Meli *m = host->meli;
    QSignalSpy lost(m, &Z_Meli::KeyLost);
    Into(m->TxT(0));
    Key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), m->TxT(1));
    Key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), m->TxT(2));
    QCOMPARE(lost.count(), 0);
    Key(Qt::Key_Return);
    QCOMPARE(lost.count(), 1);
    QCOMPARE(QApplication::focusWidget(), m->TxT(2));
}

void tst_EntryControls::meli_letters()
{
    Z_Meli *m = host->meli;
    m->setText(QStringLiteral("123-456789-0"));
    QList<int> *codes = Record_KeyPress(m);
    Into(m->TxT(1));
    // "x", "-" and Esc each reach KeyPress as 0. The code stays, and the dialog does not close.
    Type(QStringLiteral("x-"));
    Key(Qt::Key_Escape);
    QCOMPARE(*codes, (QList<int>{0, 0, 0}));
    QCOMPARE(m->Text(), QStringLiteral("123-456789-0"));
    QVERIFY(host->isVisible());
    // "12-345" is refused whole, even into the selected middle box.
    Paste(QStringLiteral("12-345"));
    QCOMPARE(m->Text(), QStringLiteral("123-456789-0"));
}

void tst_EntryControls::meli_middleOnly()
{
    Z_Meli *m = host->meli;
    Into(m->TxT(1));
    Type(QStringLiteral("123456"));
    // When only the middle box is filled, Text keeps the blanks of the other two. Only an
    // all-blank control reads as empty.
    QCOMPARE(m->Text(), QStringLiteral("   -123456- "));
}

void tst_EntryControls::meli_enabled()
{
    Z_Meli *m = host->meli;
    // Disabling covers all three boxes and both labels; re-enabling brings them back.
    m->Set_Enabled(false);
    QVERIFY(!m->Enabled());
    for (int i = 0; i < 3; ++i)
        QVERIFY(!m->TxT(i)->isEnabled());
    for (int i = 0; i < 2; ++i)
        QVERIFY(!m->Label1(i)->isEnabled());
    m->Set_Enabled(true);
    QVERIFY(m->Enabled() && m->Label1(1)->isEnabled());
}

// --- amount ----------------------------------------------------------------------

void tst_EntryControls::price_multiply()
{
    Z_Price *p = host->price;
    p->setFocus();
    // While the box has the focus, Text has no separators.
    Type(QStringLiteral("25"));
    QCOMPARE(p->Price(), 25.0);
    // "+" appends three zeros (25 becomes 25000), and "-" appends two (25000 becomes 2500000).
    Type(QStringLiteral("+"));
    QCOMPARE(p->Text(), QStringLiteral("25000"));
    Type(QStringLiteral("-"));
    QCOMPARE(p->Text(), QStringLiteral("2500000"));
    QCOMPARE(p->Price(), 2500000.0);
    // Horof gives the current amount in words.
    QCOMPARE(p->Horof(), QStringLiteral("دو ميليون و پانصد هزار"));
    Type(QStringLiteral("5")); // typing goes on at the end
    QCOMPARE(p->Text(), QStringLiteral("25000005"));
    host->other->setFocus();
    // Leaving the box puts a comma every three digits, counted from the right.
    QCOMPARE(p->Text(), QStringLiteral("25,000,005"));
}

void tst_EntryControls::price_plusOnEmpty()
{
    Z_Price *p = host->price;
    p->setFocus();
    Type(QStringLiteral("+"));
    // "+" on an empty box gives "000", which is worth 0. A zero amount shows empty once the box is
    // left, as Set_Price(0) does in price_set.
    QCOMPARE(p->Text(), QStringLiteral("000"));
    QCOMPARE(p->Price(), 0.0);
    host->other->setFocus();
    QCOMPARE(p->Text(), QString());
}

void tst_EntryControls::price_leaveAndEnter()
{
    Z_Price *p = host->price;
    p->setFocus();
    Type(QStringLiteral("1234567"));
    host->other->setFocus();
    QCOMPARE(p->Text(), QStringLiteral("1,234,567"));
    QCOMPARE(p->Price(), 1234567.0);
    p->setFocus();
    // Entering again removes the separators and selects the whole amount. The background changes
    // while the box has the focus and is white again once it is left.
    QCOMPARE(p->Text(), QStringLiteral("1234567"));
    QCOMPARE(p->TxT()->selectedText(), QStringLiteral("1234567"));
    QCOMPARE(p->TxT()->palette().color(QPalette::Base), QColor(245, 254, 211));
    host->other->setFocus();
    QCOMPARE(p->TxT()->palette().color(QPalette::Base), QColor(Qt::white));
}

void tst_EntryControls::price_twelveDigits()
{
    Z_Price *p = host->price;
    p->setFocus();
    Type(QStringLiteral("1234567890123")); // the thirteenth digit is refused
    QCOMPARE(p->Text(), QStringLiteral("123456789012"));
    host->other->setFocus();
    // Twelve digits and three commas give the 15 characters checked below.
    QCOMPARE(p->Text(), QStringLiteral("123,456,789,012"));
    QCOMPARE(p->Text().size(), 15);
    QCOMPARE(p->Price(), 123456789012.0);

    // "+" and "-" never cut a grown amount back: a key that would pass
    // twelve digits is refused whole.
    p->setFocus();
    // Selecting everything makes the typed digits replace the old amount.
    p->TxT()->selectAll();
    Type(QStringLiteral("1234567890"));
    // Ten digits plus three zeros would make 13, so "+" is refused. "-" adds two zeros for exactly
    // 12; a second "-" would make 14 and is refused.
    Type(QStringLiteral("+"));
    QCOMPARE(p->Text(), QStringLiteral("1234567890"));
    Type(QStringLiteral("-"));
    QCOMPARE(p->Text(), QStringLiteral("123456789000"));
    Type(QStringLiteral("-"));
    QCOMPARE(p->Text(), QStringLiteral("123456789000"));
}

void tst_EntryControls::price_enter_data()
{
    QTest::addColumn<bool>("mandatory");
    QTest::addColumn<double>("price");
    QTest::addColumn<int>("lost");
    // With Set_IS_Empty(true), Enter raises KeyLost only for an amount above zero. Without it,
    // Enter always raises KeyLost, even for a negative amount.
    QTest::newRow("mandatory, empty") << true << 0.0 << 0;
    QTest::newRow("mandatory, negative") << true << -500.0 << 0;
    QTest::newRow("mandatory, an amount") << true << 5.0 << 1;
    QTest::newRow("optional, empty") << false << 0.0 << 1;
    QTest::newRow("optional, negative") << false << -500.0 << 1;
}

void tst_EntryControls::price_enter()
{
    QFETCH(bool, mandatory);
    QFETCH(double, price);
    QFETCH(int, lost);
    Z_Price *p = host->price;
    p->Set_IS_Empty(mandatory);
    p->Set_Price(price);
    QSignalSpy spy(p, &Z_Price::KeyLost);
    p->setFocus();
    Key(Qt::Key_Return);
    QCOMPARE(spy.count(), lost);
    // The focus stays in the box whether or not KeyLost was raised, and Enter never reaches the
    // dialog.
    QCOMPARE(QApplication::focusWidget(), p->TxT());
    QVERIFY(host->isVisible());
}

void tst_EntryControls::price_set_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("words");
    QTest::newRow("amount") << 1500000.0 << "1,500,000" << 1500000.0 << QStringLiteral("يك ميليون و پانصد هزار");
    // A set fraction is rounded (1234.6 gives 1235). Zero shows empty, yet Horof still gives a
    // word. A negative keeps its minus sign, while its words are those of 500.
    QTest::newRow("fraction rounds") << 1234.6 << "1,235" << 1235.0 << NumberWords(QStringLiteral("1235"));
    QTest::newRow("zero") << 0.0 << "" << 0.0 << QStringLiteral("صفر");
    QTest::newRow("negative") << -500.0 << "-500" << -500.0 << QStringLiteral("پانصد");
    QTest::newRow("ten digits") << 1234567890.0 << "1,234,567,890" << 1234567890.0 << NumberWords(QStringLiteral("1234567890"));
    // A set amount of thirteen digits is kept whole, though typing stops at twelve.
    QTest::newRow("thirteen digits stay whole") << 1234567890123.0 << "1,234,567,890,123" << 1234567890123.0
                                                << NumberWords(QStringLiteral("1234567890123"));
}

void tst_EntryControls::price_set()
{
    QFETCH(double, value);
    QFETCH(QString, shown);
    QFETCH(double, price);
    QFETCH(QString, words);
    Z_Price *p = host->price; // never had the focus
    p->Set_Price(value);
    QCOMPARE(p->Text(), shown);
    QCOMPARE(p->Price(), price);
    QCOMPARE(p->Horof(), words);
    // Through the focus and back the amount stays.
    p->setFocus();
    // Passing the focus through the box and out again must not change the amount.
    host->other->setFocus();
    QCOMPARE(p->Text(), shown);
    QCOMPARE(p->Price(), price);
}

void tst_EntryControls::price_setRaisesChange()
{
    Z_Price *p = host->price;
    QList<double> seen;
    QObject scope;
    connect(p, &Z_Price::Change, &scope, [&] { seen << p->Price(); });
    // Set_Price raises Change twice here, and both times Price already reads the new amount.
    // Clearing with setText raises it once, with 0.
    p->Set_Price(1500000);
    QCOMPARE(seen, (QList<double>{1500000, 1500000}));
    seen.clear();
    p->setText(QString()); // the form framework's clearing
    QCOMPARE(seen, QList<double>{0});
    QCOMPARE(p->Text(), QString());
}

void tst_EntryControls::price_esc_data()
{
    QTest::addColumn<bool>("exitOn");
    QTest::addColumn<bool>("cancelOn");
    QTest::addColumn<int>("exits");
    QTest::addColumn<int>("cancels");
    // Esc takes the exit button while it is enabled, otherwise the cancel button, otherwise
    // nothing. In every row the amount stays and the dialog stays open.
    QTest::newRow("exit enabled") << true << true << 1 << 0;
    QTest::newRow("only cancel") << false << true << 0 << 1;
    QTest::newRow("neither") << false << false << 0 << 0;
}

void tst_EntryControls::price_esc()
{
    QFETCH(bool, exitOn);
    QFETCH(bool, cancelOn);
    QFETCH(int, exits);
    QFETCH(int, cancels);
    host->cmdExit->setEnabled(exitOn);
    host->cmdCancel->setEnabled(cancelOn);
    // 700 is below a thousand, so it shows without a separator.
    host->price->Set_Price(700);
    host->price->setFocus();
    Key(Qt::Key_Escape);
    QCOMPARE(host->exits, exits);
    QCOMPARE(host->cancels, cancels);
    QVERIFY(host->isVisible());
    QCOMPARE(host->price->Text(), QStringLiteral("700"));
}

void tst_EntryControls::price_refusedKeys()
{
    Z_Price *p = host->price;
    QList<int> *codes = Record_KeyPress(p);
    p->setFocus();
    // Unlike in the date entry, refused keys reach KeyPress with their own codes. Only the digits
    // enter the box.
    Type(QStringLiteral("12a.,"));
    QCOMPARE(*codes, (QList<int>{'1', '2', 'a', '.', ','}));
    QCOMPARE(p->Text(), QStringLiteral("12"));
    QCOMPARE(p->Price(), 12.0);
}

void tst_EntryControls::price_otherDigits()
{
    Z_Price *p = host->price;
    QList<int> *codes = Record_KeyPress(p);
    p->setFocus();
    // A Persian two and an Arabic-Indic five reach KeyPress as the Latin digit codes, and they are
    // stored as Latin digits.
    Type(QStringLiteral("۲٥"));
    QCOMPARE(*codes, (QList<int>{'2', '5'}));
    QCOMPARE(p->Text(), QStringLiteral("25"));
    QCOMPARE(p->Price(), 25.0);
}

void tst_EntryControls::price_paste()
{
    Z_Price *p = host->price;
    p->setFocus();
    Type(QStringLiteral("7"));
    p->TxT()->selectAll();
    // Letters, a decimal point and thirteen digits are each refused whole, and the selected 7
    // stays.
    for (const QString &bad : {QStringLiteral("abc"), QStringLiteral("12.5"), QStringLiteral("1234567890123")}) {
        Paste(bad);
        QCOMPARE(p->Text(), QStringLiteral("7"));
        QCOMPARE(p->Price(), 7.0);
    }
    // Persian digits paste as 123. A pasted amount with the "," separator is taken as 1500.
    Paste(QStringLiteral("۱۲۳"));
    QCOMPARE(p->Text(), QStringLiteral("123"));
    QCOMPARE(p->Price(), 123.0);
    p->TxT()->selectAll();
    Paste(QStringLiteral("1,500"));
    QCOMPARE(p->Price(), 1500.0);
}

void tst_EntryControls::price_byName()
{
    Z_Price fresh;
    QVERIFY(!fresh.Enabled()); // a new instance starts disabled
    QCOMPARE(fresh.Price(), 0.0);
    QVERIFY(fresh.IS_Empty());
    // SP_CHR is the separator the amount is shown with, "," by default.
    QCOMPARE(fresh.SP_CHR(), QStringLiteral(","));

    Z_Price *p = host->price;
    // Writing Price by name formats Text and Horof as Set_Price does. Writing an empty Text by
    // name gives a Price of 0.
    QVERIFY(p->setProperty("Price", 2500.0));
    QCOMPARE(p->property("Text").toString(), QStringLiteral("2,500"));
    QCOMPARE(p->property("Horof").toString(), QStringLiteral("دو هزار و پانصد"));
    QVERIFY(p->setProperty("Text", QString()));
    QCOMPARE(p->property("Price").toDouble(), 0.0);
    QVERIFY(p->setProperty("Enabled", false));
    QVERIFY(!p->TxT()->isEnabled());
    // Colours are the forms' numbers: red in the low byte.
    QVERIFY(p->setProperty("BackColor", qlonglong(255)));
    // 255 has only its low byte set, so it gives red (255, 0, 0). 0xFF0000 has only its third byte
    // set, so all three date boxes take blue (0, 0, 255). The property reads the number back
    // unchanged.
    QCOMPARE(p->TxT()->palette().color(QPalette::Base), QColor(255, 0, 0));
    QVERIFY(host->date->setProperty("ForeColor", qlonglong(0xFF0000)));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(host->date->TxT(i)->palette().color(QPalette::Text), QColor(0, 0, 255));
    QCOMPARE(host->date->property("ForeColor").toLongLong(), 0xFF0000);
}

// The demonstration window: the three controls handing the focus on, and
// Esc in the amount closing it through its exit button.
void tst_EntryControls::demo()
{
    // A QPointer becomes null when the window is deleted, which lets the test see the window close
    // and go away.
    QPointer<QWidget> w = Create_Controls_Demo();
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto *d = w->findChild<Z_Date *>(QStringLiteral("Z_Date"));
    auto *m = w->findChild<Z_Meli *>(QStringLiteral("Z_Meli"));
    auto *p = w->findChild<Z_Price *>(QStringLiteral("Z_Price"));
    QVERIFY(d && m && p);
    d->setFocus();
    // "91" replaces the selected end of the year, and "05" and "09" fill the month and day. The
    // final \r goes as Return in the day box, after which the focus must be in the national-code
    // entry.
    Type(QStringLiteral("910509\r")); // the full boxes pass the caret on
    QCOMPARE(d->Text(), QStringLiteral("1391/05/09"));
    QCOMPARE(QApplication::focusWidget(), m->TxT(0));
    // Ten digits fill the boxes 3, 6 and 1. Return in the last box then moves the focus to the
    // amount box.
    Type(QStringLiteral("0012345678"));
    Key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), p->TxT());
    Type(QStringLiteral("25+"));
    auto *words = w->findChild<QLabel *>(QStringLiteral("lblHorof"));
    QVERIFY(words);
    // "25+" makes 25000, and the demo's lblHorof label shows it in words.
    QCOMPARE(words->text(), QStringLiteral("بيست و پنج هزار"));
    Key(Qt::Key_Escape);
    // Polls until the exit button, pressed through Esc, has closed and deleted the window.
    QTRY_VERIFY(w.isNull());
}

// Creates the application object the windows need and runs every private slot. init and cleanup
// wrap each test.
QTEST_MAIN(tst_EntryControls)
#include "tst_entrycontrols.moc"
