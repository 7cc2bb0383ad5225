// Code lookup by list kind: the member of the lookup family whose picker is
// the list window of a list kind (z_Noe) in pick mode, for records that
// have a list of their own (boxes, collectors). The code box holds at most
// 11 digits and z_ID is read unrounded, beyond the 32-bit range. The lookup
// finds only records whose state BGN equals z_BGN (any state when z_BGN is
// negative), always on the edition connection.
//
// Keys, focus, Esc, layout and stored settings are those of the family
// (z_lookup_base.h). The list window is reached through the list opener
// (Mdl_Show_List), which checks the user's right to the kind first.
#pragma once
#include "controls/z_lookup_base.h"

class Z_SH : public Z_Lookup_Base
{
    Q_OBJECT
    Q_PROPERTY(double z_ID READ z_ID WRITE set_z_ID)
    Q_PROPERTY(int z_Noe READ z_Noe WRITE set_z_Noe)
    Q_PROPERTY(int z_BGN READ z_BGN WRITE set_z_BGN)

public:
    explicit Z_SH(QWidget *parent = nullptr);

    // The code box's number, unrounded (0 when empty); writing puts the
    // number's digits in the code box and looks it up.
    double z_ID() const;
    void set_z_ID(double id);
    // The list kind the picker opens.
    int z_Noe() const { return noe_; }
    void set_z_Noe(int kind) { noe_ = kind; }
    // The state the lookup finds (BGN); negative: any state.
    int z_BGN() const { return bgn_; }
    void set_z_BGN(int state) { bgn_ = state; }

    // The name of the record, empty when there is none in the state z_BGN.
    void Lookup() override;
    // The list window of z_Noe in pick mode; no pick, or a refused right,
    // changes nothing.
    void Open_Picker() override;

protected:
    const QList<Setting> &Settings() const override;

private:
    int noe_ = 0;
    int bgn_ = 1;
};
