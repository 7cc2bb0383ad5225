#include "app/wiring.h"
#include "controls/controlsdemo.h"
#include "controls/griddemo.h"
#include <QApplication>
#include <QWidget>
#include <functional>
#include <memory>

// Shows one demonstration window and runs until it is closed.
static int runDemo(const std::function<QWidget *()> &create)
{
    // The program's own look: right-to-left with the Persian font.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        Wiring_Install(*app);
    std::unique_ptr<QWidget> w(create());
    if (!w)
        return 1;
    w->show();
    return QApplication::exec();
}

// charitybox --demo-controls: the entry controls at work.
// charitybox --demo-grid: the grouping grid with sample rows.
bool Command_Controls(const QStringList &args, int *rc)
{
    if (args.contains(QStringLiteral("--demo-controls"))) {
        *rc = runDemo(Create_Controls_Demo);
        return true;
    }
    if (args.contains(QStringLiteral("--demo-grid"))) {
        *rc = runDemo(Create_Grid_Demo);
        return true;
    }
    return false;
}
