// Frm_S_G_Pol: the coin voucher report. Six filter rows narrow the coin
// vouchers into V_tmp_Pol, one row per voucher with at least one line and
// its total over the lines that pass; printed simple (S_Pol) or with the
// lines (S_Pol_G).
#pragma once
#include "reports/filter_rows.h"
#include "ui/form.h"

class QComboBox;

class Frm_S_G_Pol : public Form_Base
{
    Q_OBJECT
public:
    explicit Frm_S_G_Pol(QWidget *parent = nullptr);

    Filter_Panel *Panel() const { return panel_; }
    QStringList Sort_Fields() const;

public Q_SLOTS:
    // Builds V_tmp_Pol; layout 0 or 1 is printed, any other number shows
    // nothing. False when the view was not made.
    bool S_Data(int layout);
    void cmdSelect_Click();

private:
    Filter_Panel *panel_ = nullptr;
    QComboBox *sort_ = nullptr, *layout_ = nullptr;
};
