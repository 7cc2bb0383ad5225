// Frm_S_Dorvik: the box register. One box of S_Dorvik with its route and
// row number, type, emptying period and dates, keeper, address, group,
// recruiter, skill, trade and the two custom fields. Opened on the box
// Sel_Code_S names (0: a new box with the next code); the save warns of a
// keeper already registered and asks before a code change, which moves the
// box's emptyings and messages with it.
#pragma once
#include "core/database.h"
#include "ui/form.h"

class QComboBox;
class QLabel;
class QLineEdit;

class Frm_S_Dorvik : public Form_Base
{
    Q_OBJECT
public:
    explicit Frm_S_Dorvik(QWidget *parent = nullptr);
    // TxT(0..13), in box order.
    static const Field_Table Table;
    static const QStringList Periods, Salutations, Shifts;

    // The code the window was opened with; 0 for a new box.
    double Current_Code() const { return current_; }
    bool Code_Locked() const;

    // The boxes of the duplicate question: other boxes (than `code`) whose
    // keeper has the name and surname, or the telephone, or the mobile, each
    // as its line of the question; at most `limit` rows.
    static QStringList Same_Keeper(double code, const QString &name, const QString &surname, const QString &tel,
                                   const QString &mobile, int limit = 30, bool *failed = nullptr);

public Q_SLOTS:
    bool L_Data(double code);
    bool S_Data(double code);
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    // The route was entered: an empty row number gets the route's next.
    void Route_Entered();

protected:
    void closeEvent(QCloseEvent *e) override;
    void Version_Reload() override { L_Data(current_); }

private:
    QWidget *Select(int i) const { return Item(QStringLiteral("Z_Select"), i); }
    QComboBox *Combo(int i) const;
    QLineEdit *Box(int i) const;
    void Lock_Code(bool on);
    bool Checks();
    double current_ = 0;
    QLabel *customCaption_ = nullptr;
};
