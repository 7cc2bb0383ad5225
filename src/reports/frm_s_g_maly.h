// Frm_S_G_Maly: the financial report. Over the emptyings of the boxes in
// this station's box view V_tmp_Dorvik_<n>, V_tmp_Maly gives one row per
// box and operation type with the total, number, smallest, largest and
// average amount and the latest date of its emptyings. Seven rows narrow
// the emptyings before they are summed, five the rows by their figures.
// The view is printed in one of four layouts (the work report with the
// emptying rows), drawn as chart kind 7 (its chart form: one row per box
// and collector), or sent to the group SMS composer with one recipient per
// row.
#pragma once
#include "reports/filter_rows.h"
#include "ui/form.h"

class QComboBox;

class Frm_S_G_Maly : public Form_Base
{
    Q_OBJECT
public:
    explicit Frm_S_G_Maly(QWidget *parent = nullptr);

    Filter_Panel *Panel() const { return panel_; }
    // The sort fields of the sort choice (three entries, empty ones last).
    QStringList Sort_Fields() const;
    // The work report's selection: the emptying-level ranges of the ticked
    // rows as formula pieces (" And {S_Takhlie.Price} In 100 To 500"...).
    QString Work_Pieces() const;

public Q_SLOTS:
    // Builds V_tmp_Maly from the rows; then -2 SMS, -1 chart, 1 to 4 a
    // layout, any other number nothing more. False when a view was not
    // made (or a row's input was refused).
    bool S_Data(int layout);
    void cmdSelect_Click();
    void cmdChart_Click();
    void cmdSMS_Click();

private:
    Filter_Panel *panel_ = nullptr;
    QComboBox *sort_ = nullptr, *layout_ = nullptr;
};
