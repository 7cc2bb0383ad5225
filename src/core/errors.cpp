/*
 * Reports and logs the program's errors. Mdl_Error stores the number and description in Err_Number
 * and Err_Description, appends a line to Log.log, then chooses by number: the two database numbers
 * turn known description prefixes into short message boxes and fall back to the full path, while
 * any other number is written to Error.log and shown. The full path uses Mdl_Error_Show, which
 * fills the Err_*_Text globals for the error window that Core_Windows::Error opens, and
 * Mdl_Error_Log, which sends the error to the server and appends it to Error.log.
 */
#include "core/errors.h"
#include "core/activity.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/msgbox.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTime>

// Path_Error wins when set; otherwise the Error folder under the program folder, found through
// Program_Path.
static QString logFolder()
{
    return Path_Error.isEmpty() ? Program_Path(QStringLiteral("Error")) : Path_Error;
}

// Empty when there is no owner or when the ui library has not installed the Caption hook.
static QString captionOf(QWidget *w)
{
    return w && Core_Windows::Caption ? Core_Windows::Caption(w) : QString();
}

QString Mdl_Log_Line(long number, const QString &description, const QString &routine, const QString &caption)
{
    // A negative number keeps its sign in front, and any other number gets a blank in its place,
    // so -5 gives "-5 " and 5 gives " 5 ".
    QString num = number < 0 ? QString::number(number) + QLatin1Char(' ')
                             : QLatin1Char(' ') + QString::number(number) + QLatin1Char(' ');
    // After the number the fields are joined with no separator: Date_Today, the local short time,
    // then the description, routine and caption.
    return num + Date_Today + QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat)
           + description + routine + caption;
}

// The logs hold pieces of failed statements with their data: readable by
// the program's user only, a file made before that rule included.
static void appendLine(const QString &file, const QString &line)
{
    // QFile does not create missing folders, so the folder is made first.
    QDir().mkpath(logFolder());
    QFile f(QDir(logFolder()).filePath(file));
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The owner-only rights apply only when the file is created here; when the file cannot be
    // opened, the line is dropped without a report.
    if (!f.open(QIODevice::Append, ownerOnly))
        return;
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (f.permissions() & others)
        f.setPermissions(ownerOnly);
    // UTF-8 keeps the Persian texts intact, and each line ends with CR LF.
    f.write(line.toUtf8());
    f.write("\r\n");
}

void Mdl_Log(QWidget *, long number, const QString &description, const QString &routine)
{
    // The owner is ignored, so Log.log lines carry no window caption.
    appendLine(QStringLiteral("Log.log"), Mdl_Log_Line(number, description, routine, QString()));
}

void Mdl_Error_Log(QWidget *owner, long number, const QString &description, const QString &routine)
{
    QDir().mkpath(logFolder());
    // The server gets kind 2 and a text such as "5 {R}: text", sent before the line is written to
    // Error.log.
    Mdl_Send_Server(2, QString::number(number) + QStringLiteral(" {") + routine + QStringLiteral("}: ") + description);
    appendLine(QStringLiteral("Error.log"), Mdl_Log_Line(number, description, routine, captionOf(owner)));
}

QString Mdl_Error_Advice(long number, const QString &description)
{
    // Each known fragment is searched for case-insensitively anywhere in the description; the
    // first match in table order gives the advice, and two fragments share the connection-lost
    // advice.
    static const struct { const char *text; const char *advice; } known[] = {
        {"Cannot open database", "بانك اطلاعاتي برنامه باز نشد: پوشه Data برنامه و تنظيمات سرور را بررسي كنيد و برنامه را دوباره اجرا كنيد"},
        {"Could not find file", "پرونده بانك اطلاعاتي در پوشه Data برنامه پيدا نشد: برنامه را دوباره نصب كنيد"},
        {"authentication failed", "نام كاربر يا كلمه عبور بانك اطلاعاتي پذيرفته نشد: تنظيمات سرور را اصلاح كنيد"},
        {"permission denied", "كاربر بانك اطلاعاتي اجازه اين كار را ندارد: به مدير سرور اطلاع دهيد"},
        {"server closed the connection", "ارتباط با سرور قطع شد: شبكه و روشن بودن سرور را بررسي كنيد و دوباره سعي كنيد"},
        {"no connection to the server", "ارتباط با سرور قطع شد: شبكه و روشن بودن سرور را بررسي كنيد و دوباره سعي كنيد"},
    };
    // Only the description chooses the advice.
    Q_UNUSED(number);
    for (const auto &k : known)
        if (description.contains(QLatin1String(k.text), Qt::CaseInsensitive))
            return QString::fromUtf8(k.advice);
    // Anything unmatched points the user to Error.log and asks for a retry.
    return QStringLiteral("شرح اين خطا در پرونده Error.log پوشه Error برنامه ثبت شد: كار را دوباره انجام دهيد و اگر "
                          "خطا تكرار شد، آن را به پشتيبان برنامه اطلاع دهيد");
}

void Mdl_Error_Show(long number, const QString &description, const QString &routine)
{
    // The three texts are set even when no error window is installed, so callers can still read
    // them.
    Err_Advice_Text = Mdl_Error_Advice(number, description);
    Err_Title_Text = QStringLiteral("خطاي شماره ") + QString::number(number);
    // The detail puts the solar Date_Today in brackets next to the system's short Gregorian date,
    // then one CR LF line each for the number, description and sender.
    Err_Detail_Text = QStringLiteral("Date : (") + Date_Today + QStringLiteral(")")
                      + QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)
                      + QStringLiteral("\r\nErrorNumber : ") + QString::number(number)
                      + QStringLiteral("\r\nDescription : ") + description
                      + QStringLiteral("\r\nErrSender : ") + routine;
    if (Core_Windows::Error)
        Core_Windows::Error();
}

void Mdl_Error(QWidget *owner, long number, const QString &description, const QString &routine)
{
    // The caption is taken once and used as the title of the form-specific boxes below.
    const QString caption = captionOf(owner);
    Err_Number = number;
    Err_Description = description;
    // Every error reaches Log.log before it is classified, including the ones later answered only
    // with a box.
    Mdl_Log(owner, number, description, routine);

    // The full report: error window first, then Error.log and the server.
    auto unexpectedA = [&] {
        Mdl_Error_Show(number, description, routine);
        Mdl_Error_Log(owner, number, description, routine);
    };
    if (number == ERR_DB_ERRORSOCCURRED) {
        // Only the first 35 characters are compared; a match is told to the user as a duplicate
        // code, and Error.log is not written.
        if (description.left(35) == QLatin1String("The changes you requested to the ta")) {
            Mdl_MsgBox(QStringLiteral("اين كد تكراري است"), 0);
            return;
        }
        unexpectedA();
        return;
    }
    if (number == ERR_DB_INTEGRITY) {
        // The first 19 characters choose the message; "Violation of PRIMARY KEY ..." gives
        // "Violation of PRIMAR", the duplicate-code box.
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
        // Every branch of this number ends here, so the recognised prefixes reach Log.log only.
        return;
    }
    // Numbers other than the two database ones always go to Error.log before anything is shown.
    Mdl_Error_Log(owner, number, description, routine);
    if (number == 429) {
        // Box type 4 with its own title, then the error window, then the owner form is closed when
        // a closer is installed.
        Mdl_MsgBox(QStringLiteral("نصب برنامه كامل انجام نشده است لطفا برنامه را مجدد نصب نمائيد"), 4,
                   QStringLiteral("خطا"));
        Mdl_Error_Show(number, description, routine);
        if (owner && Core_Windows::Unload_Form)
            Core_Windows::Unload_Form(owner);
        return;
    }
    // Any remaining number gets only the error window after its Error.log line.
    Mdl_Error_Show(number, description, routine);
}
