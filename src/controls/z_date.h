// Persian date entry: year, month and day boxes joined as "1390/01/01".
#pragma once
#include "controls/z_digitbox.h"

class Z_Date : public Z_ThreeBox
{
    Q_OBJECT
    Q_PROPERTY(bool IS_Sal READ IS_Sal WRITE Set_IS_Sal)
    Q_PROPERTY(bool RightToLeft READ RightToLeft WRITE Set_RightToLeft)
public:
    explicit Z_Date(QWidget *parent = nullptr);

    // Year, "/", month, "/", day exactly as the boxes stand.
    QString Text() const override;
    // Fills the boxes from a date text and repairs impossible parts: a year
    // below 1250 becomes 1390, a month above 12 becomes 12 and below 1
    // becomes 01, a day the month does not have becomes 01 (a day of 00
    // stays until the day box is left).
    void setText(const QString &text) override;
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
    void Place_Boxes() override;

private:
    // The last day of the month the boxes show (31 while the month is no month).
    int Day_Limit() const;
    // A day beyond it becomes 01.
    void Repair_Day();
    bool isSal_ = true;
};
