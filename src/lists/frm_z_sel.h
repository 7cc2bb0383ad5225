// The code-table list and picker: the rows of one code table, narrowed by
// title, a code jumped to by typing it, a row picked (Select_OK and
// Code_Return), and items added, changed and deleted under the user's
// rights. The caller describes the table by name before showing it.
#pragma once
#include "ui/form.h"

class QTableWidget;
class QTimer;
class QLineEdit;

class frm_Z_Sel_HPS : public Form_Base
{
    Q_OBJECT
    Q_PROPERTY(QString Name_Fild MEMBER Name_Fild)
    Q_PROPERTY(QString Name_ID MEMBER Name_ID)
    Q_PROPERTY(QString me_Caption MEMBER me_Caption)
    Q_PROPERTY(QString Name_Name MEMBER Name_Name)
    Q_PROPERTY(QString SQL_Plus MEMBER SQL_Plus)
    Q_PROPERTY(int ID_AM MEMBER ID_AM)
    Q_PROPERTY(QString zCon MEMBER zCon)

public:
    explicit frm_Z_Sel_HPS(QWidget *parent = nullptr);
    ~frm_Z_Sel_HPS() override;

    QString Name_Fild, Name_ID, me_Caption, Name_Name, SQL_Plus;
    int ID_AM = 0;
    QString zCon = QStringLiteral("Con_H");

    QTableWidget *Grid() const { return grid_; }
    QLineEdit *Search_Box() const { return search_; }
    QTimer *Timer1() const { return timer_; }
    // The data rows shown.
    int Data_Rows() const;
    // The code of a data row (0-based), as shown.
    QString Row_Code(int row) const;
    // The typed-code buffer.
    QString Typed_Code() const { return typed_; }

    // The work of loading, once the description is set: the fill and the
    // caption. Runs by itself when the window is first shown.
    void Load();

public Q_SLOTS:
    // Fills the grid again (the title filter applies to this fill only).
    void SMA();
    void cmdSelect_Click();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Search_Changed(const QString &text);
    // A character typed while the grid has the focus.
    void Grid_Key(QChar c);
    void Jump_To_Typed();
    // Opens the table's editor for a new item (code 0) or for `code`.
    void Open_Editor(qlonglong code);
    // True when the row of `code` is still there; otherwise tells the user
    // and fills again.
    bool Row_Still_There(qlonglong code);
    DbConn &Conn() const;
    qlonglong Current_Code() const;

    QTableWidget *grid_ = nullptr;
    QLineEdit *search_ = nullptr;
    QTimer *timer_ = nullptr;
    QString typed_;
    QString filter_;
    QVariantList filterBinds_;
    bool loaded_ = false;
};
