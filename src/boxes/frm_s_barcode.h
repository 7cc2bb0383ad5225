// frm_S_Barcode: pending emptying turns gathered by the number printed on
// their receipts, typed or read by a barcode scanner (digits, then Enter),
// listed in the grid MSH, then given one operation type together,
// reprinted, or printed as the grid.
//
// The list is a session-temporary table of the edition connection
// (pg_temp.TMP_TKH), made fresh when the window opens, so a table left on
// the connection by an earlier window is replaced, and dropped when it
// closes. The grid shows the listed turns that are still pending; every
// action works on what the grid shows.
#pragma once
#include "ui/form.h"
#include "ui/mdlreport.h"
#include <QtGlobal>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class zGrid;

class frm_S_Barcode : public Form_Base
{
    Q_OBJECT
public:
    explicit frm_S_Barcode(QWidget *parent = nullptr);
    ~frm_S_Barcode() override;

    zGrid *Grid() const { return msh_; }
    QLineEdit *Entry() const { return entry_; }
    QLabel *Error_Label() const { return error_; }
    QLabel *Count_Label() const { return count_; }
    QComboBox *Type_Box() const { return types_; }
    QComboBox *Print_Kind() const { return printKind_; }
    // False when the list could not be made: the window then holds no grid,
    // types nor print kind.
    bool List_Ready() const { return ready_; }
    // The grid's data rows.
    int Data_Rows() const;
    // The reprint as cmdPrint_Click runs it: the template of the print kind
    // and the selection of the listed turns.
    Report_Request Reprint_Request() const;

public Q_SLOTS:
    void SMA();
    // The turn numbers of the grid's rows, the last row first, joined by ",".
    QString Ghabz_Select() const;
    void ADD_Ghabz();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void cmdVosol_Click();
    void cmd_MSHPrint_Click();
    void cmdExit_Click() override;

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void Show_Ghabz_Error(const QString &text);
    void Drop_List();

    bool ready_ = false;
    QLineEdit *entry_ = nullptr;
    QLabel *error_ = nullptr;
    QLabel *count_ = nullptr;
    zGrid *msh_ = nullptr;
    QComboBox *types_ = nullptr;
    QComboBox *printKind_ = nullptr;
    QPushButton *vosol_ = nullptr;
};
