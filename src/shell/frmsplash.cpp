/*
 * Builds a frameless splash dialog whose picture fades in while the progress bar fills, and then
 * shows the login panel for a user code and a password. The constructor lays out the widgets,
 * tests whether the window can be translucent and starts Timer1. Each tick of Timer1_Timer
 * advances the bar and the opacity, and the last tick reveals and enables the panel.
 * cmdSelect_Click passes filled boxes to L_Data, which looks up and logs in the user and accepts
 * the dialog on success. Closing the window any other way goes through reject, which ends the
 * program unless a login already happened.
 */
#include "shell/frmsplash.h"
#include "core/edition.h"
#include "ui/formnames.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/session.h"
#include "core/version.h"
#include "ui/keys.h"
#include "ui/look.h"
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <cmath>

namespace {
// Twips of the original layout in pixels (15 twips a pixel).
int px(int twips) { return twips / 15; }

// Uses Media/Splash.jpg when it exists and loads. Otherwise it paints a vertical gradient of the
// given size, with the program title centred in a band near the top, so the window never shows an
// empty picture.
QPixmap splashPicture(const QSize &size)
{
    const QString file = Program_Path(QStringLiteral("Media/Splash.jpg"));
    if (QFile::exists(file)) {
        QPixmap p(file);
        if (!p.isNull())
            return p;
    }
    QPixmap p(size);
    QPainter g(&p);
    QLinearGradient grad(0, 0, 0, size.height());
    grad.setColorAt(0, QColor(24, 92, 120));
    grad.setColorAt(1, QColor(210, 232, 236));
    g.fillRect(p.rect(), grad);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setPointSize(20);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRect(0, 20, size.width(), 80), Qt::AlignCenter, Program_Title);
    return p;
}

} // namespace

frmSplash::frmSplash(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("frmSplash"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(Program_Title);
    // At 15 twips a pixel, with integer division, the window is 552 by 367 pixels.
    setFixedSize(px(8280), px(5505));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    // The picture is drawn for the fixed size; resizeEvent stretches the label over the whole
    // window and keeps it below the other widgets.
    Image1->setPixmap(splashPicture(size()));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    // The bar sits 20 pixels in from each side, and its top is 28 pixels above the bottom edge,
    // since 420 twips is 28 pixels.
    ProgressBar1->setGeometry(px(300), height() - px(420), width() - px(600), px(240));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setAutoFillBackground(true);
    Frame1->setGeometry(px(2040), px(1800), px(4200), px(2100));
    // The panel stays hidden and disabled until the last timer tick, so no login can be typed
    // while the splash is still fading in.
    Frame1->setVisible(false);
    Frame1->setEnabled(false);

    auto *lblCode = new QLabel(QStringLiteral(":كد كاربر"), Frame1);
    auto *lblPass = new QLabel(QStringLiteral(":كلمه عبور"), Frame1);
    txtCode = Set_Array(new QLineEdit(Frame1), QStringLiteral("TxT"), 0);
    txtPass = Set_Array(new QLineEdit(Frame1), QStringLiteral("TxT"), 1);
    txtCode->setMaxLength(15);
    // The user editor accepts passwords of up to 50 characters; so does the login.
    txtPass->setMaxLength(User_Password_Max);
    txtPass->setEchoMode(QLineEdit::Password);
    txtCode->setAlignment(Qt::AlignCenter);
    txtPass->setAlignment(Qt::AlignCenter);
    cmdSelect = new QPushButton(QStringLiteral("تائيد"), Frame1);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdExit = new QPushButton(QStringLiteral("خروج"), Frame1);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Enter presses a button that has the focus; in the two boxes Enter is
    // taken by the box's own key handling first.
    cmdSelect->setAutoDefault(true);
    cmdExit->setAutoDefault(true);
    // Right to left: the labels stand at the right edge, the fields to their left.
    const int fw = Frame1->width();
    // The panel is 280 pixels wide, so the label's left edge lands at 280 − 93 = 187 and the box's
    // left edge at 280 − 226 = 54.
    lblCode->setGeometry(fw - px(1400), px(240), px(1200), px(330));
    txtCode->setGeometry(fw - px(3400), px(240), px(1900), px(330));
    lblPass->setGeometry(fw - px(1400), px(720), px(1200), px(330));
    txtPass->setGeometry(fw - px(3400), px(720), px(1900), px(330));
    cmdSelect->setGeometry(fw - px(2400), px(1380), px(1000), px(420));
    cmdExit->setGeometry(fw - px(3500), px(1380), px(1000), px(420));

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblCompany = new QLabel(this);
    lblCompany->setObjectName(QStringLiteral("lblCompany"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setCursor(Qt::PointingHandCursor);
    lblVersion->setGeometry(px(300), px(4500), px(3000), px(300));
    lblCompany->setGeometry(px(4000), px(1200), width() - px(4300), px(400));
    Label3->setGeometry(width() - px(3300), px(4500), px(3000), px(300));
    for (QLabel *l : {lblVersion, lblCompany, Label3})
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The original timer ran at the platform's tick of about 16 ms; the fade
    // keeps that pace.
    Timer1->setInterval(16);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
    connect(cmdSelect, &QPushButton::clicked, this, &frmSplash::cmdSelect_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmSplash::cmdExit_Click);
    for (QObject *o : {static_cast<QObject *>(txtCode), static_cast<QObject *>(txtPass),
                       static_cast<QObject *>(Label3)})
        o->installEventFilter(this);
    // Ctrl keys and F12 go to the hot-key routine; Esc closes the window,
    // also while the login panel is still hidden.
    Form_Keys_Install(this);

    // Load
    lblVersion->setText(QStringLiteral("Version %1.%2.%3").arg(Program_Major).arg(Program_Minor).arg(Program_Revision));
    Step = 2;
    Label3->setText(Web_Address);
    // Setting opacity 1 both starts the fade from almost invisible and tests whether translucency
    // works. Form_Alpha is used when it is set, and Mdl_Form_Alpha otherwise.
    Is_Alpha = (Form_Alpha ? Form_Alpha : Mdl_Form_Alpha)(this, 1);
    if (!Is_Alpha)
        Step = 25;
    lblCompany->setText(Company_Name);
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    Timer1->start();
}

void frmSplash::setOpacity(int alpha)
{
    (Form_Alpha ? Form_Alpha : Mdl_Form_Alpha)(this, alpha);
}

void frmSplash::Timer1_Timer()
{
    // The last step is the tick that finds the bar at 100 − Step. With Step 2 that value is 98,
    // reached after 49 ticks; with Step 25 it is 75, reached after 3. Earlier ticks add Step and
    // set the opacity to the bar's value times 2.5, so a bar at 98 gives 245.
    const int value = ProgressBar1->value();
    if (value != 100 - Step) {
        if (value + Step <= 100)
            ProgressBar1->setValue(value + Step);
        if (Is_Alpha)
            setOpacity(int(std::lround(ProgressBar1->value() * 2.5)));
        return;
    }
    // The last tick jumps to 100 and full opacity 255, shows the login panel and stops the timer,
    // so this branch runs once.
    ProgressBar1->setValue(100);
    setOpacity(255);
    Frame1->setEnabled(true);
    Frame1->setVisible(true);
    Timer1->stop();
    txtCode->setFocus();
}

void frmSplash::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    if (Image1)
        Image1->setGeometry(0, 0, width(), height());
    Image1->lower();
}

void frmSplash::L_Data()
{
    // The typed code is turned into a number before the lookup. Code_U_Active takes it only when
    // its whole-number text converts, and it is set even when the lookup then fails.
    const double code = Code_Value(txtCode->text());
    ID_U_Active = Mdl_User_Find(code, txtPass->text());
    txtCode->setFocus();
    long whole = 0;
    if (Code_Whole(QString::number(code, 'f', 0), &whole))
        Code_U_Active = whole;
    // A zero or negative id leaves the panel open for another try.
    if (ID_U_Active <= 0) {
        ID_U_Active = 0;
        return;
    }
    if (!Mdl_User_Login(ID_U_Active)) {
        // When the login fails while the program is already ending, ID_U_Active keeps the value
        // the lookup gave it.
        if (!Program_Ending)
            ID_U_Active = 0;
        return;
    }
    // Accepting closes the dialog with the Accepted result and does not pass through reject, so
    // the program goes on.
    accept();
}

void frmSplash::cmdSelect_Click()
{
    // Both boxes must hold text; otherwise the click does nothing.
    if (txtCode->text().isEmpty() || txtPass->text().isEmpty())
        return;
    L_Data();
}

void frmSplash::cmdExit_Click()
{
    Mdl_End_Program(0);
    // The base reject is called directly, so the override does not run Mdl_End_Program a second
    // time.
    QDialog::reject();
}

void frmSplash::reject()
{
    // Closing the window without a login ends the program.
    if (!IS_Login && !Program_Ending)
        Mdl_End_Program(0);
    QDialog::reject();
}

bool frmSplash::eventFilter(QObject *o, QEvent *e)
{
    // A mouse release on the web address opens it with the desktop's handler, reading the text the
    // way a typed address is read. The event still goes on to the label.
    if (o == Label3) {
        if (e->type() == QEvent::MouseButtonRelease && !Label3->text().isEmpty())
            QDesktopServices::openUrl(QUrl::fromUserInput(Label3->text()));
        return false;
    }
    auto *box = qobject_cast<QLineEdit *>(o);
    if (!box)
        return false;
    if (e->type() == QEvent::FocusIn) {
        // Selecting is put off to the event loop, so it happens after the box has finished taking
        // the focus.
        QTimer::singleShot(0, box, [box] { TxT_Select(box, false); });
    } else if (e->type() == QEvent::FocusOut) {
        TxT_UnSelect(box);
    } else if (e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        // Plain Enter in a filled box moves on, from the code to the password and from the
        // password to the confirm button. Enter in an empty box stays put. Either way the key is
        // swallowed here, so the box never sees it.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            if (!box->text().isEmpty())
                (box == txtCode ? static_cast<QWidget *>(txtPass) : cmdSelect)->setFocus();
            return true;
        }
    }
    return false;
}
