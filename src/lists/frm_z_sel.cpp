/*
 * Fills a three-column grid (row number, code, title) from the table named in Name_Fild, ordered
 * by Name_ID, with SQL_Plus and an optional title filter added. Each change to the search box
 * rebuilds that filter and fills the grid again. In the grid, digits collect into a code that
 * jumps to its row until 700 ms pass without a key, and other printable keys go to the search box.
 * New, Edit and Delete check the user's rights; Edit and Delete also recheck the row in the
 * database first. Editors open modally, and a saved change fills the grid again.
 */
#include "lists/frm_z_sel.h"
#include "controls/z_lookup.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "core/textfold.h"
#include "lists/code_tables.h"
#include "lists/frm_z_noe.h"
#include "lists/frm_z_sel_new.h"
#include "ui/formregistry.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {
// A typed text as a LIKE pattern that finds it anywhere, its wildcards
// taken literally.
QString Like_Anywhere(const QString &text)
{
    // Wildcards are escaped after folding, and the backslash is escaped first so the escapes added
    // next are not doubled; a folded "a_b" becomes "%a\_b%".
    QString t = Fold_YK(text);
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}
} // namespace

frm_Z_Sel_HPS::frm_Z_Sel_HPS(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frm_Z_Sel_HPS"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    auto *top = new QVBoxLayout(this);

    auto *searchRow = new QHBoxLayout;
    auto *label = Set_Array(new QLabel(QStringLiteral(":جستجو"), this), QStringLiteral("SkinLabel1"), 0);
    search_ = New_TxT(0, this, 50, Key_Filter::None, true);
    searchRow->addWidget(label);
    searchRow->addWidget(search_);

    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("MSH"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnCount(3);
    grid_->setHorizontalHeaderLabels({QStringLiteral("رديف"), QStringLiteral("كد "), QStringLiteral("عنوان ")});
    grid_->setMinimumSize(Twips(4900), Twips(4000));
    grid_->installEventFilter(this);
    // A double click on an empty grid does nothing.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (Data_Rows() > 0)
            cmdSelect_Click();
    });

    top->addWidget(grid_);
    top->addLayout(searchRow);
    Button_Row({{"cmdNew", QStringLiteral("جديد")},
                {"cmdEdit", QStringLiteral("اصلاح")},
                {"cmdDelete", QStringLiteral("حذف")},
                {"cmdSelect", QStringLiteral("انتخاب")},
                {"cmdExit", QStringLiteral("خروج")}},
               top);
    setTabOrder(grid_, search_);
    setTabOrder(search_, Button(QStringLiteral("cmdNew")));

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    // Single-shot and restarted on every code key, so a pause of 700 ms ends the typed code.
    timer_->setInterval(700);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { typed_.clear(); });

    connect(search_, &QLineEdit::textChanged, this, &frm_Z_Sel_HPS::Search_Changed);
    Enter_Focus(search_, grid_);
}

frm_Z_Sel_HPS::~frm_Z_Sel_HPS()
{
    if (Form_Active == this)
        Form_Active = nullptr;
}

void frm_Z_Sel_HPS::showEvent(QShowEvent *e)
{
    // loaded_ makes Load run once, whether the caller calls it before showing or the first show
    // triggers it.
    if (!loaded_)
        Load();
    Form_Base::showEvent(e);
}

void frm_Z_Sel_HPS::Load()
{
    loaded_ = true;
    Form_Load_Common();
    SMA();
    setWindowTitle(me_Caption);
}

DbConn &frm_Z_Sel_HPS::Conn() const
{
    // The connection named by zCon, which is "Con_H" unless the caller sets another.
    return Connection_Used(zCon);
}

int frm_Z_Sel_HPS::Data_Rows() const
{
    return grid_->rowCount();
}

QString frm_Z_Sel_HPS::Row_Code(int row) const
{
    const QTableWidgetItem *item = grid_->item(row, 1);
    return item ? item->text() : QString();
}

qlonglong frm_Z_Sel_HPS::Current_Code() const
{
    const int row = grid_->currentRow();
    if (row < 0 || row >= Data_Rows())
        return 0;
    // When there is no current row the result is 0, and cmdEdit treats that as nothing to edit.
    return qlonglong(Code_Value(Row_Code(row)));
}

void frm_Z_Sel_HPS::SMA()
{
    QString sql = Sql_Plus_Join(QStringLiteral("Select * from ") + Name_Fild + QStringLiteral(" Where ") + Name_ID
                                    + QStringLiteral(" > 0 "),
                                SQL_Plus);
    sql = Sql_Plus_Join(sql, filter_) + QStringLiteral(" Order By ") + Name_ID;
    // The filter and its binds are copied and then cleared, so a later fill from save or delete
    // lists every row, even while the search box holds text.
    const QVariantList binds = filterBinds_;
    filter_.clear();
    filterBinds_.clear();
    Recordset rs;
    // If the open fails, the grid keeps its old rows and typed_ its buffer.
    if (!MDL_Open_Recordset(rs, Conn(), sql, 0, binds))
        return;
    typed_.clear();
    grid_->setRowCount(0);
    grid_->setColumnWidth(0, Twips(500));
    grid_->setColumnWidth(1, Twips(1000));
    grid_->setColumnWidth(2, Twips(3200));
    int n = 0;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        grid_->insertRow(n);
        grid_->setItem(n, 0, new QTableWidgetItem(QString::number(n + 1)));
        grid_->setItem(n, 1, new QTableWidgetItem(MDL_Null_Empty(rs.Fields(0)).toString()));
        // The code comes from field 0 and the title from field 1; a one-field result leaves the
        // title empty.
        grid_->setItem(n, 2, new QTableWidgetItem(rs.FieldCount() > 1 ? MDL_Null_Empty(rs.Fields(1)).toString() : QString()));
        ++n;
    }
    // The code column of the first row becomes current, so Enter or Select works at once.
    if (n > 0)
        grid_->setCurrentCell(0, 1);
}

void frm_Z_Sel_HPS::Search_Changed(const QString &text)
{
    if (text.isEmpty()) {
        filter_.clear();
        filterBinds_.clear();
    } else {
        // Only the pattern is bound; the column name is placed into the SQL. Folding both sides on
        // the server lets the folded pattern match.
        filter_ = QStringLiteral(" And fold_yk(CAST(") + Name_Name + QStringLiteral(" AS text)) Like ?");
        filterBinds_ = {Like_Anywhere(text)};
    }
    SMA();
}

bool frm_Z_Sel_HPS::eventFilter(QObject *o, QEvent *e)
{
    if (o == grid_ && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Ctrl and Alt combinations go to the default handling, not to the code or the search box.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return Form_Base::eventFilter(o, e);
        const QString t = k->text();
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter on an empty grid moves to New instead of closing.
            if (Data_Rows() == 0)
                Ctl_Focus(Button(QStringLiteral("cmdNew")));
            else
                cmdSelect_Click();
            return true;
        }
        if (k->key() == Qt::Key_Backspace) {
            Ctl_Focus(search_);
            return true;
        }
        if (k->key() == Qt::Key_Escape)
            return Form_Base::eventFilter(o, e);
        // A single printable character goes to Grid_Key.
        if (t.size() == 1 && t.at(0).isPrint()) {
            Grid_Key(t.at(0));
            return true;
        }
    }
    return Form_Base::eventFilter(o, e);
}

void frm_Z_Sel_HPS::Grid_Key(QChar c)
{
    // The key is mapped through Ascii_Digit; the mapped digit is what gets appended and matched.
    const int digit = Ascii_Digit(c.unicode());
    if (c == QLatin1Char('/') || (digit >= '0' && digit <= '9')) {
        typed_ += QChar(digit);
        timer_->start();
        Jump_To_Typed();
        return;
    }
    search_->setText(search_->text() + c);
}

void frm_Z_Sel_HPS::Jump_To_Typed()
{
    // The typed text must equal the shown code exactly; the first equal row wins, and no match
    // leaves the selection alone.
    for (int row = 0; row < Data_Rows(); ++row) {
        if (Row_Code(row) != typed_)
            continue;
        grid_->setFocus();
        grid_->setCurrentCell(row, 1);
        grid_->scrollToItem(grid_->item(row, 1));
        return;
    }
}

void frm_Z_Sel_HPS::cmdSelect_Click()
{
    // An empty grid closes the window with Select_OK false.
    if (Data_Rows() == 0) {
        Select_OK = false;
        Mdl_Unload_Form(this);
        return;
    }
    QWidget *select = Button(QStringLiteral("cmdSelect"));
    const int row = grid_->currentRow();
    // A hidden Select button blocks picking, including by double click and Enter.
    if (row < 0 || row >= Data_Rows() || (select && select->isHidden()))
        return;
    Select_OK = true;
    Code_Return = qlonglong(Code_Value(Row_Code(row)));
    Mdl_Unload_Form(this);
}

bool frm_Z_Sel_HPS::Row_Still_There(qlonglong code)
{
    const QString sql = Sql_Plus_Join(QStringLiteral("Select Count(*) from ") + Name_Fild + QStringLiteral(" Where ")
                                          + Name_ID + QStringLiteral(" = CAST(? AS bigint)"),
                                      SQL_Plus);
    const QVariant n = MDL_Find_Data(Conn(), sql, {code});
    // An invalid result returns false with no message of its own.
    if (!n.isValid())
        return false; // the access layer has reported why
    if (n.toLongLong() > 0)
        return true;
    // A row removed elsewhere is reported, and the grid is filled again so it is no longer listed.
    Mdl_MsgBox(QStringLiteral("اين اطلاعات در ايستگاه ديگري حذف شده است"), 0, windowTitle());
    SMA();
    return false;
}

void frm_Z_Sel_HPS::Open_Editor(qlonglong code)
{
    IS_Save_Code = false;
    // The editor is chosen by table name. The SMS template editor reads the code from
    // Sel_Code_Tmpl, which is set only for the modal show and reset to 0 afterwards.
    switch (Code_Editor_Of(Name_Fild)) {
    case Code_Editor::Sms_Template: {
        Sel_Code_Tmpl = long(code);
        std::unique_ptr<QWidget> editor(Create_Registered_Form(QStringLiteral("frm_SMS_Template"), this));
        if (editor)
            Mdl_Show_Form(editor.get(), this, true, false);
        Sel_Code_Tmpl = 0;
        break;
    }
    case Code_Editor::Accounting:
    case Code_Editor::Item: {
        std::unique_ptr<Code_Item_Form> editor;
        if (Code_Editor_Of(Name_Fild) == Code_Editor::Accounting)
            editor = std::make_unique<frm_Z_Noe>(this);
        else
            editor = std::make_unique<frm_Z_Sel_New>(this);
        editor->Name_Fild = Name_Fild;
        editor->Name_ID = Name_ID;
        editor->Name_Name = Name_Name;
        editor->me_Caption = me_Caption;
        editor->SQL_Plus = SQL_Plus;
        // The code is narrowed to int for the editor.
        editor->Code_Data = int(code);
        editor->ID_AM = ID_AM;
        editor->zCon = zCon;
        Mdl_Show_Form(editor.get(), this, true, false);
        break;
    }
    }
    // IS_Save_Code was reset before the editor opened, so the grid is filled again only when the
    // editor set it.
    if (IS_Save_Code) {
        search_->clear();
        SMA();
    }
    grid_->setFocus();
}

void frm_Z_Sel_HPS::cmdNew_Click()
{
    if (!Mdl_User_Add())
        return;
    Open_Editor(0);
}

void frm_Z_Sel_HPS::cmdEdit_Click()
{
    const qlonglong code = Current_Code();
    if (code == 0 || Data_Rows() == 0)
        return;
    if (!Mdl_User_Edit() || !Row_Still_There(code))
        return;
    Open_Editor(code);
}

void frm_Z_Sel_HPS::cmdDelete_Click()
{
    if (Data_Rows() > 0 && Mdl_User_Delete()) {
        // With no current row, row 0 is the one deleted; its title is passed to the delete call.
        const int row = grid_->currentRow() < 0 ? 0 : grid_->currentRow();
        const qlonglong code = qlonglong(Code_Value(Row_Code(row)));
        const QString title = grid_->item(row, 2) ? grid_->item(row, 2)->text() : QString();
        const QString sql = Sql_Plus_Join(QStringLiteral("Delete from ") + Name_Fild + QStringLiteral(" Where ") + Name_ID
                                              + QStringLiteral(" = CAST(? AS bigint)"),
                                          SQL_Plus);
        // The row is rechecked before the delete, and the log entry with action 3 is written only
        // after the delete succeeds.
        if (Row_Still_There(code) && MDL_Delete_Recordset(Conn(), title, sql, {code})) {
            Mdl_User_Opr_Log(3, code, me_Caption);
            SMA();
        }
    }
    grid_->setFocus();
}
