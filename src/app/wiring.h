// Connects the subsystems to the start-up steps and the framework hooks.
#pragma once
#include "core/startup.h"
#include <QStringList>

class QApplication;

// The look of the application: right-to-left with a Persian font; the
// start-up steps and hooks of every subsystem.
void Wiring_Install();
// What the libraries add to start-up (each area's Startup_<area>).
Startup_Steps Wiring_Startup_Steps();
// Handles installation commands (true when one was handled; *rc its code).
bool Wiring_Command(const QStringList &args, int *rc);

// Each subsystem's own wiring, one file each (wire_<area>.cpp).
void Wire_Ui();
void Wire_Shell();
void Wire_Sms();
void Wire_Lists();
void Wire_Boxes();
void Wire_Reports();
// The start-up steps of the areas that add some.
void Startup_Shell(Startup_Steps &steps);
void Startup_Sms(Startup_Steps &steps);
// Each returns true when it handled a command-line command.
bool Command_Shell(const QStringList &args, int *rc);
