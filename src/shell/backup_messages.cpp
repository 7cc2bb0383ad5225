// The messages of the backup and the restore, and the restore's time as the window shows it.
#include "shell/backup.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include <QLocale>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
// Pairs a failure with an English head for the log and the error text, and with the operator's
// message. withDetail decides whether the detail is added under the message.
struct Failure_Text
{
    Backup_Failure failure;
    const char *head;     // for the log and the error line
    const char *message;  // for the operator
    bool withDetail;      // the detail goes under the message
};
// None, No_Database and Failed have no row here. Backup_Report returns early on None, handles
// No_Database before the search, and sends Failed to the error handler.
const Failure_Text Failure_Texts[] = {
    {Backup_Failure::Bad_Name, "Not a database name", "نام بانك اطلاعاتي معتبر نيست", true},
    {Backup_Failure::Folder_Missing, "The folder does not exist", "پوشه مقصد وجود ندارد", true},
    {Backup_Failure::Folder_Locked, "The file cannot be written", "در پوشه مقصد نمي توان فايل نوشت", true},
    {Backup_Failure::File_Missing, "The backup file cannot be read", "فايل پشتيبان پيدا نشد", true},
    {Backup_Failure::Not_Backup, "Not a backup file, or a damaged one", "اين فايل، فايل پشتيبان سالم نيست", false},
    {Backup_Failure::Other_Database, "A backup of another database", "اين فايل، پشتيبان بانك اطلاعاتي ديگري است", false},
    {Backup_Failure::In_Use, "The database is in use by another session",
     "بانك اطلاعاتي در ايستگاه ديگري در حال استفاده است، لطفا بعدا دوباره سعي كنيد", false},
    {Backup_Failure::Tool_Missing, "The PostgreSQL client tools are not installed",
     "ابزار پشتيبانگيري PostgreSQL نصب نشده است", true},
    {Backup_Failure::Safety_Failed, "The safety backup failed, nothing was restored",
     "پشتيبان ايمني پيش از بازيابي گرفته نشد، بازيابي انجام نشد", true},
    {Backup_Failure::Busy, "Another restore of this database is running",
     "بازيابي ديگري از اين بانك اطلاعاتي در حال انجام است، لطفا پس از پايان آن دوباره سعي كنيد", false},
    {Backup_Failure::Unknown_Content, "The backup holds tables or columns this program does not have",
     "اين فايل جدول يا ستوني دارد كه اين نسخه نرم افزار نمي شناسد، بازيابي انجام نشد", true},
};
} // namespace

void Backup_Report(QWidget *owner, const Backup_Outcome &o, const QString &routine)
{
    if (o.ok())
        return;
    if (o.failure == Backup_Failure::No_Database) {
        // The handler's own message for a database that is not there.
        Mdl_Error(owner, ERR_DB_INTEGRITY, QStringLiteral("Could not find file: database ") + o.detail, routine);
        return;
    }
    // The first matching row wins. Err_Number and Err_Description are set before logging, so the
    // log and any later reader see the same values.
    for (const Failure_Text &t : Failure_Texts) {
        if (t.failure != o.failure)
            continue;
        Err_Number = ERR_E_FAIL;
        Err_Description = QString::fromUtf8(t.head) + QStringLiteral(": ") + o.detail;
        Mdl_Log(owner, Err_Number, Err_Description, routine);
        QString message = QString::fromUtf8(t.message);
        if (t.withDetail)
            message += QStringLiteral("\r\n") + o.detail;
        // The box takes the owner's window title, or no title when there is no owner.
        Mdl_MsgBox(message, 1, owner ? QVariant(owner->windowTitle()) : QVariant());
        return;
    }
    Mdl_Error(owner, ERR_DB_COMMAND, o.detail, routine);
}

// --- the restore's time ----------------------------------------------------------------------
QString Restore_Time_Text(const QString &msg, double seconds, int decDigits)
{
    // Rounds to decDigits decimals: 3.14159 with 2 gives scale 100, then 314.159, then 314, then
    // 3.14. A negative count rounds to tens and the like: 1234.5 with -1 gives 1230, shown with no
    // decimals.
    const double scale = std::pow(10.0, decDigits);
    const double rounded = std::nearbyint(seconds * scale) / scale;
    QString text = QLocale::system().toString(rounded, 'f', std::max(0, decDigits));
    // An empty decimal-point string falls back to '.', and only the first character of the
    // locale's string is used.
    const QChar point = QLocale::system().decimalPoint().isEmpty() ? QLatin1Char('.')
                                                                   : QLocale::system().decimalPoint().at(0);
    // Zeros are dropped only when the text has a decimal point, so 10 keeps its zero. For example
    // 2.50 becomes 2.5 and 3.00 becomes 3.
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    QString out = msg;
    // Every "###" is replaced, and a message without one comes back unchanged.
    out.replace(QStringLiteral("###"), text);
    return out;
}
