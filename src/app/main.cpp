#include "core/commandline.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/serversettings.h"
#include "core/startup.h"
#include "app/wiring.h"
#include <QApplication>
#include <QFontDatabase>
#include <QTextStream>
#include <cstdio>

// Writes Setting.Inf from the command line; the password comes on standard
// input so that it never appears in a process list.
static int writeSettings(const QStringList &args)
{
    const int i = args.indexOf(QStringLiteral("--write-settings"));
    const QString server = args.value(i + 1);
    const QString user = args.value(i + 2, QStringLiteral("SA"));
    QTextStream in(stdin);
    const QString pass = in.readLine();
    if (server.isEmpty()) {
        std::fprintf(stderr, "usage: charitybox --write-settings SERVER USER < password\n");
        return 2;
    }
    if (!Write_Setting_File(server, user, pass, Program_Path(QStringLiteral("Data")) + QLatin1Char('/'))) {
        std::fprintf(stderr, "Setting.Inf cannot be written in %s\n", qPrintable(Program_Folder()));
        return 1;
    }
    return 0;
}

// Sets the installation's service code; the code comes on standard input.
static int setServiceCode()
{
    QTextStream in(stdin);
    if (!Service_Code_Set(in.readLine())) {
        std::fprintf(stderr, "usage: charitybox --set-service-code < code (Service.Inf in %s)\n",
                     qPrintable(Program_Folder()));
        return 1;
    }
    return 0;
}

// The installation commands run where no display may be (a server reached
// over ssh): they show no window, so the offscreen platform serves them.
static bool setupCommand(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--write-settings" || a == "--set-service-code" || a == "--set-admin-password")
            return true;
    }
    return false;
}

int main(int argc, char **argv)
{
    if (setupCommand(argc, argv))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A window without a title of its own shows the application's name:
    // the program's Persian title. Settings name their own places.
    QApplication::setApplicationName(App_Title());
    QApplication::setOrganizationName(QStringLiteral("CharityBox"));
    const QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--write-settings")))
        return writeSettings(args);
    if (args.contains(QStringLiteral("--set-service-code")))
        return setServiceCode();
    int rc = 0;
    if (Wiring_Command(args, &rc))
        return rc;
    Wiring_Install();
    Startup::Arguments = args;
    Main(Wiring_Startup_Steps());
    if (Program_Ending || !Startup::Main_Window_Shown)
        return 0;
    return app.exec();
}
