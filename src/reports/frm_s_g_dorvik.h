// Frm_S_G_Dorvik: the box report. Its 22 filter rows and two filter combos
// select boxes into this station's view V_tmp_Dorvik_<n>; V_tmp_Dorvik adds
// each box's last emptying date and amount for the templates. The
// selection is printed in one of 13 layouts, drawn as chart kind 3, sent
// to the group SMS composer (V_tmp_SMS_<n>), or handed to the emptyings,
// overdue-boxes and financial reports, which work on V_tmp_Dorvik_<n>.
#pragma once
#include "reports/filter_rows.h"
#include "ui/form.h"

class QComboBox;

class Frm_S_G_Dorvik : public Form_Base
{
    Q_OBJECT
public:
    explicit Frm_S_G_Dorvik(QWidget *parent = nullptr);

    Filter_Panel *Panel() const { return panel_; }
    // The sort fields of the sort choice (five entries, empty ones last).
    QStringList Sort_Fields() const;
    // The chart's filter text: the boxes of this station's view.
    static QString Chart_Filter();
    static QString View_Name();   // V_tmp_Dorvik_<n>

public Q_SLOTS:
    // Builds the views from the rows; then -2 SMS, -1 chart, 1 to 13 a
    // layout, any other number nothing more. False when a view was not made
    // (or a row's input was refused).
    bool S_Data(int layout);
    void cmdSelect_Click();
    void cmdChart_Click();
    void cmdSMS_Click();
    void cmdReport_Click(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    Filter_Panel *panel_ = nullptr;
    QComboBox *sort_ = nullptr, *layout_ = nullptr;
};
