#include "ui/frmmsgbox.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "ui/bidi.h"
#include "ui/modal.h"
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

// Twips to pixels at 15 twips a pixel.
static int tw(int twips) { return twips / 15; }

void Mdl_Sound(long number)
{
    const char *files[] = {"Media/Ding.Wav", "Media/Error.Wav", "Media/Critical.Wav"};
    if (number < 0 || number > 2)
        return;
    // No sound library is linked: a missing or present file alike gives the
    // platform's default sound.
    Q_UNUSED(files);
    if (qApp && QGuiApplication::platformName() != QLatin1String("offscreen"))
        QApplication::beep();
}

long Show_frmMsgBox()
{
    if (!qApp)
        return 2;
    frmMsgBox box(QApplication::activeWindow());
    Show_Modal(&box);
    return MsgBox_Result;
}

frmMsgBox::frmMsgBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMsgBox"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(MsgBox_Title);
    const int W = tw(5850), H = tw(2190);
    setFixedSize(W, H);
    // Positions count from the window's left edge, so that read from the
    // right the buttons come confirm, no, cancel.
    auto place = [](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(tw(left), tw(top), tw(width), tw(height));
    };
    lblPrompt = new QLabel(this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setWordWrap(true);
    // Against the right edge (an absolute right: a right-to-left form
    // would otherwise turn it into a left), paths and codes as typed.
    lblPrompt->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
    // Every line whole, whatever ends it: a wrapping right-to-left label
    // mis-lays a line that ends in CR, so CR LF and a lone CR become LF.
    QString prompt = MsgBox_Prompt;
    prompt.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lblPrompt->setText(Isolate_LTR_Runs(prompt));
    place(lblPrompt, 1200, 360, 4410, 435);
    const int needed = lblPrompt->heightForWidth(lblPrompt->width());
    if (needed > lblPrompt->height())
        lblPrompt->resize(lblPrompt->width(), needed);

    auto pic = [&](QStyle::StandardPixmap sp, const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setPixmap(style()->standardIcon(sp).pixmap(tw(975) - 8));
        l->setAlignment(Qt::AlignCenter);
        place(l, 165, 190, 975, 975);
        l->hide();
        return l;
    };
    picInfo = pic(QStyle::SP_MessageBoxInformation, "picInfo");
    picError = pic(QStyle::SP_MessageBoxWarning, "picError");
    picCritical = pic(QStyle::SP_MessageBoxCritical, "picCritical");

    frameButtons = new QFrame(this);
    frameButtons->setObjectName(QStringLiteral("FrameMNU"));
    place(frameButtons, 158, 1080, 5535, 975);
    auto btn = [&](const QString &cap, const char *name, int left) {
        auto *b = new QPushButton(cap, frameButtons);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(tw(left), tw(360), tw(1335), tw(495));
        b->setAutoDefault(true);
        return b;
    };
    cmdSelect = btn(QStringLiteral("تائيد"), "cmdSelect", 4080);
    cmdNO = btn(QStringLiteral("خير"), "cmdNO", 2160);
    cmdExit = btn(QStringLiteral("انصراف"), "cmdExit", 120);
    connect(cmdSelect, &QPushButton::clicked, this, &frmMsgBox::cmdSelect_Click);
    connect(cmdNO, &QPushButton::clicked, this, &frmMsgBox::cmdNO_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmMsgBox::cmdExit_Click);

    // Growth: a tall prompt makes the window taller and moves the buttons down.
    const int frameH = tw(975);
    if (lblPrompt->height() > H - frameH - tw(500)) {
        const int newH = frameH + lblPrompt->height() + lblPrompt->y() + tw(750);
        const int gained = newH - H;
        setFixedSize(W, newH);
        frameButtons->move(frameButtons->x(), frameButtons->y() + gained + tw(120));
        if (frameButtons->geometry().bottom() > newH)
            setFixedSize(W, frameButtons->geometry().bottom() + 4);
    }
    for (QLabel *p : {picInfo, picError, picCritical})
        p->move(p->x(), lblPrompt->y() + (lblPrompt->height() - p->height()) / 2);

    switch (MsgBox_Type) {
    case 0: case 3: picInfo->show(); Mdl_Sound(0); break;
    case 1: case 2: picError->show(); Mdl_Sound(1); break;
    case 4: case 5: picCritical->show(); Mdl_Sound(2); break;
    default: break;
    }
    cmdNO->setVisible(MsgBox_Type == 2 || MsgBox_Type == 3 || MsgBox_Type == 5 ||
                      MsgBox_Type < 0 || MsgBox_Type > 5);
    if (Hooks::ApplyLook)
        Hooks::ApplyLook(this, sknForm);
}

void frmMsgBox::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    const bool question = MsgBox_Type == 2 || MsgBox_Type == 3 || MsgBox_Type == 5;
    QPushButton *focus = question ? cmdNO : cmdSelect;
    if (MsgBox_Type >= 0 && MsgBox_Type <= 5) {
        focus->setDefault(true);
        focus->setFocus();
    }
}

void frmMsgBox::cmdSelect_Click() { MsgBox_Result = 6; done(6); }
void frmMsgBox::cmdNO_Click() { MsgBox_Result = 7; done(7); }
void frmMsgBox::cmdExit_Click() { MsgBox_Result = 2; done(2); }
void frmMsgBox::reject() { MsgBox_Result = 2; QDialog::done(2); }
