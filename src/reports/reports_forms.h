// The report windows of the reports library, registered by name for the
// menus and the shortcut bar.
#pragma once

void Register_Report_Filter_Forms();
