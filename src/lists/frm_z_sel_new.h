// The item editor of a code table: code and title, and for a child table
// (the streets of a region) its parent and the two texts joined with it.
#pragma once
#include "lists/code_item_form.h"

class frm_Z_Sel_New : public Code_Item_Form
{
    Q_OBJECT
public:
    explicit frm_Z_Sel_New(QWidget *parent = nullptr);

protected:
    // With a parent (ID_AM above 0): position 3 the parent, 4 "parent_code",
    // 5 "parent_title".
    QList<QPair<int, QVariant>> Extra_Values() const override;
};
