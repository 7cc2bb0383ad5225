// The logged-in user's session: login, rights checks and the logs.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

struct DbConn;

class QObject;
class QWidget;

inline bool IS_Login = false;
inline QStringList EN_List;   // three-character groups of the rights text

// The user code of the administrator that a new installation delivers.
constexpr long Admin_Code = 100;
// The longest password the user editor accepts; a longer one never matches.
constexpr int User_Password_Max = 50;

namespace Session_Hooks {
// Unloads a form refused by its load guard right after it appears (the
// holder form's unload timer); called once the form is on the screen.
// Unset: the session closes the form itself.
inline std::function<void(QObject *)> Unload_Form;
// Keeps the shortcut button and its index for the shortcut-button menu and
// pops that menu up over the main window.
inline std::function<void(int index, QWidget *button)> Shortcut_Menu;
} // namespace Session_Hooks

// Passwords: mode 0 gives a salted slow hash of the text; every other mode
// gives an empty text (a stored password cannot be read back).
QString Mdl_User_Crypt(const QString &text, int mode);
// True when the password matches a stored hash.
bool Mdl_User_Password_Check(const QString &password, const QString &stored);
// The ID_U of the user with this code whose password matches, or 0. An
// unknown code costs one slow-hash check like a wrong password. Failures
// in a row are counted per code in the main database (Login_Fail) and in
// this program; each try waits, before its check, by the larger count
// (Login_Pause_Ms), and each failure is written to the operation log.
long Mdl_User_Find(double code, const QString &password);
// The statements that make the table of failed logins in a row (made by the
// first login that needs it, and by a restore of the main database).
QStringList Login_Fail_Statements();
// The wait after the n-th failed login in a row (n >= 1): 0 for the first,
// then doubling from 250 ms up to 5 s.
int Login_Pause_Ms(int failures);
// Slow-hash checks made so far (each login try with a password makes one
// for each row of its code, and one when there is none).
long Login_Hash_Checks();
namespace Session_Hooks {
// Waits after a failed login; unset, the thread sleeps.
inline std::function<void(int ms)> Login_Pause;
} // namespace Session_Hooks

// The numeric value of a typed text: leading number, blanks ignored,
// Persian and Arabic-Indic digits read as digits; 0 when there is none.
double Code_Value(const QString &text);
// A whole number as a typed text; false when the text is not a number or
// does not fit in 32 bits. Halves round to the even number.
bool Code_Whole(const QString &text, long *value);

bool Mdl_User_Login(long idU);
bool Mdl_User_Form_Access(const QString &name, bool showMessage);
// The guard of a form's load: false (and the form is closed right after it
// appears) when the user may not open it.
bool Mdl_User_Form_Check(QObject *form);
bool Mdl_User_Kind_Access(long noeForm);
int Mdl_User_MNU_Number(const QString &name);
QString Mdl_User_MNU_Caption(const QString &name);
QString Mdl_User_MNU_Name(const QString &caption);
bool Mdl_User_Delete();
bool Mdl_User_Archive();
bool Mdl_User_Edit();
bool Mdl_User_Add();
bool Mdl_User_Report();
bool Mdl_Access_Level(int level);
// Kinds beyond the forms' own: a statement run from the command line, and
// a failed login (written under the user whose code was tried, the code
// and the failures in a row in its text).
constexpr long Opr_Kind_Statement = 6;
constexpr long Opr_Kind_Login_Failed = 7;
void Mdl_User_Opr_Log(long kind, const QVariant &code, const QString &text);
// The same row written on connection `c` (the main database's table named by
// its schema), inside whatever transaction `c` holds; false when it failed
// (reported). True without a row while nobody is logged in.
bool Mdl_User_Opr_Log_On(DbConn &c, long kind, const QVariant &code, const QString &text);
// A new record logged under the code it was stored with (kind 4).
void Mdl_User_Opr_Log_New(const QVariant &code, const QString &text);
// The same row written on connection `c`, as Mdl_User_Opr_Log_On writes.
bool Mdl_User_Opr_Log_New_On(DbConn &c, const QVariant &code, const QString &text);
// One row of `kind` per code, all in one statement on connection `c` (as
// Mdl_User_Opr_Log_On writes them), in the order given; the kind is stored
// as given. True without rows while nobody is logged in.
bool Mdl_User_Opr_Log_Rows(DbConn &c, long kind, const QList<qint64> &codes, const QString &text);
// The login log's row of `kind`; false when it could not be written (the
// failure is reported). True without a row while nobody is logged in.
bool Mdl_User_Sys_Log(int kind);
// The exit rows of the login log (kind 2) and of the operation log (kind
// 1), written without any window: failures go to Error.log only. False when
// either could not be written.
bool Mdl_User_Exit_Log();
void Mdl_User_SC_Menu(int index, QWidget *button);

// The first administrator password of a new installation.
// True when the seeded administrator's row (the first of user code 100)
// exists and no user has a password yet.
bool Admin_Needs_Password();
// Stores the password on the seeded administrator's row while no user has
// a password; false otherwise.
bool Admin_Set_Password(const QString &password);
