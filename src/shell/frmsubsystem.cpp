/*
 * Maintains the Sysclient table of network workstations, where each row holds an enciphered
 * computer name, a unit, and the first and last hour it may connect. SMA fills the grid from the
 * table and loads the first row into the four boxes; picking a row loads it through L_Data. New,
 * Edit and Cancel switch between viewing and editing through Mdl_Change_Mode. Save checks the
 * boxes, then S_Data writes the row in a transaction and reloads everything. current_ holds the
 * sysid shown in the boxes, or 0 for a new row.
 */
#include "shell/frmsubsystem.h"
#include "core/cipher.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "ui/numformat.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// One query serves both the load and the save, so the save edits the row it finds or adds one when
// none matches.
const QString Station_Sql = QStringLiteral("Select * from Sysclient Where sysid = ?");
const QString Msg_Hour_Range = QStringLiteral("ساعت مجاز بايد عددي صحيح از 1 تا 24 باشد");
const QString Msg_Hour_Order = QStringLiteral("ساعت شروع نبايد بعد از ساعت پايان باشد");
constexpr int Last_Hour = 24;

// Swallows Enter in an empty box, before the box's move-on filter sees it.
class Enter_Empty_Filter : public QObject
{
public:
    using QObject::QObject;
    // Returning true for Enter in an empty box stops the key there, so the move to the next box
    // happens only once something is typed.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(e)->key();
        return (key == Qt::Key_Return || key == Qt::Key_Enter) && Ctl_Text(qobject_cast<QWidget *>(o)).isEmpty();
    }
};

// Enter on the grid: edit the chosen row, or start a new one when the grid is empty.
class Grid_Enter_Filter : public QObject
{
public:
    Grid_Enter_Filter(QObject *parent, std::function<void()> fn) : QObject(parent), fn_(std::move(fn)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        // The key is always swallowed, so the grid's own Enter handling never runs.
        fn_();
        return true;
    }

private:
    std::function<void()> fn_;
};

// A whole hour from 1 to 24 as typed (Persian digits and blanks around allowed).
bool wholeHour(const QString &text, int *hour)
{
    // " 8 " gives 8 and "24" gives 24, while "0", "25", "8.5" and an empty box are refused and
    // leave *hour untouched.
    const QString t = Ascii_Digits(text).trimmed();
    if (t.isEmpty() || !Is_Digits(t))
        return false;
    const int h = t.toInt();
    if (h < 1 || h > Last_Hour)
        return false;
    *hour = h;
    return true;
}

QString decipheredName(const QVariant &stored)
{
    const QString s = MDL_Null_Empty(stored).toString();
    QString plain;
    // When deciphering fails, the stored text is shown as it is.
    return Mdl_Decipher(s, Key_Computer_Names(), &plain) ? plain : s;
}

} // namespace

void Enter_When_Filled(QWidget *from, QWidget *to)
{
    if (!from || !to)
        return;
    Enter_Focus(from, to);
    // Installed last, so it runs first.
    from->installEventFilter(new Enter_Empty_Filter(from));
}

QString Workstation_Name_Cipher(const QString &name)
{
    // The name is trimmed and upper-cased before enciphering, so " pc1 " and "PC1" reach the
    // cipher as the same text.
    return Mdl_Encipher(name.trimmed().toUpper(), Key_Computer_Names());
}

frmSubsystem::frmSubsystem(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frmSubsystem"));
    setWindowTitle(QStringLiteral("تعريف زير سيستمهاي شبكه"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));

    auto *top = new QVBoxLayout(this);
    auto *rows = new QFormLayout;
    // TxT(0) and TxT(1) take up to 50 characters, and the two hour boxes take 2, enough for 24.
    QLineEdit *name = New_TxT(0, this, 50, Key_Filter::None, true);
    QLineEdit *unit = New_TxT(1, this, 50, Key_Filter::None, true);
    QLineEdit *from = New_TxT(2, this, 2, Key_Filter::None, true);
    QLineEdit *to = New_TxT(3, this, 2, Key_Filter::None, true);
    rows->addRow(QStringLiteral(":نام كامپيوتر"), name);
    rows->addRow(QStringLiteral(":واحد"), unit);
    auto *hours = new QHBoxLayout;
    hours->addWidget(from);
    hours->addWidget(new QLabel(QStringLiteral(":الي ساعت"), this));
    hours->addWidget(to);
    hours->addStretch();
    rows->addRow(QStringLiteral(":ساعت مجاز براي اتصال به سرور از"), hours);
    top->addLayout(rows);

    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("MSH"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    grid_->setMinimumSize(480, 200);
    top->addWidget(grid_);

    Button_Row({"cmdNew", "cmdSave", "cmdEdit", "cmdDelete", "cmdCancel", "cmdExit"}, top);
    QPushButton *save = Button(QStringLiteral("cmdSave"));

    // The view state: inputs, Save and Cancel disabled; Esc closes.
    for (QWidget *w : {static_cast<QWidget *>(name), static_cast<QWidget *>(unit), static_cast<QWidget *>(from),
                       static_cast<QWidget *>(to), static_cast<QWidget *>(save),
                       static_cast<QWidget *>(Button(QStringLiteral("cmdCancel")))})
        w->setEnabled(false);

    // Enter walks the boxes in order, name, unit, first hour and last hour, and then goes to Save,
    // each move only from a filled box.
    Enter_When_Filled(name, unit);
    Enter_When_Filled(unit, from);
    Enter_When_Filled(from, to);
    Enter_When_Filled(to, save);
    // Moving the current cell loads that row into the boxes, unless one of gridRowChosen's guards
    // applies.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { gridRowChosen(); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (gridHasRows())
            cmdEdit_Click();
    });
    grid_->installEventFilter(new Grid_Enter_Filter(grid_, [this] {
        if (gridHasRows())
            cmdEdit_Click();
        else
            Ctl_Focus(Ctl(QStringLiteral("cmdNew")));
    }));

    // Without the right, the form stays in its empty view state and no rows are read.
    if (!Mdl_User_Form_Check(this))
        return;
    Form_Load_Common();
    SMA();
}

// Edit and Delete act on a row of the grid: in the view state they are
// enabled only while the grid has one.
static void rowButtons(frmSubsystem *f, bool rows)
{
    // The enabled New button marks the view state; while editing, Edit and Delete stay disabled
    // whatever the grid holds.
    const bool view = Ctl_Enabled(f->Button(QStringLiteral("cmdNew")));
    for (const char *name : {"cmdEdit", "cmdDelete"})
        Ctl_Set_Enabled(f->Button(QLatin1String(name)), view && rows);
}

bool frmSubsystem::gridHasRows() const
{
    return grid_->rowCount() > 0;
}

void frmSubsystem::gridRowChosen()
{
    // Does nothing while SMA is filling, on an empty grid, with no current row, or while the grid
    // is disabled.
    if (filling_ || !gridHasRows() || grid_->currentRow() < 0 || !Ctl_Enabled(grid_))
        return;
    // The sysid comes from column 1, which SMA hides.
    const QTableWidgetItem *id = grid_->item(grid_->currentRow(), 1);
    if (!id)
        return;
    current_ = id->text().toLong();
    L_Data(current_);
}

void frmSubsystem::SMA()
{
    Mdl_Clear_Form(this);
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con, QStringLiteral("Select * from Sysclient  Order By sysid"), 0))
        return;
    // filling_ stops gridRowChosen from loading rows while the grid is rebuilt and its current
    // cell is set.
    filling_ = true;
    grid_->clear();
    grid_->setRowCount(0);
    grid_->setColumnCount(6);
    grid_->setHorizontalHeaderLabels({QStringLiteral("رديف"), QStringLiteral("كد"), QStringLiteral("نام كامپيوتر"),
                                      QStringLiteral("واحد"), QStringLiteral("ساعت مجاز"),
                                      QStringLiteral("ساعت مجاز")});
    // Each column gets its width plus 20 pixels, or its heading's width when that is larger.
    // Column 1 gets 20 but is hidden.
    const int widths[6] = {33, 0, 167, 200, 33, 33};   // 500, 0, 2500, 3000, 500, 500 twips
    // No column narrower than its heading.
    for (int c = 0; c < 6; ++c)
        grid_->setColumnWidth(c, qMax(widths[c] + 20, grid_->horizontalHeader()->sectionSizeHint(c)));
    grid_->setColumnHidden(1, true);
    // Every heading in view: the grid is as wide as its columns, with room
    // for the rows' scroll bar.
    grid_->setMinimumWidth(qMax(480, grid_->horizontalHeader()->length() + 2 * grid_->frameWidth()
                                         + grid_->verticalScrollBar()->sizeHint().width()));
    // An empty table leaves the boxes clear, current_ at 0, and Edit and Delete disabled.
    if (rs.EOF_()) {
        filling_ = false;
        current_ = 0;
        rowButtons(this, false);
        return;
    }
    // current_ takes the first record's sysid, which matches row 0, made current below.
    current_ = long(rs.Fields(QStringLiteral("sysid")).toLongLong());
    int row = 0;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext(), ++row) {
        grid_->insertRow(row);
        const QString cells[6] = {QString::number(row + 1), MDL_Null_Empty(rs.Fields(QStringLiteral("sysid"))).toString(),
                                  decipheredName(rs.Fields(QStringLiteral("sysCom"))),
                                  MDL_Null_Empty(rs.Fields(QStringLiteral("Vahed"))).toString(),
                                  MDL_Null_Empty(rs.Fields(QStringLiteral("TimeMin"))).toString(),
                                  MDL_Null_Empty(rs.Fields(QStringLiteral("TimeMax"))).toString()};
        for (int c = 0; c < 6; ++c)
            grid_->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    grid_->setCurrentCell(0, 0);
    filling_ = false;
    rowButtons(this, true);
    // The first row is loaded here, after filling_ is cleared, because the setCurrentCell above
    // did not load it.
    L_Data(current_);
}

bool frmSubsystem::L_Data(long sysid)
{
    // Clears the boxes and Version() first, so a failed or empty read leaves nothing of the
    // previous row; false means nothing was loaded.
    Mdl_Clear_Form(this);
    Version().Clear();
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con, Station_Sql, 0, {qlonglong(sysid)}))
        return false;
    if (rs.EOF_())
        return false;
    Version().Take(Con, Station_Sql, {qlonglong(sysid)}, rs);
    Set_TxT_Text(0, decipheredName(rs.Fields(QStringLiteral("sysCom"))));
    Set_TxT_Text(1, MDL_Null_Empty(rs.Fields(QStringLiteral("Vahed"))).toString());
    Set_TxT_Text(2, MDL_Null_Empty(rs.Fields(QStringLiteral("TimeMin"))).toString());
    Set_TxT_Text(3, MDL_Null_Empty(rs.Fields(QStringLiteral("TimeMax"))).toString());
    return true;
}

void frmSubsystem::cmdNew_Click()
{
    // With current_ at 0, the save looks up sysid 0, normally finds no row, and so S_Data adds
    // one.
    current_ = 0;
    Version().Clear();
    Mdl_Change_Mode(this);
    rowButtons(this, gridHasRows());
    Mdl_Clear_Form(this);
}

void frmSubsystem::cmdEdit_Click()
{
    // Edit needs a loaded row; with current_ at 0 the click does nothing.
    if (gridHasRows() && current_ != 0)
        Mdl_Change_Mode(this);
}

void frmSubsystem::cmdCancel_Click()
{
    Mdl_Change_Mode(this);
    // After Cancel on a new row current_ is 0, so the first grid row is loaded instead.
    if (gridHasRows() && current_ == 0)
        if (const QTableWidgetItem *id = grid_->item(0, 1))
            current_ = id->text().toLong();
    if (current_ > 0)
        L_Data(current_);
    Ctl_Focus(Ctl(QStringLiteral("cmdNew")));
}

bool frmSubsystem::hoursValid()
{
    int hours[2] = {0, 0};
    // Boxes 2 and 3 fill hours[0] and hours[1]; the first bad box gets the message and the focus.
    for (int i : {2, 3}) {
        if (!wholeHour(TxT_Text(i), &hours[i - 2])) {
            Mdl_MsgBox(Msg_Hour_Range, 0, windowTitle());
            Ctl_Focus(Item(QStringLiteral("TxT"), i));
            return false;
        }
    }
    // A first hour after the last one would shut the computer out at every hour.
    if (hours[0] > hours[1]) {
        // Equal hours pass, so 8 to 8 is accepted, while 8 to 6 is refused.
        Mdl_MsgBox(Msg_Hour_Order, 0, windowTitle());
        Ctl_Focus(Item(QStringLiteral("TxT"), 2));
        return false;
    }
    return true;
}

void frmSubsystem::cmdSave_Click()
{
    Ctl_Focus(Ctl(QStringLiteral("cmdSave")));
    // The name and the unit pass Mdl_Check_Input with 0, and the hour boxes below with 1. Any
    // failure stops the save before hoursValid runs.
    for (int i : {0, 1})
        if (!Mdl_Check_Input(Item(QStringLiteral("TxT"), i), 0))
            return;
    // A name or unit of blanks only is no name.
    for (int i : {0, 1})
        if (TxT_Text(i).trimmed().isEmpty()) {
            Mdl_MsgBox(Msg_Input_Empty, 0, windowTitle());
            Ctl_Focus(Item(QStringLiteral("TxT"), i));
            return;
        }
    for (int i : {2, 3})
        if (!Mdl_Check_Input(Item(QStringLiteral("TxT"), i), 1))
            return;
    if (!hoursValid())
        return;
    // current_ decides between updating the shown row and adding a new one.
    S_Data(current_);
}

bool frmSubsystem::S_Data(long sysid)
{
    int from = 0, to = 0;
    // The hours are parsed again for the values to store. hoursValid has already shown any
    // message, so this returns quietly.
    if (!wholeHour(TxT_Text(2), &from) || !wholeHour(TxT_Text(3), &to))
        return false;
    const bool stored = Save_Record(Con, [&] {
        // Every failure inside returns before Commit, so nothing is committed unless the record
        // update and the log entry both succeed.
        Transaction_Guard tx(Con);
        if (!Version_Hold(tx))
            return false;
        Recordset rs;
        if (!MDL_Open_Recordset(rs, Con, Station_Sql, 1, {qlonglong(sysid)}))
            return false;
        // With no row for this sysid, a new record is added.
        if (rs.EOF_())
            rs.AddNew();
        rs.setField(QStringLiteral("sysCom"), Workstation_Name_Cipher(TxT_Text(0)));
        rs.setField(QStringLiteral("Vahed"), TxT_Text(1).trimmed());
        rs.setField(QStringLiteral("TimeMin"), from);
        rs.setField(QStringLiteral("TimeMax"), to);
        return MDL_Update_Recordset(rs, 0) && Save_Log(Con, 4, qlonglong(sysid)) && tx.Commit();
    });
    if (!stored)
        return false;
    // After a successful store, the form goes back to the view state and SMA reloads the grid and
    // the first row.
    Mdl_Change_Mode(this);
    SMA();
    return true;
}

void frmSubsystem::cmdDelete_Click()
{
    // There is nothing to delete without rows or a loaded row, and Mdl_User_Delete must also
    // return true.
    if (!gridHasRows() || current_ == 0 || !Mdl_User_Delete())
        return;
    // The grid is refilled only when the delete succeeds.
    if (MDL_Delete_Recordset(Con, TxT_Text(0), QStringLiteral("Delete from Sysclient Where sysid = ?"),
                             {qlonglong(current_)}))
        SMA();
}
