// Frm_S_Takhlie: one emptying of one box (S_Takhlie): the box, what the
// collector found (the operation type), the amount, the collector's receipt
// number, the emptying and registration dates, the collector, a new serial
// for the box, a description and the custom field. Beside them the box's
// current serial and the statistics of its earlier emptyings.
//
// Opened on the emptying Sel_ID_S_T names (0: a new one); with IS_Vosol an
// issued turn is being collected: the type starts at 1, the amount has the
// focus and a save closes the window. A save stores the row, the box's new
// serial and the log together, offers the thank-you message and proposes
// the next receipt number.
#pragma once
#include "core/database.h"
#include "ui/form.h"

class QLabel;
class QLineEdit;
class Z_Date;
class Z_Price;
class Z_Select;
class Coin_Pick;

class Frm_S_Takhlie : public Form_Base
{
    Q_OBJECT
public:
    explicit Frm_S_Takhlie(QWidget *parent = nullptr);

    // The TxT boxes.
    enum { T_Receipt = 0, T_Serial = 1, T_Matn = 2, T_Custom = 3 };
    // What the description column holds.
    static constexpr int Matn_Max = 50;

    // The statement that reads an emptying by its id.
    static inline const QString Emptying_Sql = QStringLiteral("Select * from S_Takhlie Where ID_S_T = ?");

    // The emptying shown; 0 while it is new.
    long Current_ID() const { return current_; }

    Coin_Pick *Box() const;
    Coin_Pick *Collector() const;
    Z_Select *Type() const;
    Z_Price *Amount() const;
    Z_Date *Date(int i) const;   // 0 emptying, 1 registration
    QLineEdit *Serial_Now() const { return serialNow_; }
    // The statistics: latest date, latest amount, sum, largest, average, smallest.
    QString Stat(int i) const;

    // The one-month check: the date of an emptying of the box (any state)
    // dated after a month before `date`; empty when there is none.
    static QString Emptied_Within_Month(qlonglong box, const QString &date, bool *failed = nullptr);

public Q_SLOTS:
    void L_Data(long id);
    bool S_Data(long id);
    void cmdSave_Click();
    void cmdNew_Click();
    void cmdCancel_Click();
    // The box's current serial and the statistics of its emptyings.
    void Load_Box_Stats();

protected:
    void closeEvent(QCloseEvent *e) override;
    bool event(QEvent *e) override;
    void Version_Reload() override { L_Data(current_); }

private:
    void New_Emptying();
    void Type_Entered();
    void Set_Amount_On(bool on);
    // Into view mode (false) or edit mode (true); the amount follows `amountOn`
    // in edit mode and is off in view mode.
    void Set_Edit(bool on, bool amountOn);
    bool Edit_Mode() const;
    // The row, the box's serial and the log in one transaction.
    bool Write_Emptying(long id);

    long current_ = 0;
    bool firstActivation_ = true;
    QVariant loadedSerial_;   // the serial the loaded row carried
    QLineEdit *serialNow_ = nullptr;
    QList<QLineEdit *> stats_;
    QLabel *lblPrice_ = nullptr;
    QLabel *lblHorof_ = nullptr;
    QLabel *customCaption_ = nullptr;
};
