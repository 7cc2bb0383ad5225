// Frm_Z_BGN: the archive dialog of the list window. It names the record
// to archive; for a box it also asks the reason (the new state), the date
// and a description, and moves the box's code out of the current range so
// the code can be given to a new box. Collectors and coin vouchers only
// change state. What each kind runs is in its list definition.
#pragma once
#include "ui/form.h"

class QFrame;
class QLineEdit;
class Z_Date;
class Z_Select;
struct List_Record_Def;

class Frm_Z_BGN : public Form_Base
{
    Q_OBJECT
    Q_PROPERTY(double ID_F MEMBER ID_F)
    Q_PROPERTY(int NoeForm MEMBER NoeForm)
public:
    explicit Frm_Z_BGN(QWidget *parent = nullptr);
    ~Frm_Z_BGN() override;

    double ID_F = 0;  // the record to archive; 0 after the dialog closed
    int NoeForm = 0;  // the kind of the list that opened the dialog

    QLineEdit *TxThesab = nullptr;
    QFrame *Frame1 = nullptr;
    Z_Select *Z_Select0 = nullptr;
    Z_Date *Z_Date0 = nullptr;
    QLineEdit *TxT0 = nullptr;

    // Once ID_F and NoeForm are set.
    void Form_Load();
    // The record's description into TxThesab.
    bool L_Data(long long key);
    // Archives the record; true when stored.
    bool S_Data(long long key);

    // The code an archived box with `code` moves to, `taken` of them already
    // ending in its value: code + shift × (10 + taken).
    static long long Moved_Code(long long code, long long taken, bool bigCodes);

public Q_SLOTS:
    void cmdSave_Click();

protected:
    void done(int r) override;

private:
    const List_Record_Def *record() const;
    bool saveBox(long long key);
};
