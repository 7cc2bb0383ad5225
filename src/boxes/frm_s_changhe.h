// frm_S_Changhe: one operation type for several pending emptying turns at
// once. The turns window hands the turns over in Sel_ID_S_T_List; a
// successful save empties it, Exit leaves it filled.
//
// Turns_Set_Type is the bulk change itself, shared with the receipts-by-
// number window: the edit right, one statement over the turns that are
// still pending (a turn collected or deleted meanwhile at another
// workstation is left alone and named to the user) and a log entry per
// changed turn.
#pragma once
#include "ui/form.h"
#include <QList>
#include <QString>
#include <QtGlobal>

class Z_Select;

// The turns the dialog is opened over: their numbers, comma-separated, the
// last ticked first. The dialog empties it after a successful change.
inline QString Sel_ID_S_T_List;

// The turn numbers of a comma-separated list ("135,121,120"); false when a
// piece is not a whole number (blanks around a piece are allowed).
bool Turn_Numbers(const QString &list, QList<qint64> *numbers);

// What a bulk change did.
struct Type_Change
{
    bool ran = false;           // the statement ran (false: refused or failed)
    QList<qint64> changed;      // the turns that took the type
    QList<qint64> skipped;      // listed turns no longer pending (or gone)
};

// Sets the operation type `type` on the listed turns still pending. Needs the
// edit right (refused with its message). The skipped turns are named in a
// message titled `caption`; each changed turn is logged under its number.
Type_Change Turns_Set_Type(const QList<qint64> &turns, int type, const QString &caption);

class frm_S_Changhe : public Form_Base
{
    Q_OBJECT
public:
    explicit frm_S_Changhe(QWidget *parent = nullptr);
    Z_Select *Type_Box() const { return type_; }

public Q_SLOTS:
    void cmdSave_Click();
    void cmdExit_Click() override;

private:
    Z_Select *type_ = nullptr;
};
