// The edition settings form: row ID_SH of S_Setting in the edition
// database (account codes for the accounting hand-over, the list row limit,
// the backup folder, signatures, the box-card text and the captions of the
// custom fields). Saving also brings the matching globals up to date.
#pragma once
#include "ui/form.h"

class Frm_S_Setting : public Form_Base
{
    Q_OBJECT
public:
    explicit Frm_S_Setting(QWidget *parent = nullptr);
    // The fields TxT(0..12) edit, in box order.
    static const Field_Table Table;

public Q_SLOTS:
    bool L_Data(const QVariant &key);
    bool S_Data(const QVariant &key);
    void cmdSave_Click();

protected:
    void Version_Reload() override { L_Data(QVariant()); }
};
