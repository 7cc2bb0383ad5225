// frm_S_Pr: the emptying-turns window, in one of two modes fixed when it
// loads.
//
// Issue mode (the dynamic property IS_List_Takhlie true, set by the opener
// before the window is shown): the boxes of this station's overdue view
// V_S_Takhlie_Not_<n> that have no pending turn, every one ticked; the
// ticked boxes get a pending turn each with one collector, operation type
// and date, and exactly the new turns' receipts print.
//
// Collection mode (the property false or absent, as the menu opens it):
// every pending turn, optionally of one collector; a turn is collected
// through the emptying window, ticked turns are deleted, given an operation
// type through frm_S_Changhe or their receipts printed again, and a row's
// box opens in the box register.
//
// Both lists are grids with a tick column (the second from the end) and the
// row number (the last); column 0 holds the row's key (the box code in issue
// mode, the turn number in collection mode). The search chooser offers the
// columns of the mode; its typed text is bound.
#pragma once
#include "lists/list_engine.h"
#include "ui/form.h"
#include "ui/mdlreport.h"
#include <QList>
#include <QtGlobal>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class Z_Date;
class Z_SH;
class Z_Select;
class zGrid;
class zGridGroup;

class frm_S_Pr : public Form_Base
{
    Q_OBJECT
public:
    explicit frm_S_Pr(QWidget *parent = nullptr);
    ~frm_S_Pr() override;

    // The opener's flag: true opens the window in issue mode.
    static constexpr const char *Mode_Property = "IS_List_Takhlie";

    // The load: the mode from the flag, the list, the controls of the mode.
    // Runs once, when the window is first shown, unless called before.
    void Form_Load();
    bool Issue_Mode() const { return issue_; }

    zGrid *MSH() const { return msh_; }
    zGridGroup *Grid_Group() const { return group_; }
    QComboBox *Find_Field() const { return findField_; }
    QLineEdit *Find_Text() const { return findText_; }
    QCheckBox *Tick_All() const { return tickAll_; }
    QLabel *Count_Label() const { return count_; }
    QComboBox *Print_Kind() const { return printKind_; }
    Z_SH *Collector() const { return collector_; }          // Z_SH(0): of the new turns
    Z_SH *Collector_Filter() const { return filter_; }      // Z_SH(1): of the collection list
    Z_Select *Type() const { return type_; }
    Z_Date *Date() const { return date_; }
    int Data_Rows() const;
    // The grid's tick column: the second from the end.
    int Tick_Col() const;

    // The keys of the ticked rows, the last ticked row first, joined by ",";
    // shows their count.
    QString Selected_Codes();
    // The receipt printout of these turns in the chosen layout.
    Report_Request Print_Request(const QList<qint64> &turns) const;
    // The turns the last issue stored (its receipts are the ones printed).
    const QList<qint64> &Last_Issued() const { return issued_; }

public Q_SLOTS:
    void SMA();
    void SMA_S_Sodor();
    void SMA_S_Vosol();
    void cmdFind_Click();
    void Check1_Click();
    void Picture1_Click();
    void cmd_MSHPrint_Click();
    // issue mode
    void cmdSave_Click();
    bool Mdl_Save_Hoghogh(const QString &codes);
    // collection mode
    void cmdVosol_Click();
    void cmdDelete_Click();
    void cmd_CH_Click();
    void cmdPrint_Click();
    // both
    void cmdEdit_Click();
    void cmdExit_Click() override;

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    bool Flag() const;
    void Fill(const List_Def &look, const QString &sql, const QVariantList &binds);
    void Lay_Columns();
    void Print_Turns(const QList<qint64> &turns);
    // The key (or the column `col`) of the current row as a number; 0 when none.
    qint64 Current_Number(int col) const;
    // Whether a mode's button may act now (the hot key reaches hidden ones).
    bool Shown(const char *button) const;

    bool loaded_ = false;
    bool issue_ = false;
    Sql_Cond find_;             // the search clause every refill appends
    QList<qint64> issued_;
    // Whether a fill ticks every row; off once turns were issued here.
    bool tickOnFill_ = true;
    zGridGroup *group_ = nullptr;
    zGrid *msh_ = nullptr;
    QComboBox *findField_ = nullptr;
    QLineEdit *findText_ = nullptr;
    QCheckBox *tickAll_ = nullptr;
    QLabel *count_ = nullptr;
    QComboBox *printKind_ = nullptr;
    Z_SH *collector_ = nullptr;
    Z_SH *filter_ = nullptr;
    Z_Select *type_ = nullptr;
    Z_Date *date_ = nullptr;
};
