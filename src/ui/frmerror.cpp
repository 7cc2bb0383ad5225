/*
 * Builds and shows the central error window from three globals: Err_Title_Text as the heading,
 * Err_Advice_Text as an optional wrapped sentence and Err_Detail_Text in a hidden read-only box.
 * The window has a fixed width and a fixed height, and the height changes only when the details
 * box is toggled. Any advice height is worked out once in the constructor and added to both the
 * collapsed and the expanded height.
 */
#include "ui/frmerror.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "ui/modal.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

void Show_frmError()
{
    // Without an application object there is nothing to show, and the error is dropped silently.
    if (!qApp)
        return;
    frmError w;
    Show_Modal(&w);
}

frmError::frmError(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmError"));
    setLayoutDirection(Qt::RightToLeft);
    // These flags give only a title and a close button, and no resizing grip, which matches the
    // fixed sizes set below.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(App_Title());
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *pic = new QLabel(this);
    pic->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48));
    lblTitle = new QLabel(Err_Title_Text, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont f = lblTitle->font();
    f.setBold(true);
    lblTitle->setFont(f);
    top->addWidget(pic);
    top->addWidget(lblTitle, 1);
    v->addLayout(top);
    // The heading and the details carry the error's number and the driver's
    // own words; the sentence under the heading says, in Persian, what to do.
    lblAdvice = new QLabel(Err_Advice_Text, this);
    lblAdvice->setObjectName(QStringLiteral("lblAdvice"));
    lblAdvice->setWordWrap(true);
    lblAdvice->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    // When the advice is empty the label is hidden, and adviceHeight_ stays 0, so neither height
    // grows.
    lblAdvice->setVisible(!Err_Advice_Text.isEmpty());
    v->addWidget(lblAdvice);
    auto *buttons = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("تائيد"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdExit = new QPushButton(QStringLiteral("خروج"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdMore = new QPushButton(QStringLiteral(">>"), this);
    cmdMore->setObjectName(QStringLiteral("cmdMore"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdExit);
    buttons->addStretch();
    buttons->addWidget(cmdMore);
    v->addLayout(buttons);
    txtMore = new QPlainTextEdit(this);
    txtMore->setObjectName(QStringLiteral("txtMore"));
    txtMore->setReadOnly(true);
    txtMore->setPlainText(Err_Detail_Text);
    // The details stay left to right inside the right-to-left window.
    txtMore->setLayoutDirection(Qt::LeftToRight);
    txtMore->hide();
    v->addWidget(txtMore);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmError::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmError::cmdExit_Click);
    connect(cmdMore, &QPushButton::clicked, this, &frmError::cmdMore_Click);
    setFixedWidth(420);
    // The advice adds its lines to both heights of the window.
    if (!Err_Advice_Text.isEmpty())
        adviceHeight_ = lblAdvice->heightForWidth(420 - 24) + v->spacing();
    // Collapsed height is 2850/15 = 190 px; with two advice lines of 18 px and a spacing of 6, it
    // becomes 190 + 42 = 232.
    setFixedHeight(2850 / 15 + adviceHeight_);
    if (Hooks::ApplyLook)
        Hooks::ApplyLook(this, sknForm);
}

void frmError::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Focus is set on show, not in the constructor, so Enter confirms even when the window opens
    // over another focused widget.
    cmdOK->setFocus();
}

void frmError::cmdOK_Click() { accept(); }
void frmError::cmdExit_Click() { reject(); }
void frmError::cmdMore_Click()
{
    // The button's own caption holds the state: ">>" means collapsed. Expanding gives 4550/15 =
    // 303 px plus the advice height.
    if (cmdMore->text() == QLatin1String(">>")) {
        cmdMore->setText(QStringLiteral("<<"));
        txtMore->show();
        setFixedHeight(4550 / 15 + adviceHeight_);
    } else {
        cmdMore->setText(QStringLiteral(">>"));
        txtMore->hide();
        setFixedHeight(2850 / 15 + adviceHeight_);
    }
}
