// A small data form built on the form framework the way every data form of
// the program is: conventional buttons, TxT / Combox / CheBox arrays, two
// own-control stand-ins driven by name only (Z_Date, Z_Select), and a grid
// MSH. Its Click handlers record what was pressed.
//
// Include it from a test and add  #include "moc_form_example.cpp"  once.
#pragma once
#include "core/msgbox.h"
#include "ui/form.h"
#include "ui/numformat.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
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
        auto *row = new QHBoxLayout;
        for (const char *name : {"cmdNew", "cmdEdit", "cmdSave", "cmdDelete", "cmdCancel", "cmdPrint", "cmdExit"})
            row->addWidget(New_Button(QLatin1String(name), QLatin1String(name)));
        top->addLayout(row);
        // Stored in the view state: inputs and Save/Cancel disabled, Esc on Exit.
        for (QWidget *w : Array_Items(this, QStringLiteral("TxT")) + Array_Items(this, QStringLiteral("Combox"))
                              + Array_Items(this, QStringLiteral("CheBox")) + Array_Items(this, QStringLiteral("Z_Date"))
                              + Array_Items(this, QStringLiteral("Z_Select")))
            Ctl_Set_Enabled(w, false);
        Ctl(QStringLiteral("cmdSave"))->setEnabled(false);
        Ctl(QStringLiteral("cmdCancel"))->setEnabled(false);
        Set_Cancel_Button(this, Ctl(QStringLiteral("cmdExit")));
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
