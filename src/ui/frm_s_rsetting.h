// The print settings of the box work report: the texts of row ID_SH of
// S_RSetting (edition database), which the work-report template prints.
// The boxes stand where their texts stand on the printed page; box i edits
// the column at position i + 1 of the row.
#pragma once
#include "ui/form.h"

class frm_S_RSetting : public Form_Base
{
    Q_OBJECT
public:
    explicit frm_S_RSetting(QWidget *parent = nullptr);
    // The columns in their stored order after ID_SH (used when the table
    // cannot be read for its own order).
    static const QStringList Columns;

public Q_SLOTS:
    bool L_Data(const QVariant &key);
    bool S_Data(const QVariant &key);
    void cmdSave_Click();
};
