// Frm_S_G_TNot: the overdue-boxes report. Opened from the box report over
// the boxes of this station's V_tmp_Dorvik_<n>; three rows (last emptying,
// due date, never emptied) narrow them into V_S_Takhlie_Not, one row per box
// with its due date, last emptying date and largest amount. The selection
// is printed in five layouts, drawn as chart kind 6, sent to the group SMS
// composer (V_tmp_SMS_<n>), or handed to the emptying-turns window in issue
// mode over V_S_Takhlie_Not_<n>, which is dropped again when that window
// has closed.
#pragma once
#include "reports/filter_rows.h"
#include "ui/form.h"

class QComboBox;

class Frm_S_G_TNot : public Form_Base
{
    Q_OBJECT
public:
    explicit Frm_S_G_TNot(QWidget *parent = nullptr);

    Filter_Panel *Panel() const { return panel_; }
    // The sort fields of the sort choice (five entries, empty ones last).
    QStringList Sort_Fields() const;
    static QString Station_View();   // V_S_Takhlie_Not_<n>

public Q_SLOTS:
    // Builds V_S_Takhlie_Not and V_S_Takhlie_Not_<n> from the rows; then -3
    // the emptying-turns window, -2 SMS, -1 chart, 0 to 4 a layout, any
    // other number nothing more. False when a view was not made.
    bool S_Data(int layout);
    void cmdSelect_Click();
    void cmdChart_Click();
    void cmdSMS_Click();

private Q_SLOTS:
    // "تعيين تحصيلدار": the emptying-turns window in issue mode over this
    // station's view, which is dropped after it has closed.
    void cmdTakhlie_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    Filter_Panel *panel_ = nullptr;
    QComboBox *sort_ = nullptr, *layout_ = nullptr;
};
