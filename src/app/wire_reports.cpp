/*
 * Installs the chart window and registers the report filter forms.
 */
#include "app/wiring.h"
#include "reports/gfrmchart.h"
#include "reports/reports_forms.h"

void Wire_Reports()
{
    Install_Chart_Window();
    Register_Report_Filter_Forms();
}
