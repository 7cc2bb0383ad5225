// A group's id and name, for a new group under a parent or for renaming
// (and renumbering) one. Its path code follows its parent's.
#pragma once
#include "ui/form.h"

class frm_G_New : public Form_Base
{
    Q_OBJECT
    Q_PROPERTY(qlonglong Code_G MEMBER Code_G)
    Q_PROPERTY(qlonglong Code_GB MEMBER Code_GB)
    Q_PROPERTY(QString Name_G MEMBER Name_G)
public:
    static const Field_Table Table;

    explicit frm_G_New(QWidget *parent = nullptr);

    // The group to rename, 0 for a new group.
    qlonglong Code_G = 0;
    // The parent of a new group; 0 keeps the group's parent.
    qlonglong Code_GB = 0;
    // After a save: the name as typed.
    QString Name_G;
    // After a save: the group's id as stored.
    qlonglong Saved_ID = 0;

    // Shows the group's id and name.
    bool L_Data(qlonglong code);
    // Writes the group; true when stored.
    bool S_Data(qlonglong code);

public Q_SLOTS:
    void cmdSave_Click();

protected:
    void showEvent(QShowEvent *e) override;
    void Version_Reload() override { L_Data(Code_G); }

private:
    // The load, once the caller has said which group: a new group gets the
    // next free id.
    void Form_Load();
    bool loaded_ = false;
};
