// The frame of the report windows that work on the box report's
// selection (emptyings and finances): the filter rows in group boxes,
// the sort and layout choices, and the buttons تائيد, آمار, SMS and خروج
// in Frame1(2). Enter goes from the last row to the sort choice, from
// there to the layout choice (or straight to تائيد when `sortToSelect`),
// and from the layout choice to تائيد.
#pragma once
#include <QStringList>

class Filter_Panel;
class Form_Base;
class QComboBox;

struct Filter_Window
{
    QComboBox *sort = nullptr;     // Combox(0)
    QComboBox *layout = nullptr;   // Combox(1)
};

Filter_Window Filter_Window_Build(Form_Base *form, Filter_Panel *panel, const QStringList &sorts,
                                  const QStringList &layouts, bool sortToSelect = false);
