// The edition settings form: row ID_SH of S_Setting in the edition
// database (account codes for the accounting hand-over, the list row limit,
// the backup folder, signatures, the box-card text and the captions of the
// custom fields). Saving also brings the matching globals up to date.
#pragma once
#include "ui/form.h"
#include <QStringList>
#include <QVariantList>

struct DbConn;

// Writes the settings row keyed by ID_SH in one statement: an update of the
// given columns when the row is there, else an insert of them with ID_SH.
// Errors are reported by the access layer; nothing is half-written.
bool Setting_Row_Write(DbConn &c, const QString &table, bool exists, const QStringList &columns,
                       const QVariantList &values);
// Puts a value read from the database into a box: Null shows empty.
void Setting_Box_Show(QWidget *box, const QVariant &value);

class Frm_S_Setting : public Form_Base
{
    Q_OBJECT
public:
    explicit Frm_S_Setting(QWidget *parent = nullptr);
    // The columns edited by TxT(0..12), in box order.
    static const QStringList Columns;

public Q_SLOTS:
    bool L_Data(const QVariant &key);
    bool S_Data(const QVariant &key);
    void cmdSave_Click();
};
