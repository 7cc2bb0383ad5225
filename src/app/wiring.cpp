/*
 * Builds the start-up steps and installs each area's wiring. The steps start with a plain main
 * window; the SMS and then the shell area fill in their own steps, so the shell's Show_Main_Window
 * replaces the plain one.
 */
#include "app/wiring.h"
#include "core/globals.h"
#include "core/startup.h"
#include "ui/look.h"
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

Startup_Steps Wiring_Startup_Steps()
{
    Startup_Steps steps;
    // A plain main window until the shell supplies its own.
    steps.Show_Main_Window = [] {
        auto *w = new QMainWindow;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setObjectName(QStringLiteral("MDIMainForm"));
        w->setWindowTitle(Program_Title);
        auto *l = new QLabel(Program_Title, w);
        l->setAlignment(Qt::AlignCenter);
        w->setCentralWidget(l);
        w->resize(1000, 700);
        w->show();
    };
    Startup_Sms(steps);
    Startup_Shell(steps);
    return steps;
}

void Wiring_Install()
{
    // The program's look is installed before any area's wiring.
    Install_Program_Look();
    Wire_Ui();
    Wire_Lists();
    Wire_Sms();
    Wire_Boxes();
    Wire_Reports();
    Wire_Shell();
}

bool Wiring_Command(const QStringList &args, int *rc)
{
    // Only the shell's commands are checked here.
    return Command_Shell(args, rc);
}
