// What the code-table item editors share: the table's description by
// name, the proposed code of a new item, loading and writing the row by
// column position (code in position 0, title in position 1), the checks
// before a save and the operation log.
#pragma once
#include "ui/form.h"

class QLineEdit;
class QVBoxLayout;
class Recordset;

class Code_Item_Form : public Form_Base
{
    Q_OBJECT
    Q_PROPERTY(QString Name_Fild MEMBER Name_Fild)
    Q_PROPERTY(QString Name_ID MEMBER Name_ID)
    Q_PROPERTY(QString me_Caption MEMBER me_Caption)
    Q_PROPERTY(QString Name_Name MEMBER Name_Name)
    Q_PROPERTY(QString SQL_Plus MEMBER SQL_Plus)
    Q_PROPERTY(int Code_Data MEMBER Code_Data)
    Q_PROPERTY(int ID_AM MEMBER ID_AM)
    Q_PROPERTY(QString zCon MEMBER zCon)

public:
    // The description, set by name before the window is shown.
    QString Name_Fild, Name_ID, me_Caption, Name_Name, SQL_Plus;
    int Code_Data = 0; // 0: a new item
    int ID_AM = 0;     // the parent of a child table's item
    QString zCon = QStringLiteral("Con_H");

    ~Code_Item_Form() override;

    QLineEdit *Code_Box() const { return code_; }
    QLineEdit *Title_Box() const { return title_; }

    // The work of loading, once the description is set: the caption, and
    // the item's row or the proposed code. Runs by itself when the window
    // is first shown.
    void Load();

public Q_SLOTS:
    bool L_Data(qlonglong code);
    bool S_Data(qlonglong code);
    void cmdSave_Click();

protected:
    // codeLength: the code box's length; bold: the focus tint writes bold.
    Code_Item_Form(QWidget *parent, int codeLength, bool bold);
    // The save button, and the place between the title and the buttons
    // where an editor puts its own boxes.
    QPushButton *Save_Button() const { return save_; }
    QVBoxLayout *Extra_Area() const { return extra_; }
    // Enter in `from` moves to `to`, only when `from` holds text when
    // `whenFilled`.
    void Enter_Next(QWidget *from, QWidget *to, bool whenFilled);
    // Work of Load after the caption; the accounting editor lays its boxes out.
    virtual void Load_Layout() {}
    // The positions after the title that the editor writes, with their values.
    virtual QList<QPair<int, QVariant>> Extra_Values() const = 0;
    // Shows the positions after the title of a row read back.
    virtual void Show_Extra(const Recordset &rs) {}
    // The item text of the operation log and of the window's caption.
    QString Caption_Text() const { return QStringLiteral("تعريف ") + me_Caption; }

    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void Version_Reload() override { L_Data(Code_Data); }

private:
    bool Check_Input();
    DbConn &Conn() const;
    QString Row_Sql() const;

    QLineEdit *code_ = nullptr;
    QLineEdit *title_ = nullptr;
    QPushButton *save_ = nullptr;
    QVBoxLayout *extra_ = nullptr;
    QList<QPair<QWidget *, QPair<QWidget *, bool>>> enters_;
    bool loaded_ = false;
};
