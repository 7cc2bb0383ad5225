// The start-up routine and the steps that the upper layers add to it.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// What the libraries above core add to start-up; the program's main fills
// it and hands it to Main(). A step left unset succeeds.
struct Startup_Steps
{
    std::function<bool()> Login;            // splash and login window
    std::function<void()> Restore_Run;      // restore named on the command line
    // Right after the main database opens: what a restore that ended
    // half-way left behind, mended and told.
    std::function<void()> Restore_Left_Over;
    std::function<void()> SMS_Socket_Open;  // the SMS link
    std::function<void()> Show_Main_Window; // the main window, not modal
    // Replaces the schema upgrade and version check (tests that start
    // without them); unset, the core's own runs.
    std::function<bool()> Update_Version;
};

namespace Startup {
inline QStringList Arguments;          // the program's command line
inline bool Main_Window_Shown = false;
} // namespace Startup

// The start-up routine.
void Main(const Startup_Steps &steps);
// The start-up routine again with the steps last handed to it (the restore
// window runs it when it closes).
void Main();
// The steps last handed to Main.
Startup_Steps &Startup_Current_Steps();

// The steps of the one-time part, callable alone for tests.
void Mdl_Set_Defaults();
// The random whole number 0..10000 from a fraction, rounded half to even.
long Random_Station(double fraction);

// Per-user display settings (program name / user id section).
QString User_Setting_Read(const QString &name, const QString &def);
void User_Setting_Write(const QString &name, const QString &value);
