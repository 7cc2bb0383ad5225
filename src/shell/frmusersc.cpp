/*
 * Edits one shortcut button's command, caption and description and stores them in User_SC, keyed
 * by the active user, the running edition and SC_Index. The constructor fills the command list
 * from the catalogue and calls L_Data, which selects the button's command, reads the stored texts
 * and records the row's version. Choosing a command copies its caption into both text fields.
 * cmdSave_Click checks the input, and S_Data writes the row in a transaction and then updates the
 * button itself through Shortcut_Set. SC_Button and SC_Index must be set before the form is built.
 */
#include "shell/frmusersc.h"
#include "core/catalogue.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/session.h"
#include "shell/shortcut.h"
#include "ui/frmload.h"
#include "ui/numformat.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString Shortcut_Sql = QStringLiteral("Select * From User_SC Where ID_U = ? And Noe_Pr = ? And Index_Sc= ?");
// Reads the globals at each call, so reading, writing and version calls all use the current
// button's key.
QVariantList Shortcut_Binds()
{
    return {qlonglong(ID_U_Active), qlonglong(Noe_Pr), qlonglong(SC_Index)};
}
} // namespace

// The slots the editor offers: catalogue rows up to this number.
static constexpr int Offered_Last = 103;

frmUserSC::frmUserSC(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frmUserSC"));
    setWindowTitle(QStringLiteral("ميانبر"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Combox0 = Set_Array(new QComboBox(this), QStringLiteral("Combox"), 0);
    Combox0->setEditable(false);
    TxT0 = New_TxT(0, this, 50, Key_Filter::None, true);
    TxT1 = New_TxT(1, this, 50, Key_Filter::None, true);
    QHBoxLayout *buttons = Button_Row({"cmdSave", Row_Gap, "cmdExit"});
    cmdSave = Button(QStringLiteral("cmdSave"));
    cmdExit = Button(QStringLiteral("cmdExit"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral(":فرم اجرايي"), this), 0, 0);
    grid->addWidget(Combox0, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral(":عنوان ميانبر"), this), 1, 0);
    grid->addWidget(TxT0, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral(":توضيحات"), this), 2, 0);
    grid->addWidget(TxT1, 2, 1);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setColumnMinimumWidth(1, 260);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(Combox0, TxT0);
    setTabOrder(TxT0, TxT1);
    setTabOrder(TxT1, cmdSave);
    setTabOrder(cmdSave, cmdExit);

    Combox0->installEventFilter(this);
    TxT0->installEventFilter(this);
    Enter_To(TxT1, cmdSave);
    // Index -1, from clearing the list, leaves both text fields as they are.
    connect(Combox0, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            Combox_Click();
    });

    Form_Load_Common();
    // Catalogue rows 0 to 103 are offered, and blank captions are skipped. As a result list
    // positions differ from catalogue indexes, and L_Data finds the entry by caption text instead.
    for (int i = 0; i <= Offered_Last; ++i)
        if (!MNU_Array[i].Caption.isEmpty())
            Combox0->addItem(MNU_Array[i].Caption);
    Combox0->setCurrentIndex(-1);
    L_Data();
}

void frmUserSC::L_Data()
{
    const QString key = SC_Button ? SC_Button->property("Tag").toString() : QString();
    const QString caption = key.isEmpty() ? QString() : Mdl_User_MNU_Caption(key);
    // findText gives -1 for a caption that is not in the list, and then nothing is chosen.
    Combox0->setCurrentIndex(caption.isEmpty() ? -1 : Combox0->findText(caption, Qt::MatchExactly));
    QVariant toolTip, nameForm, o3, o4, o5;
    // Returns the first column, Caption, and fills the following outputs in column order: ToolTip,
    // then Name_Form. o3 to o5 receive nothing from this query.
    const QVariant stored = MDL_Find_DualData(
        Con, QStringLiteral("Select Caption, ToolTip ,Name_Form From User_SC Where ID_U = ? And Noe_Pr = ? And Index_Sc= ?"),
        toolTip, nameForm, o3, o4, o5, {qlonglong(ID_U_Active), qlonglong(Noe_Pr), qlonglong(SC_Index)});
    // The index change above has already filled both fields from the command's caption; the stored
    // texts replace them, and are empty when no row exists.
    TxT0->setText(Is_Empty(stored) ? QString() : stored.toString());
    TxT1->setText(Is_Empty(toolTip) ? QString() : toolTip.toString());
    // The button's row as read (none yet for a button never set).
    Version().Clear();
    Version().Read(Con, Shortcut_Sql, Shortcut_Binds());
}

void frmUserSC::Combox_Click()
{
    TxT0->setText(Combox0->currentText());
    TxT1->setText(TxT0->text());
}

bool frmUserSC::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return Form_Base::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    // Enter counts with or without the keypad modifier; Shift+Enter or Ctrl+Enter does not count.
    const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                       && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Only while a command is chosen does a key other than a Ctrl chord move the focus to the
    // caption.
    if (o == Combox0 && Combox0->currentIndex() >= 0 && !(k->modifiers() & Qt::ControlModifier)) {
        TxT0->setFocus(Qt::TabFocusReason);
        return enter; // Enter only moves on; other keys still reach the list
    }
    // Enter in the caption always stops there. It moves on to the description only when the
    // caption has text.
    if (o == TxT0 && enter) {
        if (!TxT0->text().isEmpty())
            TxT1->setFocus(Qt::TabFocusReason);
        return true;
    }
    return Form_Base::eventFilter(o, e);
}

void frmUserSC::cmdSave_Click()
{
    cmdSave->setFocus(Qt::OtherFocusReason);
    if (!Mdl_Check_Input(Combox0, 0) || !Mdl_Check_Input(TxT0, 0))
        return;
    // The form closes only after a successful save.
    if (S_Data())
        Mdl_Unload_Form(this);
}

bool frmUserSC::S_Data()
{
    // The stored key comes from the chosen caption through Mdl_User_MNU_Name.
    const QString key = Mdl_User_MNU_Name(Combox0->currentText());
    const bool stored = Save_Record(Con, [&] {
        Transaction_Guard tx(Con);
        if (!Version_Hold(tx))
            return false;
        Recordset rs;
        if (!MDL_Open_Recordset(rs, Con, Shortcut_Sql, 1, Shortcut_Binds()))
            return false;
        // With no row yet one is added; either way, all key fields are written.
        if (rs.EOF_())
            rs.AddNew();
        rs.setField(QStringLiteral("ID_U"), qlonglong(ID_U_Active));
        rs.setField(QStringLiteral("Index_Sc"), qlonglong(SC_Index));
        rs.setField(QStringLiteral("Caption"), TxT0->text());
        rs.setField(QStringLiteral("ToolTip"), TxT1->text());
        rs.setField(QStringLiteral("Name_Form"), key);
        rs.setField(QStringLiteral("Noe_Pr"), qlonglong(Noe_Pr));
        if (!MDL_Update_Recordset(rs, 0))
            return false;
        Version_Written(Con, Shortcut_Sql, Shortcut_Binds());
        return tx.Commit();
    });
    if (!stored)
        return false;
    // The on-screen button changes only after the commit succeeded.
    Shortcut_Set(SC_Button, int(SC_Index), TxT0->text(), TxT1->text(), key);
    return true;
}
