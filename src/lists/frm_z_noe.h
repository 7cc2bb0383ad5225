// The item editor of the accounting-linked type tables (K_SetN, M_SetN,
// K_SetK, M_SetK): code, title and the codes under which the items'
// amounts are posted to the accounting system. The _SetK tables carry no
// heading code.
#pragma once
#include "lists/code_item_form.h"

class QGroupBox;

class frm_Z_Noe : public Code_Item_Form
{
    Q_OBJECT
public:
    explicit frm_Z_Noe(QWidget *parent = nullptr);
    // True for the tables without a heading code.
    bool Without_Heading() const;

protected:
    void Load_Layout() override;
    // Account, heading (not in the _SetK tables), project and cost centre
    // from position 2 on; an empty box is Null.
    QList<QPair<int, QVariant>> Extra_Values() const override;
    void Show_Extra(const Recordset &rs) override;

private:
    // The accounting boxes TxT(2)..TxT(5) in the order their positions run.
    QList<QLineEdit *> Posted_Boxes() const;
    QList<QLineEdit *> boxes_;
};
