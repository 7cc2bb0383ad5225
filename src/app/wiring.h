// Connects the subsystems to the start-up steps and the framework hooks.
#pragma once
#include <QStringList>

class QApplication;

// The look of the application: right-to-left with a Persian font; the
// start-up steps and hooks of every subsystem.
void Wiring_Install(QApplication &app);
// Handles installation commands (true when one was handled; *rc its code).
bool Wiring_Command(const QStringList &args, int *rc);
