// Installs the windows of the core routines when a test program's
// application starts, as the program's own start does.
#include "ui/corewindows.h"
#include <QCoreApplication>

Q_COREAPP_STARTUP_FUNCTION(Install_Core_Windows)
