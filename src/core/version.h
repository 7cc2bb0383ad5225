// Schema version, version check and the operation-log table.
#pragma once
#include <QString>
#include <QStringList>

// This program's version, from the build (the project's version number):
// shown as major.minor formatted "00".revision formatted "000".
inline constexpr int Program_Major = CB_VERSION_MAJOR;
inline constexpr int Program_Minor = CB_VERSION_MINOR;
inline constexpr int Program_Revision = CB_VERSION_REVISION;
QString Program_Version_Text();

// A stored version text in the M.NN.NNN form: "3" stands for "3.00.001";
// a text of three or more dot-separated parts is rebuilt from the numeric
// values of its first three parts. Any other text is returned unchanged and
// *readable (when given) is set to false.
QString Version_Normalize(const QString &stored, bool *readable = nullptr);

// Creates the operation-log table of the main database when it is missing.
bool Mdl_Create_User_Opr();
// The statements that make the operation-log table.
QStringList User_Opr_Statements();
// The statements that make the version table of the edition database, and
// those the first upgrade of an edition runs on the main database beside it.
QStringList Version_Table_Statements();
QStringList Version_Main_Statements();
// The columns every start adds to the chart table when they are missing.
QStringList Chart_Column_Statements();
// Brings the edition database up to date and compares its version with the
// program's, one workstation at a time under the upgrade lock; false when
// the program is to end (a newer database refused, or the lock not had:
// a login the server refuses the lock functions is told what to run).
bool Mdl_Update_Version();
