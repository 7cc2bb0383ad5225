/*
 * Edits one coin voucher: a header row in SP_Pol and its lines in SP_Pol_DTL, with the lines held
 * in the grid until saved. The window opens in view mode and loads the voucher named by
 * Sel_Code_SP, or starts a new one at once when that is 0. Lines are added and changed only
 * through frm_S_Pol_Dtl, which writes into the grid through Add_Line and Set_Line and then calls
 * Jame. Saving runs Write_Voucher inside Save_Record, then reloads through SMA so that the grid
 * and the stored version match what was written. held_ links these steps: 0 means a voucher not
 * yet stored.
 */
#include "boxes/frm_s_pol.h"
#include "boxes/frm_s_pol_dtl.h"
#include "controls/z_date.h"
#include "controls/z_lookup.h"
#include "controls/z_price.h"
#include "controls/z_select.h"
#include "controls/z_sh.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "ui/formregistry.h"
#include "ui/modal.h"
#include "ui/numformat.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

const QString Caption_Entry = QStringLiteral("ثبت ورود مسكوكات");
const QString Caption_Exit = QStringLiteral("ثبت خروج مسكوكات");
const QString Ask_Duplicate = QStringLiteral("كد فاكتور تكراري است آيا كد جديد وارد مي نمائيد؟");
const QString Title_Duplicate = QStringLiteral("كد تكراري");
const QString Ask_Leave = QStringLiteral("بدون ذخيره خارج مي شويد");
const QString Save_Routine = QStringLiteral("Faktor_SP_Save");
const QString Head_Sql = QStringLiteral("Select * from SP_Pol Where Code_SP = ?");
const QString Lines_Sql = QStringLiteral("Select * from SP_Pol_DTL Where Code_SP = ? ORDER BY ID_KK");

// The grid's columns: header and width in twips.
const struct
{
    const char *header;
    int width;
} Columns[] = {{"رديف", 400}, {"كد", 1000}, {"نام خدمات", 4000}, {"ارزش ريالي", 1800}, {"مقدار", 1000}, {"جمع كل", 1800}};
enum Col { Col_Number, Col_Kind, Col_Name, Col_Unit, Col_Count, Col_Sum };

// The numbers of a line ride in the cells beside their texts.
constexpr int Number_Role = Qt::UserRole;

// A refused duplicate of the voucher number: both keys of SP_Pol cover it.
bool Is_Duplicate_Number(const QSqlError &e)
{
    // Matches a key name ending in "_sp_pol" with a "pk" or "ix" prefix as a whole word, so
    // "PK_SP_POL" in the server's text counts, while a key on another table whose name only
    // contains it does not.
    static const QRegularExpression key(QStringLiteral("\\b(pk|ix)_sp_pol\\b"), QRegularExpression::CaseInsensitiveOption);
    // 23505 is the SQLSTATE for a unique-key violation; both the state and the key name must match
    // before the user is offered a new number.
    return e.nativeErrorCode() == QLatin1String("23505") && key.match(e.databaseText()).hasMatch();
}

QVariant Next_Number()
{
    // Supplies the number that the number box gets for a new voucher and after a refused
    // duplicate.
    return MDL_Max_Data(Con_H, QStringLiteral("Code_SP"), QStringLiteral("SP_Pol"), 1);
}

} // namespace

frm_S_Pol::frm_S_Pol(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frm_S_Pol"));
    setWindowTitle(Caption_Entry);

    code_ = New_TxT(0, this, 6, Key_Filter::Digits);
    code_->setFixedWidth(Twips(1200));
    code_->setAlignment(Qt::AlignAbsolute | Qt::AlignRight);
    date_ = Set_Array(new Z_Date(this), QStringLiteral("Z_Date"), 0);
    withCollector_ = Set_Array(new QCheckBox(QStringLiteral("تحصيلدار"), this), QStringLiteral("ChBox"), 0);
    collector_ = Set_Array(new Z_SH(this), QStringLiteral("Z_SH"), 0);
    collector_->set_z_Caption(QString());
    collector_->set_z_Filde_Name(QStringLiteral("S_Tahsildar"));
    collector_->set_z_ID_Name(QStringLiteral("Code_ST"));
    collector_->set_z_Name_Name(QStringLiteral("Name_ST"));
    collector_->set_z_Noe(3);
    collector_->setMinimumWidth(Twips(4000));
    collector_->hide();

    // One column per entry of Columns, so the Col enum indexes both the table and its header
    // texts.
    msh_ = new QTableWidget(0, int(std::size(Columns)), this);
    msh_->setObjectName(QStringLiteral("MSH"));
    // Cells are never edited in place; every change goes through the line dialog, which keeps each
    // cell's Number_Role value in step with its text.
    msh_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msh_->setSelectionBehavior(QAbstractItemView::SelectRows);
    msh_->setSelectionMode(QAbstractItemView::SingleSelection);
    msh_->verticalHeader()->hide();
    QStringList headers;
    for (int c = 0; c < int(std::size(Columns)); ++c) {
        headers << QString::fromUtf8(Columns[c].header);
        msh_->setColumnWidth(c, Twips(Columns[c].width));
    }
    msh_->setHorizontalHeaderLabels(headers);
    msh_->horizontalHeader()->setStretchLastSection(true);
    msh_->setMinimumSize(Twips(10400), Twips(3000));
    msh_->installEventFilter(this);
    // A double-click acts like the edit button, and only when that button could be pressed in the
    // current mode.
    connect(msh_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (Ctl_Can_Press(Ctl(QStringLiteral("cmdSEdit"))))
            cmdSEdit_Click();
    });

    total_ = new Z_Price(this);
    total_->setObjectName(QStringLiteral("TxTJame"));
    total_->Set_Enabled(true);
    total_->Set_Locked(true);
    babat_ = New_TxT(1, this, 50);

    // the header: number, date, collector
    auto *top = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    head->addWidget(Caption_Label(QStringLiteral(":كد "), this));
    head->addWidget(code_);
    head->addSpacing(12);
    head->addWidget(Caption_Label(QStringLiteral(":تاريخ"), this));
    head->addWidget(date_);
    head->addSpacing(12);
    head->addWidget(withCollector_);
    head->addWidget(collector_, 1);
    head->addStretch();
    top->addLayout(head);
    top->addWidget(msh_, 1);

    // the lines' buttons and the total
    auto *lines = Button_Row({{"cmdSNew", QStringLiteral("مسكوك جديد")},
                              {"cmdSEdit", QStringLiteral("اصلاح مسكوك")},
                              {"cmdSDelete", QStringLiteral("حذف مسكوك")},
                              Row_Gap});
    lines->addWidget(Caption_Label(QStringLiteral(":جمع كل"), this));
    lines->addWidget(total_);
    top->addLayout(lines);
    auto *note = new QHBoxLayout;
    note->addWidget(Caption_Label(QStringLiteral(":توضيحات"), this));
    note->addWidget(babat_, 1);
    top->addLayout(note);
    Button_Row({"cmdSave", "cmdNew", "cmdCancel", Row_Gap, "cmdExit"}, top);

    // The view mode: only New and Exit, the grid and the total stay.
    for (QWidget *w : {static_cast<QWidget *>(code_), static_cast<QWidget *>(babat_), static_cast<QWidget *>(date_),
                       static_cast<QWidget *>(withCollector_), static_cast<QWidget *>(collector_)})
        Ctl_Set_Enabled(w, false);
    // These buttons stay off until Change_Mode turns the window to edit mode.
    for (const char *b : {"cmdSave", "cmdCancel", "cmdSNew", "cmdSEdit", "cmdSDelete"})
        Ctl(QLatin1String(b))->setEnabled(false);

    // keys and focus
    connect(code_, &QLineEdit::returnPressed, this, [this] {
        // Enter on an empty number keeps the focus there, so the date cannot be reached without a
        // number by keyboard.
        if (!code_->text().isEmpty())
            Ctl_Focus(date_);
    });
    connect(date_, &Z_Date::KeyLost, this, [this] { Ctl_Focus(withCollector_); });
    connect(withCollector_, &QCheckBox::toggled, this, &frm_S_Pol::Show_Collector);
    withCollector_->installEventFilter(this);
    connect(collector_, &Z_SH::KeyLost, this, [this] { Ctl_Focus(Ctl(QStringLiteral("cmdSNew"))); });
    Enter_To(babat_, Button(QStringLiteral("cmdSave")));

    // the opening
    setWindowTitle(Sel_Noe_SP ? Caption_Entry : Caption_Exit);
    IS_Save_Data = false;
    // A non-zero held_ switches to edit mode before loading, so the loaded voucher can be changed
    // at once.
    held_ = Sel_Code_SP;
    if (held_ != 0)
        Change_Mode();
    Form_Load_Common();
    // With held_ at 0 this finds no lines and leaves the grid empty.
    SMA();
    // Opened for a new voucher, the window is ready for it at once: in view
    // mode the list's New button needed a second New here.
    if (held_ == 0)
        cmdNew_Click();
}

// --- the grid ----------------------------------------------------------------------

int frm_S_Pol::Rows() const
{
    // Counts the header as row 0, so a grid with 3 lines gives 4 and the lines are rows 1 to 3.
    return msh_->rowCount() + 1;
}

int frm_S_Pol::Current_Row() const
{
    const int r = msh_->currentRow();
    // Maps the table's 0-based row to the 1-based count; no current row (-1) gives 0.
    return r >= 0 ? r + 1 : 0;
}

void frm_S_Pol::Set_Current_Row(int row)
{
    // Rows outside 1 .. Rows() - 1, including 0, are ignored.
    if (row >= 1 && row < Rows())
        msh_->setCurrentCell(row - 1, Col_Name);
}

Coin_Line frm_S_Pol::Line(int row) const
{
    Coin_Line line;
    // An out-of-range row gives an empty line, with kind 0 and no name, which cmdSave_Click
    // refuses.
    if (row < 1 || row >= Rows())
        return line;
    // Reads the number kept under Number_Role, not the shown text, so a formatted value such as
    // "1,500" never needs parsing; a missing cell reads as 0.
    const auto number = [this, row](int col) {
        const QTableWidgetItem *it = msh_->item(row - 1, col);
        return it ? it->data(Number_Role).toLongLong() : 0;
    };
    line.kind = long(number(Col_Kind));
    line.unit = number(Col_Unit);
    line.count = number(Col_Count);
    if (const QTableWidgetItem *it = msh_->item(row - 1, Col_Name))
        line.name = it->text();
    return line;
}

static QTableWidgetItem *Cell(const QString &text, const QVariant &number = QVariant())
{
    auto *it = new QTableWidgetItem(text);
    it->setTextAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    // Cells made without a number, such as the name and the sum, carry only their text.
    if (number.isValid())
        it->setData(Number_Role, number);
    return it;
}

void frm_S_Pol::Set_Line(int row, const Coin_Line &line)
{
    if (row < 1 || row >= Rows())
        return;
    const int r = row - 1;
    msh_->setItem(r, Col_Kind, Cell(QString::number(line.kind), qlonglong(line.kind)));
    msh_->setItem(r, Col_Name, Cell(line.name));
    msh_->setItem(r, Col_Unit, Cell(Mdl_Format_Number(line.unit), line.unit));
    msh_->setItem(r, Col_Count, Cell(QString::number(line.count), line.count));
    // The sum cell holds only the formatted product, for example 5000 × 3 shown as 15000; Jame
    // recomputes it from unit and count and never reads this cell.
    msh_->setItem(r, Col_Sum, Cell(Mdl_Format_Number(line.unit * line.count)));
}

int frm_S_Pol::Add_Line(const Coin_Line &line)
{
    // The new row goes after the last one; Rows() then counts it, so on an empty grid row becomes
    // 1 and the table row is 0.
    msh_->insertRow(msh_->rowCount());
    const int row = Rows() - 1;
    // The line number is the row's count at the time it is added; Set_Line leaves this column
    // alone.
    msh_->setItem(row - 1, Col_Number, Cell(QString::number(row)));
    Set_Line(row, line);
    return row;
}

QString frm_S_Pol::Row_Number(int row) const
{
    const QTableWidgetItem *it = row >= 1 && row < Rows() ? msh_->item(row - 1, Col_Number) : nullptr;
    return it ? it->text() : QString();
}

void frm_S_Pol::Clear_Grid()
{
    msh_->setRowCount(0);
}

// --- loading ------------------------------------------------------------------------

void frm_S_Pol::SMA()
{
    // Clears the fields and the held version first, so a voucher that fails to load leaves nothing
    // stale behind.
    Mdl_Clear_Form(this);
    Version().Clear();
    Recordset rs;
    // The inner join lists only lines whose Code_STH is found in SP_Sharh, which supplies the
    // names shown in the grid.
    if (!MDL_Open_Recordset(rs, Con_H,
                            QStringLiteral("SELECT SP.Code_SP,SP.Code_STH, SPH.Name_STH, SP.Price, SP.Num FROM SP_Pol_Dtl SP "
                                           "INNER JOIN SP_Sharh SPH ON SP.Code_STH = SPH.Code_STH "
                                           "Where Code_SP = ? ORDER BY SP.ID_KK"),
                            0, {qlonglong(held_)}))
        return;
    Clear_Grid();
    // A voucher with no listed lines stops here, after the grid is cleared and before its header
    // is loaded.
    if (rs.EOF_())
        return;
    held_ = long(rs.Fields(QStringLiteral("Code_SP")).toLongLong());
    // The voucher's version: its header and its lines as they are read here.
    if (!Version().Read(Con_H, Head_Sql, {qlonglong(held_)}) || !Version().Read(Con_H, Lines_Sql, {qlonglong(held_)}))
        Version().Clear();
    // The header is loaded before the lines are added, because L_Data clears the form again.
    L_Data(held_);
    for (; !rs.EOF_(); rs.MoveNext())
        Add_Line({long(rs.Fields(QStringLiteral("Code_STH")).toLongLong()), rs.Fields(QStringLiteral("Name_STH")).toString(),
                  Mdl_Round_Number(rs.Fields(QStringLiteral("Price"))), rs.Fields(QStringLiteral("Num")).toLongLong()});
    Jame();
}

void frm_S_Pol::L_Data(long number)
{
    Mdl_Clear_Form(this);
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con_H, QStringLiteral("Select * from SP_Pol Where Code_SP = ?"), 0, {qlonglong(number)})
        || rs.EOF_())
        return;
    code_->setText(rs.Fields(QStringLiteral("Code_SP")).toString());
    date_->setText(rs.Fields(QStringLiteral("Date_SP")).toString());
    const QVariant collector = rs.Fields(QStringLiteral("Code_ST"));
    // A NULL Code_ST, a voucher without a collector, becomes 0, and only a non-zero code ticks the
    // box, whose toggled signal then shows the collector field.
    const long code = collector.isNull() ? 0 : long(collector.toLongLong());
    collector_->set_z_ID(code);
    if (code != 0)
        withCollector_->setChecked(true);
    babat_->setText(rs.Fields(QStringLiteral("Babat")).toString());
}

void frm_S_Pol::Jame()
{
    qint64 sum = 0;
    for (int row = 1; row < Rows(); ++row) {
        const Coin_Line line = Line(row);
        // Uses 64-bit products, for example 32767 × 1000000, before the total goes to the price
        // control as a double.
        sum += line.unit * line.count;
    }
    total_->Set_Price(double(sum));
}

// --- saving -------------------------------------------------------------------------------

bool frm_S_Pol::Write_Voucher(long number, long *written, QSqlError *err, QString *sql)
{
    Transaction_Guard tx(Con_H);
    if (!tx.ok()) {
        *err = Con_H.db().lastError();
        return false;
    }
    // Refused (the user told) when another workstation changed or deleted
    // the voucher since it was read: `err` stays without an error.
    if (!Version_Hold([&tx] { tx.Rollback(); }))
        return false;
    *sql = Head_Sql;
    Recordset head;
    // A new voucher (number 0) finds no header row and appends one; a stored one overwrites its
    // own row.
    if (!Recordset_Open(head, Con_H, *sql, 1, {qlonglong(number)}, err))
        return false;
    if (head.EOF_())
        head.AddNew();
    // The number is taken from the digits of the number box, so saving can also renumber a stored
    // voucher.
    const qlonglong typed = Ascii_Digits(code_->text()).toLongLong();
    const bool withCollector = withCollector_->isChecked();
    head.setField(QStringLiteral("Code_SP"), typed);
    head.setField(QStringLiteral("Date_SP"), date_->Text());
    // Without the tick the collector is stored as NULL, even if a collector was chosen before.
    head.setField(QStringLiteral("Code_ST"), withCollector ? QVariant(qlonglong(collector_->z_ID())) : Null());
    // A null description is stored as an empty string.
    head.setField(QStringLiteral("BABAT"), babat_->text().isNull() ? QStringLiteral("") : babat_->text());
    head.setField(QStringLiteral("ID_U"), qlonglong(Code_U_Active));
    head.setField(QStringLiteral("ID_SH"), qlonglong(ID_SH));
    head.setField(QStringLiteral("Noe_SP"), Sel_Noe_SP ? 1 : 0);
    head.setField(QStringLiteral("BGN"), 1);
    if (!head.Update(err))
        return false;
    *written = long(head.Fields(QStringLiteral("Code_SP")).toLongLong());

    // The grid's lines take the stored rows in order; the rows left over go.
    *sql = Lines_Sql;
    Recordset lines;
    if (!Recordset_Open(lines, Con_H, *sql, 1, {qlonglong(*written)}, err))
        return false;
    // Example: 5 stored lines and 3 in the grid overwrite the first 3 and delete the other 2; 2
    // stored and 4 in the grid overwrite 2 and append 2.
    lines.MoveFirst();
    for (int row = 1; row < Rows(); ++row) {
        const Coin_Line line = Line(row);
        if (lines.EOF_())
            lines.AddNew();
        lines.setField(QStringLiteral("Code_SP"), typed);
        lines.setField(QStringLiteral("Code_STH"), qlonglong(line.kind));
        lines.setField(QStringLiteral("Price"), line.unit);
        lines.setField(QStringLiteral("Num"), line.count);
        if (!lines.Update(err))
            return false;
        lines.MoveNext();
    }
    // Any failure above returns before Commit is reached.
    while (!lines.EOF_())
        if (!lines.Delete(err))
            return false;
    return tx.Commit(err);
}

bool frm_S_Pol::S_Data(long number)
{
    long written = 0;
    QSqlError err;
    QString sql;
    // A run the server undid to break a deadlock runs once more.
    const bool stored = Save_Record(Con_H, [&] {
        err = QSqlError();
        return Write_Voucher(number, &written, &err, &sql);
    });
    if (!stored) {
        // Refused (the user told), or undone at every run (Save_Record told the user).
        if (!err.isValid() || Is_Conflict_Undone(err))
            return false;
        if (Is_Duplicate_Number(err)) {
            // Only answer 6 replaces the number with a new one; the user then saves again by hand.
            if (Mdl_MsgBox(Ask_Duplicate, 2, Title_Duplicate) == 6)
                code_->setText(Next_Number().toString());
        } else {
            QString description;
            // Other failures go through the general error report, with the statement that failed
            // and this routine's name.
            const long n = Db_Error_Number(err, sql, &description);
            Mdl_Error(this, n, description, Save_Routine);
        }
        return false;
    }
    held_ = written;
    IS_Save_Data = true;
    // After a successful save the window changes mode, and SMA reloads the stored voucher along
    // with its fresh version.
    Change_Mode();
    SMA();
    return true;
}

// --- the buttons -------------------------------------------------------------------------

void frm_S_Pol::Change_Mode()
{
    Mdl_Change_Mode(this);
    // The grid stays enabled whatever mode Mdl_Change_Mode sets, so lines can be browsed in both
    // modes.
    msh_->setEnabled(true);
}

void frm_S_Pol::Show_Collector(bool on)
{
    collector_->setVisible(on);
}

void frm_S_Pol::cmdSave_Click()
{
    // Takes the focus away from the fields before they are checked.
    Ctl_Focus(Ctl(QStringLiteral("cmdSave")));
    // A voucher with no lines is not saved, and no message is shown.
    if (Rows() < 2)
        return;
    if (!Mdl_Check_Input(code_, 1))
        return;
    // The collector is checked only while it is shown, which means only while its box is ticked.
    if (!collector_->isHidden() && !Mdl_Check_Input(collector_, 0))
        return;
    if (!Mdl_Check_Dates(this))
        return;
    // A line must name a kind of coin the table knows.
    for (int row = 1; row < Rows(); ++row) {
        const Coin_Line line = Line(row);
        if (line.kind == 0 || line.name.isEmpty()) {
            Mdl_MsgBox(Msg_Input_Choose, 0, windowTitle());
            // The first bad line becomes current and the grid takes the focus, so that it can be
            // fixed at once.
            Set_Current_Row(row);
            Ctl_Focus(msh_);
            return;
        }
    }
    if (S_Data(held_))
        Ctl_Focus(Ctl(QStringLiteral("cmdNew")));
}

void frm_S_Pol::cmdNew_Click()
{
    held_ = 0;
    // A new voucher has no stored version to compare against.
    Version().Clear();
    // into edit mode: the window opened for a new voucher is there already
    if (Ctl_Enabled(Button(QStringLiteral("cmdNew"))))
        Change_Mode();
    else
        Ctl_Focus(code_);
    Mdl_Clear_Form(this);
    Clear_Grid();
    code_->setText(Next_Number().toString());
}

void frm_S_Pol::cmdCancel_Click()
{
    // Cancel does nothing while the line dialog is open, which leaves the grid the dialog writes
    // to in place.
    if (lineDialog_)
        return;
    // The question is asked only for an unstored voucher that already has lines; any answer but 6
    // keeps them.
    if (held_ == 0 && Rows() > 1 && Mdl_MsgBox(Ask_Leave, 2) != 6)
        return;
    Change_Mode();
    Mdl_Clear_Form(this);
    held_ = 0;
    Version().Clear();
    Clear_Grid();
    total_->Set_Price(0);
    Ctl_Focus(Ctl(QStringLiteral("cmdNew")));
}

void frm_S_Pol::cmdExit_Click()
{
    Mdl_Unload_Form(this);
}

void frm_S_Pol::Show_Line_Dialog(frm_S_Pol_Dtl *dlg)
{
    // The flag covers the dialog's whole run; Mdl_Show_Form is called with true and returns only
    // after the dialog is done.
    lineDialog_ = true;
    Mdl_Show_Form(dlg, this, true, false);
    lineDialog_ = false;
}

void frm_S_Pol::cmdSNew_Click()
{
    std::unique_ptr<frm_S_Pol_Dtl> dlg(new frm_S_Pol_Dtl(this, this));
    dlg->Is_Edit = false;
    Show_Line_Dialog(dlg.get());
    // When at least one line exists the focus goes to the number box, otherwise back to New.
    Ctl_Focus(Rows() > 1 ? static_cast<QWidget *>(code_) : Ctl(QStringLiteral("cmdSNew")));
}

void frm_S_Pol::cmdSEdit_Click()
{
    Ctl_Focus(Ctl(QStringLiteral("cmdSEdit")));
    // Also stops when row 1 has no line number.
    if (Rows() < 2 || Row_Number(1).isEmpty())
        return;
    // When no row is current, the first line is edited.
    const int row = Current_Row() > 0 ? Current_Row() : 1;
    Set_Current_Row(row);
    const Coin_Line line = Line(row);
    std::unique_ptr<frm_S_Pol_Dtl> dlg(new frm_S_Pol_Dtl(this, this));
    dlg->Is_Edit = true;
    dlg->Kind()->set_z_ID(int(line.kind));
    dlg->Unit()->Set_Price(double(line.unit));
    dlg->Count()->setText(QString::number(line.count));
    // The dialog starts with the line's sum shown, for example 2000 × 4 shown as 8000.
    dlg->Sum()->Set_Price(double(line.unit * line.count));
    Show_Line_Dialog(dlg.get());
}

void frm_S_Pol::cmdSDelete_Click()
{
    const int row = Current_Row();
    // Needs a current line; row 0 means none.
    if (Rows() < 2 || row == 0)
        return;
    // Only answer 6 deletes the line.
    if (Mdl_MsgBox(QStringLiteral("آيا مايل به حذف ") + Line(row).name + QStringLiteral(" هستيد"), 2) != 6)
        return;
    msh_->removeRow(row - 1);
    // The total is recomputed from the lines that remain; the shown line numbers are left as they
    // were.
    Jame();
}

// --- window events --------------------------------------------------------------------------

void frm_S_Pol::closeEvent(QCloseEvent *e)
{
    // Clears held_ on close, so Held_Code reports 0 from then on.
    held_ = 0;
    Form_Base::closeEvent(e);
}

bool frm_S_Pol::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        // Only a bare Return or Enter counts; one pressed with a modifier passes on.
        const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier;
        if (enter && watched == msh_) {
            if (Ctl_Can_Press(Ctl(QStringLiteral("cmdSEdit"))))
                cmdSEdit_Click();
            // The Enter key is consumed even when the edit button cannot be pressed.
            return true;
        }
        if (enter && watched == withCollector_) {
            // Enter on the tick goes to the collector when it is shown, or else on to the first
            // line button.
            Ctl_Focus(collector_->isHidden() ? Ctl(QStringLiteral("cmdSNew")) : static_cast<QWidget *>(collector_));
            return true;
        }
    }
    return Form_Base::eventFilter(watched, e);
}

void Register_Coin_Forms()
{
    Register_Form(QStringLiteral("frm_S_Pol"), [](QWidget *owner) { return new frm_S_Pol(owner); });
    Register_Form(QStringLiteral("frm_S_Pol_Dtl"), [](QWidget *owner) {
        // An owner that is not a frm_S_Pol gives the dialog a null voucher, and the dialog's save
        // then does nothing.
        return new frm_S_Pol_Dtl(qobject_cast<frm_S_Pol *>(owner), owner);
    });
}
