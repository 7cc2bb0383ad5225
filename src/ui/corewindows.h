// Installs the windows of the core routines (message box, error window,
// server dialog, connecting window, command-line help) into Core_Windows.
#pragma once

void Install_Core_Windows();
