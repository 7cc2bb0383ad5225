#include "app/wiring.h"
#include "reports/gfrmchart.h"

void Wire_Reports()
{
    Install_Chart_Window();
}
