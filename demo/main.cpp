// The developers' demonstration windows, outside the program:
//   charitybox_demo --controls   the entry controls at work
//   charitybox_demo --grid       the grouping grid with sample rows
#include "demo/controlsdemo.h"
#include "demo/griddemo.h"
#include "ui/look.h"
#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    std::unique_ptr<QWidget> w;
    if (args.contains(QStringLiteral("--controls")))
        w.reset(Create_Controls_Demo());
    else if (args.contains(QStringLiteral("--grid")))
        w.reset(Create_Grid_Demo());
    if (!w) {
        std::fprintf(stderr, "usage: charitybox_demo --controls | --grid\n");
        return 2;
    }
    Install_Program_Look();
    w->show();
    return QApplication::exec();
}
