// A small data form built on the form framework the way every data form of
// the program is: conventional buttons, TxT / Combox / CheBox arrays, two
// own-control stand-ins driven by name only (Z_Date, Z_Select), and a grid
// MSH. Its Click handlers record what was pressed. Beside it, a form declared
// by a field table over the test table T_Fields.
//
// Include it from a test and add  #include "moc_form_example.cpp"  once.
#pragma once
#include "core/database.h"
#include "core/msgbox.h"
#include "ui/form.h"
#include "ui/numformat.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

// Shows a form and waits until it is the active window.
inline bool Show_Active(QWidget *form)
{
    form->show();
    return QTest::qWaitForWindowActive(form);
}

// A key as the user presses it: delivered to the focused control.
inline void Press_Key(QWidget *form, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == form ? focus : form, k, mods);
}

// An own control as the framework sees it: Enabled, Text and Clear through
// the meta-object system, three inner boxes.
class Example_Date : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ enabled WRITE setEnabledAll)
    Q_PROPERTY(QString Text READ text WRITE setText)
public:
    explicit Example_Date(QWidget *parent = nullptr) : QWidget(parent)
    {
        auto *l = new QHBoxLayout(this);
        for (auto *&b : boxes) {
            b = new QLineEdit(this);
            l->addWidget(b);
        }
    }
    bool enabled() const { return boxes[1]->isEnabled(); }
    void setEnabledAll(bool on)
    {
        for (auto *b : boxes)
            b->setEnabled(on);
        setEnabled(on);
    }
    QString text() const { return boxes[0]->text() + '/' + boxes[1]->text() + '/' + boxes[2]->text(); }
    void setText(const QString &t)
    {
        boxes[0]->setText(t.left(4));
        boxes[1]->setText(t.mid(5, 2));
        boxes[2]->setText(t.right(2));
    }
    Q_INVOKABLE void Clear() { cleared++; }
    int cleared = 0;
    QLineEdit *boxes[3];
};

class Frm_Example : public Form_Base
{
    Q_OBJECT
public:
    explicit Frm_Example(QWidget *parent = nullptr) : Form_Base(parent)
    {
        setObjectName(QStringLiteral("Frm_Example"));
        setWindowTitle(QStringLiteral("فرم نمونه"));
        auto *top = new QVBoxLayout(this);
        for (int i = 0; i < 3; ++i)
            top->addWidget(New_TxT(i, this, 20, i == 1 ? Key_Filter::Digits : Key_Filter::None, i == 0));
        auto *list = Set_Array(new QComboBox(this), QStringLiteral("Combox"), 0);
        list->addItems({QStringLiteral("الف"), QStringLiteral("ب")});
        auto *editable = Set_Array(new QComboBox(this), QStringLiteral("Combox"), 1);
        editable->setEditable(true);
        editable->addItem(QStringLiteral("ج"));
        top->addWidget(list);
        top->addWidget(editable);
        top->addWidget(Set_Array(new QCheckBox(QStringLiteral("فعال"), this), QStringLiteral("CheBox"), 0));
        for (int i = 0; i < 2; ++i)
            top->addWidget(Set_Array(new Example_Date(this), QStringLiteral("Z_Date"), i));
        top->addWidget(Set_Array(new Example_Date(this), QStringLiteral("Z_Select"), 0));
        grid = new QTableWidget(0, 2, this);
        grid->setObjectName(QStringLiteral("MSH"));
        top->addWidget(grid);
        Button_Row({"cmdNew", "cmdEdit", "cmdSave", "cmdDelete", "cmdCancel", "cmdPrint", Row_Gap, "cmdExit"}, top);
        // Stored in the view state: inputs and Save/Cancel disabled, Esc on Exit.
        for (QWidget *w : Array_Items(this, QStringLiteral("TxT")) + Array_Items(this, QStringLiteral("Combox"))
                              + Array_Items(this, QStringLiteral("CheBox")) + Array_Items(this, QStringLiteral("Z_Date"))
                              + Array_Items(this, QStringLiteral("Z_Select")))
            Ctl_Set_Enabled(w, false);
        Ctl(QStringLiteral("cmdSave"))->setEnabled(false);
        Ctl(QStringLiteral("cmdCancel"))->setEnabled(false);
        Form_Load_Common();
    }
    QTableWidget *grid = nullptr;
    QStringList pressed;   // every Click handler run, in order
    QStringList saved;     // TxT(0) of each save
    bool refuseClose = false;

public Q_SLOTS:
    void cmdNew_Click()
    {
        pressed << QStringLiteral("cmdNew");
        Mdl_Change_Mode(this);
        Mdl_Clear_Form(this);
    }
    void cmdEdit_Click() { pressed << QStringLiteral("cmdEdit"); Mdl_Change_Mode(this); }
    void cmdSave_Click()
    {
        pressed << QStringLiteral("cmdSave");
        if (!Mdl_Check_Input(Item(QStringLiteral("TxT"), 0), 0))
            return;
        saved << TxT_Text(0);
        Mdl_Change_Mode(this);
    }
    void cmdCancel_Click()
    {
        pressed << QStringLiteral("cmdCancel");
        Mdl_Change_Mode(this);
        Ctl_Focus(Ctl(QStringLiteral("cmdNew")));
    }
    void cmdDelete_Click() { pressed << QStringLiteral("cmdDelete"); }
    void cmdPrint_Click() { pressed << QStringLiteral("cmdPrint"); }
    void cmdExit_Click() override
    {
        pressed << QStringLiteral("cmdExit");
        Form_Base::cmdExit_Click();
    }

protected:
    void closeEvent(QCloseEvent *e) override
    {
        if (refuseClose)
            e->ignore();
        else
            Form_Base::closeEvent(e);
    }
};

// The test table the field-table form edits, in the edition database.
inline const QString Fields_Example_Table = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS e_dorvik.t_fields (id_f integer PRIMARY KEY, name_f varchar(20), "
    "code_f varchar(10), count_f integer, place_f varchar(30), note_f varchar(100), tel_f varchar(20))");

// A data form declared by its field table alone: one field of each kind, the
// first required; row ID_F of T_Fields.
class Frm_Fields_Example : public Form_Base
{
    Q_OBJECT
public:
    static inline const Field_Table Table = {
        {"Name_F", ":نام", 20, Key_Filter::None, Field_Box::Line, Field_Value::Text, true, true},
        {"Code_F", ":كد", 10, Key_Filter::Digits, Field_Box::Line, Field_Value::Text_Or_Null},
        {"Count_F", ":تعداد", 5, Key_Filter::Digits, Field_Box::Line, Field_Value::Number},
        {"Place_F", ":محل", 30, Key_Filter::None, Field_Box::Line, Field_Value::Trimmed},
        {"Note_F", ":توضيحات", 100, Key_Filter::None, Field_Box::Lines},
        {"Tel_F", ":تلفن", 20},
    };
    explicit Frm_Fields_Example(QWidget *parent = nullptr) : Form_Base(parent)
    {
        setObjectName(QStringLiteral("Frm_Fields_Example"));
        setWindowTitle(QStringLiteral("فرم فيلدها"));
        auto *top = new QVBoxLayout(this);
        auto *rows = new QFormLayout;
        New_Fields(Table);
        Field_Rows(rows, 0, int(Table.size()) - 1);
        top->addLayout(rows);
        Save_Exit_Row(top);
        Form_Load_Common();
    }
    bool L_Data(qlonglong key) { return Fields_Load(Con_H, QStringLiteral("T_Fields"), QStringLiteral("ID_F"), key); }
    bool S_Data(qlonglong key) { return Fields_Save(Con_H, QStringLiteral("T_Fields"), QStringLiteral("ID_F"), key); }
    qlonglong key = 1;

public Q_SLOTS:
    void cmdSave_Click()
    {
        if (S_Data(key))
            Mdl_Unload_Form(this);
    }
};
