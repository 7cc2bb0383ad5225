#include "core/errors.h"
#include "core/activity.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/msgbox.h"
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTime>
#include <QVBoxLayout>

static QString logFolder()
{
    return Path_Error.isEmpty() ? Program_Path(QStringLiteral("Error")) : Path_Error;
}

static QString captionOf(QWidget *w)
{
    return w ? w->windowTitle() : QString();
}

QString Mdl_Log_Line(long number, const QString &description, const QString &routine, const QString &caption)
{
    QString num = number < 0 ? QString::number(number) + QLatin1Char(' ')
                             : QLatin1Char(' ') + QString::number(number) + QLatin1Char(' ');
    return num + Date_Today + QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat)
           + description + routine + caption;
}

static void appendLine(const QString &file, const QString &line)
{
    QDir().mkpath(logFolder());
    QFile f(QDir(logFolder()).filePath(file));
    if (!f.open(QIODevice::Append))
        return;
    f.write(line.toUtf8());
    f.write("\r\n");
}

void Mdl_Log(QWidget *, long number, const QString &description, const QString &routine)
{
    appendLine(QStringLiteral("Log.log"), Mdl_Log_Line(number, description, routine, QString()));
}

void Mdl_Error_Log(QWidget *owner, long number, const QString &description, const QString &routine)
{
    QDir().mkpath(logFolder());
    Mdl_Send_Server(2, QString::number(number) + QStringLiteral(" {") + routine + QStringLiteral("}: ") + description);
    appendLine(QStringLiteral("Error.log"), Mdl_Log_Line(number, description, routine, captionOf(owner)));
}

void Mdl_Error_Show(long number, const QString &description, const QString &routine)
{
    Err_Title_Text = QStringLiteral("خطاي شماره ") + QString::number(number);
    Err_Detail_Text = QStringLiteral("Date : (") + Date_Today + QStringLiteral(")")
                      + QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)
                      + QStringLiteral("\r\nErrorNumber : ") + QString::number(number)
                      + QStringLiteral("\r\nDescription : ") + description
                      + QStringLiteral("\r\nErrSender : ") + routine;
    if (!qApp)
        return;
    frmError w;
    Show_Modal(&w);
}

void Mdl_Error(QWidget *owner, long number, const QString &description, const QString &routine)
{
    const QString caption = captionOf(owner);
    Err_Number = number;
    Err_Description = description;
    Mdl_Log(owner, number, description, routine);

    auto unexpectedA = [&] {
        Mdl_Error_Show(number, description, routine);
        Mdl_Error_Log(owner, number, description, routine);
    };
    if (number == ERR_DB_ERRORSOCCURRED) {
        if (description.left(35) == QLatin1String("The changes you requested to the ta")) {
            Mdl_MsgBox(QStringLiteral("اين كد تكراري است"), 0);
            return;
        }
        unexpectedA();
        return;
    }
    if (number == ERR_DB_INTEGRITY) {
        const QString head = description.left(19);
        if (head == QLatin1String("Could not find file")) {
            Mdl_MsgBox(QStringLiteral("بانك اطلاعاتي پيدا نشد، لطفا بانك اطلاعاتي را چك نمائيد"), 0, caption);
        } else if (head == QLatin1String("DELETE statement co")) {
            Mdl_MsgBox(QStringLiteral("اين حساب مورد استفاده قرار گرفته و قابل حذف نمي باشد"), 0, caption);
        } else if (head == QLatin1String("Violation of PRIMAR") || head == QLatin1String("Violation of UNIQUE")) {
            Mdl_MsgBox(QStringLiteral("اين كد تكراري است"), 0);
        } else if (head == QLatin1String("UPDATE statement co")) {
            // silent by design: the caller's own flow reports it
        } else if (head == QLatin1String("INSERT statement co")) {
            Mdl_MsgBox(QStringLiteral("كد ورودي شما در بانك اطلاعاتي موجود نمي باشد"), 0, caption);
        } else {
            unexpectedA();
        }
        return;
    }
    Mdl_Error_Log(owner, number, description, routine);
    if (number == 429) {
        Mdl_MsgBox(QStringLiteral("نصب برنامه كامل انجام نشده است لطفا برنامه را مجدد نصب نمائيد"), 4,
                   QStringLiteral("خطا"));
        Mdl_Error_Show(number, description, routine);
        if (owner) {
            if (Error_Unload_Form)
                Error_Unload_Form(owner);
            else
                owner->close();
        }
        return;
    }
    Mdl_Error_Show(number, description, routine);
}

// --- the error window ----------------------------------------------------
frmError::frmError(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmError"));
    setLayoutDirection(Qt::RightToLeft);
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
    txtMore->setLayoutDirection(Qt::LeftToRight);
    txtMore->hide();
    v->addWidget(txtMore);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmError::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmError::cmdExit_Click);
    connect(cmdMore, &QPushButton::clicked, this, &frmError::cmdMore_Click);
    setFixedWidth(420);
    setFixedHeight(2850 / 15);
    if (Hooks::ApplyLook)
        Hooks::ApplyLook(this, sknForm);
}

void frmError::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    cmdOK->setFocus();
}

void frmError::cmdOK_Click() { accept(); }
void frmError::cmdExit_Click() { reject(); }
void frmError::cmdMore_Click()
{
    if (cmdMore->text() == QLatin1String(">>")) {
        cmdMore->setText(QStringLiteral("<<"));
        txtMore->show();
        setFixedHeight(4550 / 15);
    } else {
        cmdMore->setText(QStringLiteral(">>"));
        txtMore->hide();
        setFixedHeight(2850 / 15);
    }
}
