// Persian date entry: year, month and day boxes joined as "1390/01/01".
#pragma once
#include "controls/z_digitbox.h"

class Z_Date : public Z_ThreeBox
{
    Q_OBJECT
    Q_PROPERTY(bool IS_Sal READ IS_Sal WRITE Set_IS_Sal)
    Q_PROPERTY(bool RightToLeft READ RightToLeft WRITE Set_RightToLeft)
    Q_PROPERTY(bool Day_In_Month READ Day_In_Month)
public:
    explicit Z_Date(QWidget *parent = nullptr);

    // Year, "/", month, "/", day exactly as the boxes stand.
    QString Text() const override;
    // Fills the boxes from a date text as it is, without repairs: a date
    // read from a record shows, and is read back, as it was stored. Only
    // what the user types is repaired and checked.
    void setText(const QString &text) override;
    // False when the user has typed in the control since its text was last
    // set and the day is one its month does not have (the 31st of the
    // seventh to eleventh months, the 30th of the twelfth outside a leap
    // year). A date as it was set is never refused.
    bool Day_In_Month() const;
    // The month box's state.
    bool Enabled() const override;
    // Whether the year box is shown; hidden, its text still leads Text.
    bool IS_Sal() const { return isSal_; }
    void Set_IS_Sal(bool on);
    bool RightToLeft() const;
    void Set_RightToLeft(bool on);

    // The design's 1290 x 300 twips, or what the boxes need to show their
    // digits whole in their font and look.
    QSize sizeHint() const override;

protected:
    void Repair_On_Change(int box) override;
    void Select_On_Enter(int box) override;
    void Repair_On_Leave(int box) override;
    void Full_Box_Typed(int box) override;
    void Place_Boxes() override;

private:
    // The last day of the month the boxes show (31 while the month is no
    // month; the twelfth has its leap day while the year is not whole).
    int Day_Limit() const;
    // Boxes the user has typed in since the text was last set.
    bool typed_[3] = {};
    bool isSal_ = true;
};
