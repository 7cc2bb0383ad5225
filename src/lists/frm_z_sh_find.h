// frm_Z_SH_Find: the advanced search of the list window. Up to three
// conditions over the list's search fields, each a field, one of ten
// operators and one or two values, joined by AND or OR. The confirm button
// builds one condition, xForm_Find, that the list window adds to its query:
// " AND (...)" with every value bound, so that an OR inside it never reaches
// past the list's own conditions.
//
// The dialog knows nothing of the list kind: the owner hands it the search
// fields as three texts (each entry followed by "@@@"): the captions, the
// SQL expressions and the words True or False for the numeric flags. It
// hides itself when done and keeps its rows for the next showing.
#pragma once
#include "lists/list_engine.h"
#include "ui/form.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frm_Z_SH_Find : public Form_Base
{
    Q_OBJECT
public:
    explicit frm_Z_SH_Find(QWidget *parent = nullptr);
    ~frm_Z_SH_Find() override;

    // set by the owner before the first showing
    QString ZF_Cap, ZF_Name, ZF_ADAD;
    // the result: the condition built by the confirm button; empty after Exit
    Sql_Cond xForm_Find;
    // True when the last showing ended with the confirm or the Exit button
    // (false when the window was closed otherwise)
    bool Answered = false;

    // The ten operators, in the order of the operator choosers.
    static const QStringList &Operators();
    // The three joins offered between rows.
    static const QStringList &Joins();

    // The search fields the dialog offers (read from the three texts at the
    // first showing).
    const ZSH_Fild_List &Fields() const { return fields_; }

    // controls, by row (0, 1, 2)
    QLabel *lblFind[3] = {};
    QComboBox *Combox_list[3] = {};
    QComboBox *Combox[3] = {};
    QLineEdit *TxT_az[3] = {};
    QLabel *lblFind_Ta[3] = {};
    QLineEdit *TxT_Ta[3] = {};
    QComboBox *Combox_And[2] = {};
    QFrame *Frame1 = nullptr;
    QPushButton *cmdSelect = nullptr, *cmdExit = nullptr;

    // The fields and the rows' first state; runs once, at the first showing.
    void Form_Load();

    // Widens the window and the rows' captions until every caption shows whole.
    void Fit_Row_Captions();

    // The condition of one row as it stands (empty when it has no field).
    Sql_Cond Row_Condition(int row) const;

public Q_SLOTS:
    void cmdSelect_Click();
    void cmdExit_Click() override;

protected:
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void operatorRule(int row);
    void joinRule(int join);
    void rowVisible(int row, bool on);
    bool loaded_ = false;
    ZSH_Fild_List fields_;
};
