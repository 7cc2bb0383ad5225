// The program's command line: fast login, restore at start, one SQL
// statement, the help box and the service mode.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

constexpr int Command_Max_Tokens = 10;

// Splits a command line at tabs and commas into at most 10 tokens; blanks
// and quotes belong to the tokens. Returns the number of tokens.
int Mdl_Command_Split(const QString &line, QStringList &tokens);

// Handles the command line: each of the program's arguments is split into
// tokens on its own, at most 10 in all. An argument "-" in the place of
// the password of "/U" or the code of "/X" is read from standard input.
// False when the program is to end (the help was shown, or the
// fast login found no such user). "/S" runs its statement only in service
// mode or for a logged-in user with the SQL console's right, and logs it. A missing option argument or a user code
// that is not a whole number throws, and start-up reports it.
bool Mdl_Command_Line(const QStringList &arguments);

// The service code of the service mode. There is none until an
// administrator sets one for the installation (Service.Inf in the program
// folder, a slow hash readable by its owner only); without it /X does nothing.
bool Service_Code_Set(const QString &code);
bool Service_Code_Check(const QString &code);

// The help box text.
QString Command_Help_Text();

namespace Command_Hooks {
// Shows the restore window for Restore_DB / Restore_File (not modal).
inline std::function<void()> Show_Restore;
// Reads the password of "/U,code,-" and the code of "/X,-" (a line of
// standard input each, in the order given, unless replaced).
inline std::function<QString()> Read_Password;
} // namespace Command_Hooks
