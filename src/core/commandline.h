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

// Handles the command line (the program's arguments, joined by blanks as
// one line). False when the program is to end (the help was shown, or the
// fast login found no such user). A missing option argument or a user code
// that is not a whole number throws, and start-up reports it.
bool Mdl_Command_Line(const QStringList &arguments);

// The service code of the service mode: a machine-wide setting whose
// default is the original code.
QString Service_Code();

// The help box text.
QString Command_Help_Text();

namespace Command_Hooks {
// Shows the restore window for Restore_DB / Restore_File (not modal).
inline std::function<void()> Show_Restore;
} // namespace Command_Hooks
