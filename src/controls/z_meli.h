// National-code entry: boxes of 3, 6 and 1 digits joined as "ddd-dddddd-d".
#pragma once
#include "controls/z_digitbox.h"

class Z_Meli : public Z_ThreeBox
{
    Q_OBJECT
public:
    explicit Z_Meli(QWidget *parent = nullptr);

    // The three boxes joined with "-", or "" when their digits are all zero
    // or they are empty.
    QString Text() const override;
    // Splits a code into the boxes with leading zeros kept (001-000002-3);
    // "" empties them. Ten digits without dashes are split 3, 6, 1.
    void setText(const QString &text) override;

    QSize sizeHint() const override { return {127, 27}; } // 1905 twips wide, boxes 405 high

protected:
    void Select_On_Enter(int box) override;
    void Place_Boxes() override;
};
