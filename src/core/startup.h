// The start-up routine and the steps that other subsystems supply.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Steps supplied by subsystems that build on this one; the program's main
// wires them before calling Main(). A step left unset succeeds.
namespace Startup {
inline std::function<bool()> Create_Sysclient;                   // workstations table
inline std::function<bool(const QString &)> Client_Access;       // workstation check (enciphered name)
inline std::function<bool()> Login;                              // splash and login window
inline std::function<void()> Restore_Run;                        // restore named on the command line
inline std::function<void()> SMS_Socket_Open;                    // the SMS link
inline std::function<bool()> Update_Version;                     // schema upgrade and version check
inline std::function<void()> Show_Main_Window;                   // the main window, not modal
inline std::function<bool(const QStringList &)> Command_Line;    // the command line (false: end)
inline std::function<long()> Server_Station;                     // ID_Sys on the database server computer
inline QStringList Arguments;                                    // the program's command line
inline bool Main_Window_Shown = false;
} // namespace Startup

// The start-up routine; run again by the restore window when it closes.
void Main();

// The steps of the one-time part, callable alone for tests.
void Mdl_Set_Defaults();
// The random whole number 0..10000 from a fraction, rounded half to even.
long Random_Station(double fraction);

// Per-user display settings (program name / user id section).
QString User_Setting_Read(const QString &name, const QString &def);
void User_Setting_Write(const QString &name, const QString &value);
