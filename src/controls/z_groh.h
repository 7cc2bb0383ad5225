// Group entry: a box's group by its id, its name beside it, and the group
// tree as its picker. It also keeps the group's path code ("1-5-9").
//
// Keys, focus, Esc and layout are those of the lookup family
// (z_lookup_base.h); its inner controls have names of their own, so that
// they never count among the host form's arrays.
#pragma once
#include "controls/z_lookup_base.h"

class Z_Groh : public Z_Lookup_Base
{
    Q_OBJECT
    Q_PROPERTY(int z_ID READ z_ID WRITE Set_z_ID)
    Q_PROPERTY(QString z_Code_GC READ z_Code_GC)
public:
    explicit Z_Groh(QWidget *parent = nullptr);

    Z_DigitBox *TxT(int = 0) const { return Code_Box(); }
    QLineEdit *TxThesab() const { return Name_Box(); }
    QPushButton *CmdFindB(int = 0) const { return Find_Button(); }
    QLabel *Label1() const { return Caption_Label(); }

    // The code box's value as a whole number, 0 when empty. Writing shows
    // the group: its id in the code box, its name and path code found.
    int z_ID() const;
    void Set_z_ID(int id);
    // The path code of the group the last lookup found.
    QString z_Code_GC() const { return codeGC_; }

    // Empties the code box, the name box and the path code; no event.
    Q_INVOKABLE bool Clear();
    // Looks the code box's group up.
    void Lookup() override;
    // Opens the group tree with the current group preselected; the picked
    // group is shown at once. No event.
    void Open_Picker() override;

protected:
    const QList<Setting> &Settings() const override;

private:
    QString codeGC_;
};
