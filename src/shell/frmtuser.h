// The user editor: a user's code, name, password, level, the commands of
// the running edition the user may use and the six operation rights; one
// row of PUser.
#pragma once
#include "core/database.h"
#include "ui/form.h"

class QCheckBox;

// Rights text: each allowed command number as three digits, one after
// another, padded with blanks (or cut) to exactly this width.
constexpr int Rights_Text_Width = 250;
// Flags text: one digit per operation right, padded with blanks to this width.
constexpr int Flags_Text_Width = 10;
constexpr int Operation_Rights = 6;

// The rights and flags columns of PUser for an edition number (1 EN_S/SLW,
// 2 EN_M/MLW, 3 EN_K/KLW, 4 EN_R/RLW); false for any other edition.
bool Edition_Rights_Columns(int edition, QString *rights, QString *flags);

class frmTUser : public Form_Base
{
    Q_OBJECT
public:
    explicit frmTUser(QWidget *parent = nullptr);
    // The user the form shows: PUser.ID_U, 0 for a new user.
    long ID_U() const { return id_; }
    // The rights boxes in index order.
    QList<QCheckBox *> Rights_Boxes() const;

public Q_SLOTS:
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    bool L_Data(long id);
    bool S_Data(long id);
    // One rights box per catalogue command that has a caption.
    void Load_MNU_OB();
    // Ticks the boxes whose command numbers the rights text holds.
    void Load_S_BIN(const QString &rights);
    QString Save_S_BIN() const;
    QString Save_S_Od() const;

protected:
    void Version_Reload() override { L_Data(id_); }

private:
    long id_ = 0;
};
