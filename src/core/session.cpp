#include "core/session.h"
#include "core/activity.h"
#include "core/catalogue.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/msgbox.h"
#include "core/persiandate.h"
#include "core/textfold.h"
#include <QDate>
#include <QEvent>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <sodium.h>

namespace {

const QString kNoFormRight = QStringLiteral("شما اجازه دسترسي به اين فرم را نداريد");

// Persian letters typed from different keyboards compare equal: the Arabic
// yeh and kaf are taken as the Persian ones.
QByteArray passwordBytes(const QString &password)
{
    QString p = password.normalized(QString::NormalizationForm_C);
    return Fold_YK(p).toUtf8();
}

bool sodiumReady()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

bool inRights(int number)
{
    for (const QString &e : EN_List)
        if (Code_Value(e) == number)
            return true;
    return false;
}

bool operationRight(bool flag, const QString &message)
{
    if (!flag)
        Mdl_MsgBox(message, 4);
    return flag;
}

bool rightFlag(const QString &flags, int position)
{
    return Code_Value(flags.mid(position, 1)) != 0;
}

// Unloads a refused form once it is on the screen: through the holder
// form's unload timer when that is wired, else on a timer of its own. A
// form refused before it is shown waits for its first show.
class RefusedFormCloser : public QObject
{
public:
    explicit RefusedFormCloser(QObject *form) : QObject(form), form_(form)
    {
        if (form->property("visible").toBool())
            unloadSoon();
        else
            form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == form_ && e->type() == QEvent::Show) {
            form_->removeEventFilter(this);
            unloadSoon();
        }
        return false;
    }

private:
    void unloadSoon()
    {
        QPointer<QObject> f(form_);
        deleteLater();
        if (Session_Hooks::Unload_Form) {
            Session_Hooks::Unload_Form(f);
            return;
        }
        QTimer::singleShot(5, f, [f] {
            if (f)
                QMetaObject::invokeMethod(f, "close");
        });
    }
    QPointer<QObject> form_;
};

// An empty text bound as such: a null text would be written as a database null.
QString notNull(const QString &s)
{
    return s.isNull() ? QString(QLatin1String("")) : s;
}

QString todaySolar()
{
    return Persian_Date(QDate::currentDate());
}

} // namespace

// --- passwords --------------------------------------------------------------------
QString Mdl_User_Crypt(const QString &text, int mode)
{
    if (mode != 0 || !sodiumReady())
        return QString();
    const QByteArray pw = passwordBytes(text);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool Mdl_User_Password_Check(const QString &password, const QString &stored)
{
    if (password.isEmpty() || password.size() > User_Password_Max || stored.isEmpty() || !sodiumReady())
        return false;
    const QByteArray h = stored.trimmed().toLatin1();
    if (!h.startsWith("$argon2") || h.size() >= int(crypto_pwhash_STRBYTES))
        return false; // an old reversible password or no password at all
    const QByteArray pw = passwordBytes(password);
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

static bool insertOprLog(DbConn &c, const QString &table, long idU, long kind, const QString &codeText,
                         const QString &text, bool report);

namespace {
int g_failures = 0;     // failed logins in a row in this program
long g_hashChecks = 0;

bool checkCounted(const QString &password, const QString &stored)
{
    ++g_hashChecks;
    return Mdl_User_Password_Check(password, stored);
}

// A hash of nothing anyone knows: an unknown code is checked against it, so
// that it takes as long as a wrong password.
const QString &dummyHash()
{
    static const QString h = Mdl_User_Crypt(QStringLiteral("no such user ") + QString::number(QRandomGenerator::system()->generate64()), 0);
    return h;
}

// Failed logins in a row per user code, kept in the main database so that
// every program on every workstation sees them: a new process for each try
// waits as long as one process trying again. Made when first needed (a
// main database of an older program comes without it).
bool failureTable()
{
    static bool made = false;
    if (!made) {
        made = true;
        for (const QString &sql : Login_Fail_Statements())
            made = MDL_Command_Recordset(Con, sql, false) && made;
    }
    return made;
}

// The failures in a row recorded for a code (0 when none, or the table cannot be read).
int storedFailures(long code)
{
    if (!failureTable())
        return 0;
    Recordset rs;
    if (!Recordset_Open(rs, Con, QStringLiteral("SELECT Failures FROM Login_Fail WHERE Code_U = ?"), 0, {qlonglong(code)})
        || rs.EOF_())
        return 0;
    return int(rs.Fields(0).toLongLong());
}

// One more failure for the code; the count now (0 when it could not be stored).
int storeFailure(long code)
{
    if (!failureTable())
        return 0;
    Recordset rs;
    if (!Recordset_Open(rs, Con,
                        QStringLiteral("INSERT INTO Login_Fail (Code_U, Failures) VALUES (?, 1) ON CONFLICT (Code_U) DO "
                                       "UPDATE SET Failures = Login_Fail.Failures + 1, Last_Fail = localtimestamp(0) "
                                       "RETURNING Failures"),
                        0, {qlonglong(code)})
        || rs.EOF_())
        return 0;
    return int(rs.Fields(0).toLongLong());
}

void clearFailures(long code)
{
    if (failureTable())
        MDL_Command_Recordset(Con, QStringLiteral("DELETE FROM Login_Fail WHERE Code_U = ?"), false, {qlonglong(code)});
}

// Waits before a password is checked, the longer the more failures came
// before it in this program or for this code anywhere. The wait comes
// first: a caller that gives up early learns nothing from it.
void pauseBeforeCheck(int storedFails)
{
    const int ms = Login_Pause_Ms(std::max(g_failures, storedFails) + 1);
    if (ms > 0) {
        if (Session_Hooks::Login_Pause)
            Session_Hooks::Login_Pause(ms);
        else
            QThread::msleep(ulong(ms));
    }
}

long loginFailed()
{
    ++g_failures;
    return 0;
}

// A failed login for a code: counted, and written to the operation log
// under the user the code belongs to (to Log.log when it belongs to nobody).
long codeFailed(long code, long idU)
{
    loginFailed();
    const int failures = storeFailure(code);
    const QString text = QStringLiteral("ورود ناموفق (%1)").arg(std::max(failures, 1));
    if (idU > 0)
        insertOprLog(Con, QStringLiteral("User_Opr"), idU, Opr_Kind_Login_Failed, QString::number(code), text, false);
    else
        Mdl_Log(nullptr, 0, QStringLiteral("A failed login for the unknown user code %1 (%2 in a row)").arg(code).arg(failures),
                QStringLiteral("Mdl_User_Find"));
    return 0;
}
} // namespace

QStringList Login_Fail_Statements()
{
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS Login_Fail (Code_U integer PRIMARY KEY, Failures integer NOT NULL, "
                           "Last_Fail timestamp(0) NOT NULL DEFAULT localtimestamp(0))")};
}

int Login_Pause_Ms(int failures)
{
    if (failures <= 1)
        return 0;
    return failures >= 7 ? 5000 : std::min(5000, 250 << (failures - 2));
}

long Login_Hash_Checks()
{
    return g_hashChecks;
}

long Mdl_User_Find(double code, const QString &password)
{
    if (!std::isfinite(code) || code != std::trunc(code) || std::fabs(code) > 2147483647.0) {
        pauseBeforeCheck(0);
        return loginFailed();
    }
    const long userCode = long(code);
    pauseBeforeCheck(storedFailures(userCode));
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con, QStringLiteral("Select ID_U, ID_S from PUser Where Code_U = ? Order By ID_U"), 0,
                            {qlonglong(userCode)}))
        return 0;
    const long firstId = rs.EOF_() ? 0 : long(rs.Fields(0).toLongLong());
    if (password.isEmpty() || password.size() > User_Password_Max)
        return codeFailed(userCode, firstId);
    // One slow check at least: an unknown code, or a row without a
    // password, is checked against a hash nobody knows.
    bool checked = false;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        const QString stored = MDL_Null_Empty(rs.Fields(1)).toString();
        if (!stored.trimmed().startsWith(QLatin1String("$argon2")))
            continue;
        checked = true;
        if (checkCounted(password, stored)) {
            g_failures = 0;
            clearFailures(userCode);
            return long(rs.Fields(0).toLongLong());
        }
    }
    if (!checked)
        checkCounted(password, dummyHash());
    return codeFailed(userCode, firstId);
}

// --- numbers as typed -------------------------------------------------------------
double Code_Value(const QString &text)
{
    // Blanks anywhere are skipped; the number ends at the first character
    // that cannot continue it.
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r\\n]"));
    static const QRegularExpression lead(
        QStringLiteral("^[-+]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][-+]?[0-9]+)?"));
    const auto m = lead.match(Ascii_Digits(text).remove(blanks));
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const double v = m.captured(0).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

bool Code_Whole(const QString &text, long *value)
{
    bool ok = false;
    const double d = Ascii_Digits(text).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    const double r = std::nearbyint(d);
    if (r < -2147483648.0 || r > 2147483647.0)
        return false;
    if (value)
        *value = long(r);
    return true;
}

// --- login ------------------------------------------------------------------------
bool Mdl_User_Login(long idU)
{
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con, QStringLiteral("Select * From PUser Where ID_U = ?"), 0, {qlonglong(idU)}))
        return false;
    if (rs.EOF_())
        return false;
    if (rs.FieldIndex(QStringLiteral("BGN")) >= 0) {
        const QVariant bgn = rs.Fields(QStringLiteral("BGN"));
        if (!bgn.isNull() && bgn.toDouble() != 1) {
            Mdl_MsgBox(QStringLiteral("دسترسي شما قطع شده است -با مدير سيستم تماس بگيريد"), 0);
            Mdl_End_Program(0);
            return false;
        }
    }
    Mdl_User_Opr_Log(0, QString(), QString());
    IS_Login = true;
    Name_U_Active = MDL_Null_Empty(rs.Fields(QStringLiteral("Name_U"))).toString();
    User_Level = int(MDL_Null_Empty(rs.Fields(QStringLiteral("User_Noe_BG"))).toLongLong());
    QString rights, flags;
    static const char *const columns[][2] = {{"EN_S", "SLW"}, {"EN_M", "MLW"}, {"EN_K", "KLW"}, {"EN_R", "RLW"}};
    if (Noe_Pr >= 1 && Noe_Pr <= 4) {
        rights = MDL_Null_Empty(rs.Fields(QLatin1String(columns[Noe_Pr - 1][0]))).toString();
        flags = MDL_Null_Empty(rs.Fields(QLatin1String(columns[Noe_Pr - 1][1]))).toString();
    }
    Right_Delete = rightFlag(flags, 0);
    Right_Archive = rightFlag(flags, 1);
    Right_Edit = rightFlag(flags, 2);
    Right_Add = rightFlag(flags, 3);
    Right_SC = rightFlag(flags, 4);
    Right_Report = rightFlag(flags, 5);
    EN_List.clear();
    for (int i = 0; i + 3 <= rights.size(); i += 3)
        EN_List << rights.mid(i, 3);
    if (EN_List.isEmpty())
        EN_List << QString();
    // The catalogue the rights are looked up in is the edition's fixed table.
    if (MNU_Array[1].Number == 0)
        Load_MNU_Array();
    Mdl_User_Sys_Log(1);
    Mdl_Send_Server(3, Name_U_Active);
    return true;
}

// --- rights -----------------------------------------------------------------------
bool Mdl_User_Form_Access(const QString &name, bool showMessage)
{
    if (IS_Super)
        return true;
    const int number = Mdl_User_MNU_Number(name);
    if (number != 0 && inRights(number))
        return true;
    if (showMessage)
        Mdl_MsgBox(kNoFormRight, 4);
    return false;
}

bool Mdl_User_Form_Check(QObject *form)
{
    if (!form)
        return false;
    if (Mdl_User_Form_Access(form->objectName(), true))
        return true;
    new RefusedFormCloser(form);
    return false;
}

bool Mdl_User_Kind_Access(long noeForm)
{
    bool allowed = IS_Super;
    const QString name = Mdl_Form_Right_Name(noeForm);
    const int number = name.isEmpty() ? 0 : Mdl_User_MNU_Number(name);
    // A kind without a rights name, or whose name the catalogue lacks, has
    // no right a user could be granted: it is refused (a blank group of the
    // rights text must not count as number 0). Kind 11 stays open to all.
    if (!IS_Super)
        allowed = number != 0 && inRights(number);
    if (noeForm == 11)
        allowed = true;
    if (!allowed)
        Mdl_MsgBox(kNoFormRight, 4);
    return allowed;
}

int Mdl_User_MNU_Number(const QString &name)
{
    for (const MNU_Item &m : MNU_Array)
        if (m.Key == name)
            return m.Number;
    return 0;
}

QString Mdl_User_MNU_Caption(const QString &name)
{
    for (int i = 0; i <= 103; ++i)
        if (MNU_Array[i].Key == name)
            return MNU_Array[i].Caption;
    return QString();
}

QString Mdl_User_MNU_Name(const QString &caption)
{
    for (int i = 0; i <= 103; ++i)
        if (MNU_Array[i].Caption == caption)
            return MNU_Array[i].Key;
    return QString();
}

bool Mdl_User_Delete()
{
    return operationRight(Right_Delete, QStringLiteral("شما اجازه حذف اطلاعات را نداريد"));
}

bool Mdl_User_Archive()
{
    return operationRight(Right_Archive, QStringLiteral("شما اجازه بايگاني اطلاعات را نداريد"));
}

bool Mdl_User_Edit()
{
    return operationRight(Right_Edit, QStringLiteral("شما اجازه اصلاح اطلاعات را نداريد"));
}

bool Mdl_User_Add()
{
    return operationRight(Right_Add, QStringLiteral("شما اجازه اضافه كردن اطلاعات را نداريد"));
}

bool Mdl_User_Report()
{
    return operationRight(Right_Report, QStringLiteral("شما اجازه گزارشگيري از اطلاعات را نداريد"));
}

bool Mdl_Access_Level(int level)
{
    if (level <= User_Level)
        return true;
    Mdl_MsgBox(QStringLiteral("اين فرم توسط مديريت بسته شده است"), 4, QStringLiteral("سطح دسترسي"));
    return false;
}

// --- logs -------------------------------------------------------------------------
// The log row on a connection: the main connection, or another one on the
// same server writing the main database's table by its schema (so the row
// belongs to that connection's transaction). False when the row failed.
// A row under the user `idU`: the logged-in user, or for a failed login,
// written while nobody is logged in, the user whose code was tried (that
// row's failure is not reported).
static bool insertOprLog(DbConn &c, const QString &table, long idU, long kind, const QString &codeText,
                         const QString &text, bool report)
{
    const QString date = Date_Today.isEmpty() ? todaySolar() : Date_Today;
    // The columns hold 25 and 150 characters; a longer text is cut rather than lost.
    return MDL_Command_Recordset(c,
                                 QStringLiteral("INSERT INTO ") + table +
                                     QStringLiteral(" (ID_U, DTF, Name_Com,Code_SU,Matn_SU ,Noe_SU) VALUES "
                                                    "(?, ?, ?, ?, ?, ?)"),
                                 report,
                                 {qlonglong(idU), date, notNull(Name_Com.left(50)), notNull(codeText.left(25)),
                                  notNull(text.left(150)), qlonglong(kind)});
}

static bool insertOprLog(DbConn &c, const QString &table, long kind, const QString &codeText, const QString &text)
{
    return ID_U_Active <= 0 || insertOprLog(c, table, ID_U_Active, kind, codeText, text, true);
}

static void insertOprLog(long kind, const QString &codeText, const QString &text)
{
    insertOprLog(Con, QStringLiteral("User_Opr"), kind, codeText, text);
}

bool Mdl_User_Opr_Log_On(DbConn &c, long kind, const QVariant &code, const QString &text)
{
    const QString codeText = Is_Empty(code) || code.isNull() ? QString() : code.toString();
    const QString table = &c == &Con ? QStringLiteral("User_Opr") : Con.schema() + QStringLiteral(".User_Opr");
    return insertOprLog(c, table, (kind == 4 && Code_Value(codeText) > 0) ? 5 : kind, codeText, text);
}

void Mdl_User_Opr_Log(long kind, const QVariant &code, const QString &text)
{
    const QString codeText = Is_Empty(code) || code.isNull() ? QString() : code.toString();
    insertOprLog((kind == 4 && Code_Value(codeText) > 0) ? 5 : kind, codeText, text);
}

void Mdl_User_Opr_Log_New(const QVariant &code, const QString &text)
{
    insertOprLog(4, Is_Empty(code) || code.isNull() ? QString() : code.toString(), text);
}

bool Mdl_User_Opr_Log_New_On(DbConn &c, const QVariant &code, const QString &text)
{
    const QString table = &c == &Con ? QStringLiteral("User_Opr") : Con.schema() + QStringLiteral(".User_Opr");
    return insertOprLog(c, table, 4, Is_Empty(code) || code.isNull() ? QString() : code.toString(), text);
}

bool Mdl_User_Opr_Log_Rows(DbConn &c, long kind, const QList<qint64> &codes, const QString &text)
{
    if (ID_U_Active <= 0 || codes.isEmpty())
        return true;
    const QString table = &c == &Con ? QStringLiteral("User_Opr") : Con.schema() + QStringLiteral(".User_Opr");
    QStringList list;
    list.reserve(codes.size());
    for (qint64 code : codes)
        list << QString::number(code);
    const QString date = Date_Today.isEmpty() ? todaySolar() : Date_Today;
    // One statement, one row per code: the codes go as one bound array.
    return MDL_Command_Recordset(c,
                                 QStringLiteral("INSERT INTO ") + table +
                                     QStringLiteral(" (ID_U, DTF, Name_Com,Code_SU,Matn_SU ,Noe_SU) "
                                                    "SELECT ?, ?, ?, CAST(n AS varchar(25)), ?, ? "
                                                    "FROM unnest(CAST(? AS bigint[])) WITH ORDINALITY AS u(n, i) ORDER BY i"),
                                 true,
                                 {qlonglong(ID_U_Active), date, notNull(Name_Com.left(50)), notNull(text.left(150)),
                                  qlonglong(kind), QStringLiteral("{") + list.join(QLatin1Char(',')) + QLatin1Char('}')});
}

bool Mdl_User_Sys_Log(int kind)
{
    const QString date = todaySolar();
    if (ID_U_Active <= 0)
        return true;
    return MDL_Command_Recordset(Con,
                                 QStringLiteral("INSERT INTO sysUse (ID_U, DTF, Name_Com, Name_Pr,Noe) VALUES (?, ?, ?, ?, ?)"),
                                 true, {qlonglong(ID_U_Active), date, notNull(Name_Com), notNull(DB_Name_H), kind});
}

bool Mdl_User_Exit_Log()
{
    // Each row's failure goes to Error.log, not to a window of its own, and
    // a server that cannot be reached is not followed by the question for
    // another one: the caller says once that the exit was not recorded.
    Db_Quiet quiet;
    const bool sys = Mdl_User_Sys_Log(2);
    // The link that could not be made again for the first row is not tried again.
    if (!sys && !Con.isOpen())
        return false;
    return Mdl_User_Opr_Log_On(Con, 1, QVariant(), QString()) && sys;
}

void Mdl_User_SC_Menu(int index, QWidget *button)
{
    if (Session_Hooks::Shortcut_Menu)
        Session_Hooks::Shortcut_Menu(index, button);
}

// --- the first administrator password ----------------------------------------------
// The administrator the base schema seeds is the first row of his user code
// (an older database may hold the code twice). His first password is set
// only on a database where no user has a password yet, the program's first
// start; a row without a password has no other way in.
static const QString Seeded_Admin_First_Start =
    QStringLiteral("ID_U = (Select Min(ID_U) From PUser Where Code_U = ?) And COALESCE(ID_S, '') = '' "
                   "And Not Exists (Select 1 From PUser Where COALESCE(ID_S, '') <> '')");

bool Admin_Needs_Password()
{
    const QVariant id = MDL_Find_Data(Con, QStringLiteral("Select ID_U From PUser Where ") + Seeded_Admin_First_Start,
                                      {qlonglong(Admin_Code)});
    return !Is_Empty(id) && !id.isNull();
}

bool Admin_Set_Password(const QString &password)
{
    if (password.isEmpty() || password.size() > User_Password_Max)
        return false;
    const QString hash = Mdl_User_Crypt(password, 0);
    if (hash.isEmpty())
        return false;
    // The row's own test is made again on the row a concurrent first start
    // has just written: two first starts at once set it once.
    const QVariant id = MDL_Find_Data(Con,
                                      QStringLiteral("Update PUser Set ID_S = ? Where ") + Seeded_Admin_First_Start
                                          + QStringLiteral(" Returning ID_U"),
                                      {hash, qlonglong(Admin_Code)});
    return !Is_Empty(id) && !id.isNull();
}
