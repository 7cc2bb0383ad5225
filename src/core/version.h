// Schema version, version check and the operation-log table.
#pragma once
#include <QString>

// This program's version: major.minor formatted "00".revision formatted "000".
inline constexpr int Program_Major = 3;
inline constexpr int Program_Minor = 2;
inline constexpr int Program_Revision = 113;
QString Program_Version_Text();

// A stored version text in the M.NN.NNN form: "3" stands for "3.00.001";
// a text of three or more dot-separated parts is rebuilt from the numeric
// values of its first three parts. Any other text is returned unchanged and
// *readable (when given) is set to false.
QString Version_Normalize(const QString &stored, bool *readable = nullptr);

// Creates the operation-log table of the main database when it is missing.
bool Mdl_Create_User_Opr();
// Brings the edition database up to date and compares its version with the
// program's; false when the program is to end (a newer database refused).
bool Mdl_Update_Version();
