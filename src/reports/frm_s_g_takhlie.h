// Frm_S_G_Takhlie: the emptyings report. Eight filter rows narrow the
// emptyings of the boxes in this station's box view V_tmp_Dorvik_<n> into
// V_tmp_Takhlie, each with the date of the box's previous emptying
// (Last_Date); the view is printed in one of five layouts, drawn as chart
// kind 5, or sent to the group SMS composer with one recipient per
// emptying (V_tmp_SMS_<n>).
#pragma once
#include "reports/filter_rows.h"
#include "ui/form.h"

class QComboBox;

class Frm_S_G_Takhlie : public Form_Base
{
    Q_OBJECT
public:
    explicit Frm_S_G_Takhlie(QWidget *parent = nullptr);

    Filter_Panel *Panel() const { return panel_; }
    // The sort fields of the sort choice (four entries, empty ones last).
    QStringList Sort_Fields() const;

public Q_SLOTS:
    // Builds V_tmp_Takhlie from the rows; then -2 SMS, -1 chart, 0 to 4 a
    // layout, any other number nothing more. False when the view was not
    // made (or a row's input was refused).
    bool S_Data(int layout);
    void cmdSelect_Click();
    void cmdChart_Click();
    void cmdSMS_Click();

private:
    Filter_Panel *panel_ = nullptr;
    QComboBox *sort_ = nullptr, *layout_ = nullptr;
};
