#include "app/wiring.h"
#include "core/globals.h"
#include "core/startup.h"
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMainWindow>

static QMainWindow *g_main = nullptr;

void Wiring_Install(QApplication &app)
{
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QFont f(QStringLiteral("Noto Sans Arabic UI"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(10);
    app.setFont(f);
    Startup::Show_Main_Window = [] {
        g_main = new QMainWindow;
        g_main->setObjectName(QStringLiteral("MDIMainForm"));
        g_main->setWindowTitle(Program_Title);
        auto *l = new QLabel(Program_Title, g_main);
        l->setAlignment(Qt::AlignCenter);
        g_main->setCentralWidget(l);
        g_main->resize(1000, 700);
        g_main->show();
    };
}

bool Wiring_Command(const QStringList &, int *)
{
    return false;
}
