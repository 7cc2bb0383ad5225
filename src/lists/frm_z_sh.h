// frm_Z_SH: the one list window. A list kind (NoeForm) chooses its
// definition (list_def.h); the window runs the definition's query with the
// quick search, the fixed filter, the advanced search, the page size and
// the archive toggle, and offers picking, the grid's preview and export,
// Save and Exit.
#pragma once
#include "lists/list_engine.h"
#include "ui/form.h"
#include <QVariant>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class zGrid;
class zGridGroup;
class Z_Date;
class frm_Z_SH_Find;

// Hand-over globals of the lists.
inline long long Sel_Code_S = 0; // the box an edit form opens
inline long Sel_Code_M = 0;      // the aid-recipient file whose members are listed
// Globals the extra buttons of the sister editions' lists set while the list
// or form they open is showing.
inline long Sel_Code_KTH = 0;       // the service order whose payments are listed
inline long Sel_Code_TJ = 0;        // the wreath order whose payments are listed
inline long Sel_Code_BB = 0;        // the sheep order whose payments are listed
inline long Sel_Code_MP = 0;        // the admission whose list is open
inline long Sel_Code_BB_Zebh = 0;   // the sheep order whose slaughter record opens
inline long Sel_Code_BB_Tahvil = 0; // the sheep order whose delivery record opens
inline long Sel_Code_AM = 0;        // the family member whose forms open

// Sets the hand-over global of that name (unknown names: nothing).
void List_Set_Hand_Over(const QString &name, long long value);

// The state of a donor's pledge with its date, after the edit right and the
// question, logged with it; false when refused, declined, or when the
// update failed (a pledge gone meanwhile changes nothing).
bool Set_K_Bedehi_BGN(long code, int state, const QString &date);

class frm_Z_SH : public Form_Base
{
    Q_OBJECT
public:
    explicit frm_Z_SH(QWidget *parent = nullptr);
    ~frm_Z_SH() override;

    // set by the opener before the load
    long NoeForm = 0;
    QString SQL_Filter;
    bool IS_Select = false;

    // state
    Sql_Cond SQL_Find;       // the advanced-search condition in force, values bound
    ZSH_Fild_List Fild_List; // the kind's search fields
    long long Code_Row = 0;  // key of the current row; 0 when none
    long Top_Select = 200;   // this window's page size
    long long Picked = 0;    // the key picked by Select; 0 when none

    // controls
    zGridGroup *zGridGroup1 = nullptr;
    zGrid *MSH = nullptr;
    QLabel *lblFind = nullptr, *lblDate = nullptr, *lblPrint = nullptr;
    QComboBox *Combox0 = nullptr, *Combox1 = nullptr, *Combox2 = nullptr;
    QLineEdit *TxT0 = nullptr;
    QCheckBox *CheBox0 = nullptr;
    Z_Date *Z_Date0 = nullptr; // the date a pledge state is written with
    QPushButton *cmdFind = nullptr, *cmd_Find_P = nullptr;
    QToolButton *Picture1 = nullptr, *cmd_MSHPrint = nullptr;
    QFrame *Frame1 = nullptr;
    QPushButton *cmdNew = nullptr, *cmdEdit = nullptr, *cmdDelete = nullptr, *cmdBGN = nullptr,
                *cmdActive = nullptr, *cmdTahghigh = nullptr, *cmdPrint = nullptr, *cmdPeyvast = nullptr,
                *cmdDiabet = nullptr, *cmdSMS = nullptr, *cmdSave = nullptr, *cmdSelect = nullptr,
                *cmdExit = nullptr;

    // The load: caption, skin, the page size 200 and the first query.
    void Form_Load();
    bool Loaded() const { return loaded_; }
    // The definition of this window's kind (nullptr when it has none).
    const List_Def *Def() const;

public Q_SLOTS:
    // Runs the query (false) or only lays the list out again (true).
    void SMA(bool Is_Refresh = false);
    void cmdFind_Click();
    void cmd_Find_P_Click();
    void cmdSelect_Click();
    void cmdSave_Click();
    void cmdExit_Click() override;
    void cmd_MSHPrint_Click();
    void Picture1_Click();
    // The record actions: New and Edit open the kind's edit form and query
    // again when it saved; Delete asks twice, deletes and logs; the archive
    // dialog and reactivation.
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdBGN_Click();
    void cmdActive_Click();
    // Prints the current row as the kind's print definition says.
    void cmdPrint_Click();
    // The mobile of the row's person, checked, then the one-person SMS composer.
    void cmdSMS_Click();
    // The extra buttons: each runs its action of the kind's definition.
    void cmdTahghigh_Click();
    void cmdDiabet_Click();
    void cmdPeyvast_Click();

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void done(int r) override;

private:
    void listProcedure(const Sql_Cond &filter, bool isRefresh);
    void archiveButtons();
    void flowButtons();
    void pageSize(int index);
    void layoutWindow(bool isRefresh);
    void rowChanged();
    void gridKey(int key);
    QPushButton *button(const QString &name, const QString &caption, bool shown);
    void openRecord(const List_Record_Def &r, long long key, bool edit);
    void afterRecordForm();
    bool deleteRecord(const List_Def &d, long long key);
    void extraAction(QPushButton *button);
    double cellNumber(int column) const;
    void printRecord(const List_Def &d, double key);
    bool acting_ = false; // a record action is running (a second click waits for nothing)
    bool loaded_ = false;
    bool inSma_ = false;
    // The advanced search, kept while the window lives; a window of its own
    // (no child of this one, whose controls are found by name).
    std::unique_ptr<frm_Z_SH_Find> findForm_;
};

// The list opener: a kind without a definition opens nothing; otherwise it
// checks the user's right to the kind, shows a new list
// window modally and, in pick mode, returns the picked key (0 when none);
// Empty when refused or not picking. Code_Return holds the same key.
QVariant Mdl_Show_List_Window(QWidget *owner, long noeForm, bool isSelect, bool showSave, const QString &filter);
