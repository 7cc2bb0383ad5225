/*
 * Lists boxes and their emptying turns in one of two modes, chosen by the Mode_Property flag that
 * the opener sets before the window is shown. In issue mode it lists the station's boxes without a
 * pending turn and issues turns for the ticked ones through Turns_Issue, then prints them. In
 * collect mode it lists the pending turns, and its buttons hand the current or ticked ones to
 * other forms or delete them. Form_Load reads the flag once, on the first show. Every reload goes
 * through SMA to Fill, which refills the grid, restores the current row and sets the ticks.
 * Selected_Codes turns the ticked rows into the list that the actions use.
 */
#include "boxes/frm_s_pr.h"
#include "boxes/boxform.h"
#include "boxes/frm_s_changhe.h"
#include "boxes/turns.h"
#include "controls/gridmodel.h"
#include "controls/z_date.h"
#include "controls/z_lookup.h"
#include "controls/z_select.h"
#include "controls/z_sh.h"
#include "controls/zgrid.h"
#include "controls/zgridgroup.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "lists/frm_z_sh.h"
#include "ui/formregistry.h"
#include "ui/mdlmsh.h"
#include "ui/numformat.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDynamicPropertyChangeEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString Caption_Issue = QStringLiteral("ثبت قبوض تخليه صادره");
const QString Caption_Collect = QStringLiteral("وصول قبوض تخليه صادره");
const QString Count_Text = QStringLiteral("تعداد صندوق انتخابي : ");
const QString Msg_None_Ticked = QStringLiteral("هيچ قبضي انتخاب نشده است");
const QString Msg_Issue_Question =
    QStringLiteral("با اين عمل قبوض صادر شده و قابل اصلاح نمي باشدآيا مطمئن به ادامه كار هستيد؟");

const QStringList Print_Templates = {QStringLiteral("S_Takhlie_NG"), QStringLiteral("S_Takhlie_NGR"),
                                     QStringLiteral("S_Takhlie_NGR2")};

// Used for every column in the two list definitions; a fontOf of -1 is the default for columns
// that do not name one.
List_Col_Def Col(double width, const char *family = "", int size = 0, bool bold = false, int fontOf = -1)
{
    return List_Col_Def{width, QString::fromUtf8(family), size, bold, fontOf};
}
List_Search_Def Find(const char *fild, const char *caption, bool isNum = false)
{
    return List_Search_Def{QString::fromUtf8(fild), QString::fromUtf8(caption), isNum};
}

// The issue list: the overdue boxes of this station without a pending turn.
// Its search fields are its columns from the box code back to the period.
const List_Def &Issue_Look()
{
    // Built once on first use and shared by every window of this kind.
    static const List_Def def = [] {
        List_Def d;
        d.fill = {true, -1, -1, 3, true};
        // 13 columns, one for each of the 13 that Issue_Sql selects, with column 0 at width 0
        // holding the box code.
        d.columns = {Col(0),          Col(0.04, "H_Traffic"), Col(0.05),  Col(0.17),
                     Col(0.08),       Col(0.09, "H_Traffic"), Col(0.08, "H_Traffic"),
                     Col(0.095, "H_Traffic"), Col(0.095, "H_Traffic"), Col(0.15, "", 0, true),
                     Col(0.04, "H_Traffic"), Col(0.04, "H_Traffic"), Col(0.04, "H_Traffic")};
        // The search fields are in the reverse order of the select list, from the box code back to
        // the period.
        d.search = {Find("ST.Code_S", "كد صندوق", true),
                    Find("Name_S || ' ' || Fame_S", "نام"),
                    Find("Date_Max", "آخرين تخليه"),
                    Find("Date_Next", "موعد"),
                    Find("Tel", "تلفن"),
                    Find("Mobile", "همراه"),
                    Find("Name_S_M", "مسير"),
                    Find("Add_Text(AM.Name_AM, AK.Name_AK, P_ADD, Pelak)", "آدرس"),
                    Find("Matn", "توضيحات"),
                    Find("Modat", "مدت", true)};
        return d;
    }();
    return def;
}

// The collection list: every pending turn whose box, collector, operation
// type and route are there, oldest number first.
const List_Def &Collect_Look()
{
    static const List_Def def = [] {
        List_Def d;
        d.fill = {true, 5, -1, 3, true};
        // Also 13 columns, one for each that Collect_Sql selects; column 0 holds the turn number
        // ID_S_T, and column 9 holds the box code.
        d.columns = {Col(0),        Col(0.06),          Col(0.1, "", 0, false, 10), Col(0.1),
                     Col(0.05, "", 0, false, 10), Col(0.1, "", 0, false, 10), Col(0.1),
                     Col(0.06, "", 0, false, 10), Col(0.19, "", 12, true), Col(0.08, "H_Titr", 11),
                     Col(0.05, "H_Traffic"), Col(0.04), Col(0.04)};
        d.search = {Find("ID_S_T", "كد", true),
                    Find("S.Code_S", "كد صندوق", true),
                    Find("Name_S || ' ' || Fame_S", "نام امين صندوق"),
                    Find("Modat", "مدت", true),
                    Find("Name_S_M", "مسير"),
                    Find("Price", "مبلغ", true),
                    Find("Ghabz", "شماره قبض", true),
                    Find("Name_ST", "نام تحصيلدار"),
                    Find("ST.Date_T", "تاريخ"),
                    Find("Name_Noe_T", "عمليات")};
        return d;
    }();
    return def;
}

// The address is made from the street and region joined here (Add_Text,
// inlined) rather than by Get_Add's look-ups once per box; a box whose
// street is missing still lists, with no address, as with Get_Add.
QString Issue_Sql()
{
    // The view queried is named by the station number ID_Sys, added to the end of its name.
    return QStringLiteral(
               " SELECT Code_S , Modat AS \"مدت\", Matn as \"توضيحات\", Add_Text(AM.Name_AM, AK.Name_AK, P_ADD, Pelak) AS \"آدرس\""
               " , Name_S_M as \"مسير\", Mobile AS \"همراه\", Tel AS \"تلفن\", Date_Next AS \"موعد\""
               " , Date_Max AS \"آخرين تخليه\", Name_S || ' ' || Fame_S as \"نام\", Code_S as \"كد صندوق\""
               " , true as \"انتخاب\", 0 AS \"رديف\" FROM V_S_Takhlie_Not_")
           + QString::number(ID_Sys)
           + QStringLiteral(" ST Inner Join S_Mantaghe SM On SM.ID_S_M = ST.ID_S_M "
                            " Left Join AD_Koche AK On AK.ID_AKx = ST.ID_AKx Left Join AD_Mantaghe AM On AM.ID_AM = AK.ID_AM "
                            // the boxes without a pending turn, by the count each box's row keeps
                            " Where NOT EXISTS (Select 1 From S_Takhlie_Box B Where B.Code_S = ST.Code_S AND B.Pending > 0) ");
}

// Lists only turns with BGN 0; the inner joins drop a turn whose box, collector, operation type or
// route row is missing.
const QString Collect_Sql = QStringLiteral(
    "Select ID_S_T, Name_Noe_T as \"عمليات\", ST.Date_T AS \"تاريخ\", Name_ST AS \"نام تحصيلدار\","
    " Ghabz as \"شماره قبض\", Price AS \"مبلغ\", Name_S_M as \"مسير\", " PERIOD_TEXT_SQL("Modat") " as \"مدت\","
    " Name_S || ' ' || Fame_S AS \"نام امين صندوق\", S.Code_S AS \"كد صندوق\", ID_S_T AS \"كد\","
    " true as \"انتخاب\", 0 AS \"رديف\" FROM S_Takhlie as ST "
    " Inner Join Noe_T On Noe_T.ID_Noe_T = ST.ID_Noe_T "
    " Inner Join S_Dorvik As S ON S.Code_S = ST.Code_S "
    " Inner Join S_Tahsildar ON S_Tahsildar.Code_ST = ST.Code_ST "
    " Inner Join S_Mantaghe SM On SM.ID_S_M = S.ID_S_M "
    " Where ST.BGN =0 ");

// Both collector_ (index 0) and the collect-mode filter_ (index 1) are built from this one setup.
Z_SH *Collector_Box(QWidget *parent, int index)
{
    auto *c = Set_Array(new Z_SH(parent), QStringLiteral("Z_SH"), index);
    // the caption stands beside the control: the control's own is too narrow for it
    c->set_z_Caption(QString());
    c->set_z_Filde_Name(QStringLiteral("S_Tahsildar"));
    c->set_z_ID_Name(QStringLiteral("Code_ST"));
    c->set_z_Name_Name(QStringLiteral("Name_ST"));
    c->set_z_Noe(3);
    c->setMinimumWidth(Twips(4200));
    return c;
}

QToolButton *Tool_Button(QWidget *parent, const QString &name, QStyle::StandardPixmap icon, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoRaise(true);
    b->setToolTip(tip);
    return b;
}

} // namespace

frm_S_Pr::frm_S_Pr(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frm_S_Pr"));
    setWindowTitle(Caption_Collect);
    setLayoutDirection(Qt::RightToLeft);

    // --- above the grid: the search, the tick of every row, the count, the printout ---
    findText_ = New_TxT(0, this, 50);
    findText_->setFixedWidth(Twips(3000));
    Enter_Run(findText_, [this] { cmdFind_Click(); });
    findField_ = Set_Array(new QComboBox(this), QStringLiteral("Combox"), 0);
    findField_->setMinimumWidth(Twips(2200));
    tickAll_ = new QCheckBox(this);
    tickAll_->setObjectName(QStringLiteral("Check1"));
    // The list starts fully ticked; tickOnFill_ decides this again on each fill.
    tickAll_->setChecked(true);
    connect(tickAll_, &QCheckBox::clicked, this, &frm_S_Pr::Check1_Click);
    count_ = Caption_Label(QString(), this, QStringLiteral("txtNUM"));
    count_->setStyleSheet(QStringLiteral("font-weight: bold; color: #000080"));
    count_->setMinimumWidth(Twips(3000));
    count_->hide();
    printKind_ = Set_Array(new QComboBox(this), QStringLiteral("Combox"), 1);
    printKind_->addItems({QStringLiteral("ليست تحصيلدار"), QStringLiteral("ابلاغيه نوع 1"),
                          QStringLiteral("ابلاغيه نوع 2")});
    printKind_->setMinimumWidth(Twips(2000));
    QToolButton *excel = Tool_Button(this, QStringLiteral("Picture1"), QStyle::SP_DialogSaveButton,
                                     QStringLiteral("خروجي به اكسل"));
    connect(excel, &QToolButton::clicked, this, &frm_S_Pr::Picture1_Click);
    QToolButton *gridPrint = Tool_Button(this, QStringLiteral("cmd_MSHPrint"), QStyle::SP_FileDialogDetailedView,
                                         QString());
    connect(gridPrint, &QToolButton::clicked, this, &frm_S_Pr::cmd_MSHPrint_Click);

    auto *top = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    head->addWidget(Caption_Label(QStringLiteral(":جستجو در"), this, QStringLiteral("lblFind")));
    head->addWidget(findField_);
    head->addWidget(findText_);
    head->addWidget(Form_Button(this, QStringLiteral("cmdFind"), QStringLiteral("جستجو")));
    head->addSpacing(16);
    head->addWidget(tickAll_);
    head->addWidget(count_);
    head->addStretch();
    head->addWidget(Caption_Label(QStringLiteral(":نوع چاپ"), this, QStringLiteral("lblPrint")));
    head->addWidget(printKind_);
    head->addWidget(excel);
    head->addWidget(gridPrint);
    top->addLayout(head);

    // --- the grid ---
    group_ = new zGridGroup(this);
    group_->setObjectName(QStringLiteral("zGridGroup1"));
    msh_ = group_->Grid();
    msh_->setObjectName(QStringLiteral("MSH"));
    // A tick edited by hand updates the ticked count at once.
    connect(msh_, &zGrid::AfterEdit, this, [this](int, int col) {
        if (col == Tick_Col())
            Selected_Codes();
    });
    connect(msh_, &zGrid::DblClick, this, &frm_S_Pr::cmdEdit_Click);
    top->addWidget(group_, 1);

    // --- below the grid: what the new turns get, and the buttons ---
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *row = new QHBoxLayout(frame);
    collector_ = Collector_Box(frame, 0);
    filter_ = Collector_Box(frame, 1);
    filter_->hide();
    type_ = Set_Array(new Z_Select(frame), QStringLiteral("Z_Select"), 0);
    type_->set_z_Caption(QStringLiteral(":عمليات"));
    type_->set_z_Filde_Name(QStringLiteral("Noe_T"));
    type_->set_z_ID_Name(QStringLiteral("ID_Noe_T"));
    type_->set_z_Name_Name(QStringLiteral("Name_Noe_T"));
    type_->set_z_Con(QStringLiteral("Con_H"));
    type_->setMinimumWidth(Twips(3200));
    date_ = Set_Array(new Z_Date(frame), QStringLiteral("Z_Date"), 0);
    const QList<QPushButton *> buttons = New_Buttons(
        {"cmdSave", {"cmdVosol", QStringLiteral("اعلام وصول")}, "cmdDelete", {"cmd_CH", QStringLiteral("تغيير وضعيت")},
         {"cmdEdit", QStringLiteral("اصلاح صندوق")}, {"cmdPrint", QStringLiteral("چاپ مجدد")}, "cmdExit"});
    // The save button sits before the collector caption, and the other buttons come after the
    // stretch.
    row->addWidget(buttons[0]);
    // Kept as the other captions are, colon first, so that it too shows the
    // colon after the word (with blanks before the colon it showed ": تحصيلدار").
    row->addWidget(Caption_Label(QStringLiteral(":تحصيلدار"), frame));
    row->addWidget(collector_);
    row->addWidget(filter_);
    row->addWidget(type_);
    row->addWidget(Caption_Label(QStringLiteral(":تاريخ"), frame));
    row->addWidget(date_);
    row->addStretch();
    for (int i = 1; i < buttons.size(); ++i)
        row->addWidget(buttons[i]);
    top->addWidget(frame);
    // These stay hidden until collect mode shows them; cmdDelete is shown on every collect-mode
    // fill.
    for (const char *name : {"cmdVosol", "cmdDelete", "cmd_CH"})
        Button(QLatin1String(name))->hide();

    // --- moving through the fields ---
    connect(filter_, &Z_SH::KeyLost, this, [this] {
        SMA();
        Ctl_Focus(findText_);
    });
    connect(collector_, &Z_SH::KeyLost, this, [this] { Ctl_Focus(type_); });
    connect(type_, &Z_Select::KeyLost, this, [this] { Ctl_Focus(date_); });
    // In issue mode the next step is the save button; in collect mode it is the grid.
    connect(date_, &Z_Date::KeyLost, this, [this] {
        if (issue_)
            Ctl_Focus(Button(QStringLiteral("cmdSave")));
        else
            Ctl_Focus(msh_);
    });

    group_->setMinimumSize(Twips(16000), Twips(5700));
    // Sized before the look places it: a window grown after its placing
    // reaches past the screen's edge.
    resize(Twips(18500), Twips(10000));
    Form_Load_Common();
}

frm_S_Pr::~frm_S_Pr()
{
    // The mode flag is cleared when the window is destroyed.
    setProperty(Mode_Property, false);
}

bool frm_S_Pr::Flag() const
{
    return property(Mode_Property).toBool();
}

bool frm_S_Pr::event(QEvent *e)
{
    // The opener sets the flag before the window shows: the caption follows
    // at once, so the window is named by its mode from the start.
    if (e->type() == QEvent::DynamicPropertyChange && !loaded_
        && static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName() == Mode_Property)
        setWindowTitle(Flag() ? Caption_Issue : Caption_Collect);
    return Form_Base::event(e);
}

void frm_S_Pr::Form_Load()
{
    // showEvent calls this on every show; only the first call does anything.
    if (loaded_)
        return;
    loaded_ = true;
    issue_ = Flag();
    date_->setText(Date_Today);
    printKind_->setCurrentIndex(0);
    // the search chooser: the columns of the mode, from the right
    for (const ZSH_Fild &f : List_Search_Fields(issue_ ? Issue_Look() : Collect_Look()))
        findField_->addItem(f.Caption);
    // Issue mode starts with no search field chosen, so a search there returns the list unfiltered
    // until a field is picked.
    findField_->setCurrentIndex(issue_ ? -1 : 0);
    if (issue_) {
        setWindowTitle(Caption_Issue);
        Button(QStringLiteral("cmdPrint"))->hide();
        count_->show();
    } else {
        setWindowTitle(Caption_Collect);
        for (QWidget *w : QList<QWidget *>{collector_, type_, count_, Button(QStringLiteral("cmdSave"))})
            w->hide();
        for (QWidget *w : QList<QWidget *>{Button(QStringLiteral("cmdVosol")), filter_, Button(QStringLiteral("cmd_CH"))})
            w->show();
    }
    // the controls of the mode in their places before the window first paints
    layout()->activate();
    SMA();
}

void frm_S_Pr::showEvent(QShowEvent *e)
{
    Form_Load();
    Form_Base::showEvent(e);
    // The columns are laid out after the base show, once the viewport has its width.
    Lay_Columns();
}

void frm_S_Pr::closeEvent(QCloseEvent *e)
{
    setProperty(Mode_Property, false);
    Form_Base::closeEvent(e);
}

void frm_S_Pr::resizeEvent(QResizeEvent *e)
{
    Form_Base::resizeEvent(e);
    Lay_Columns();
}

int frm_S_Pr::Data_Rows() const
{
    // The grid's rows less its header row, never below 0.
    return std::max(0, msh_->Rows() - 1);
}

int frm_S_Pr::Tick_Col() const
{
    // The next-to-last column, which holds the tick ("انتخاب") in both lists; the last one holds
    // the row number.
    return msh_->Cols() - 2;
}

bool frm_S_Pr::Shown(const char *button) const
{
    const QPushButton *b = Button(QLatin1String(button));
    // A button counts as shown only if it exists, is not hidden and is enabled.
    return b && !b->isHidden() && b->isEnabled();
}

// --- the lists -----------------------------------------------------------------------

void frm_S_Pr::SMA()
{
    if (issue_)
        SMA_S_Sodor();
    else
        SMA_S_Vosol();
}

void frm_S_Pr::SMA_S_Sodor()
{
    Fill(Issue_Look(), Issue_Sql() + find_.text, find_.binds);
}

void frm_S_Pr::SMA_S_Vosol()
{
    Button(QStringLiteral("cmdDelete"))->show();
    // Works on a copy, so the collector condition is never added to the kept search condition.
    Sql_Cond where = find_;
    if (!filter_->Text().isEmpty()) {
        where.text += QStringLiteral(" AND ST.Code_ST = ?");
        where.binds << qlonglong(filter_->z_ID());
    }
    // Turns are listed by number, lowest first.
    Fill(Collect_Look(), Collect_Sql + where.text + QStringLiteral(" Order By ID_S_T "), where.binds);
}

void frm_S_Pr::Fill(const List_Def &look, const QString &sql, const QVariantList &binds)
{
    // Keeps the current row so that it can be restored after the refill.
    const int current = msh_->Row();
    List_Grid_Fill(msh_, Con_H, sql, binds, look.fill, true);
    if (msh_->Cols() >= 2)
        msh_->SetColCheck(Tick_Col(), true);
    Lay_Columns();
    // a data row is current whenever there is one
    if (Data_Rows() > 0)
        msh_->SetRow(std::clamp(current, 1, Data_Rows()));
    tickAll_->setChecked(tickOnFill_);
    // Ticks are left as the fill made them and only counted; otherwise every row is set from the
    // tick box.
    if (tickOnFill_)
        Selected_Codes();
    else
        Check1_Click();
}

void frm_S_Pr::Lay_Columns()
{
    // Nothing is laid out before the first load or before the grid has columns.
    if (!loaded_ || msh_->Cols() < 2)
        return;
    List_Lay_Columns(msh_, issue_ ? Issue_Look() : Collect_Look(), msh_->viewport()->width());
}

// --- ticks, search, export ----------------------------------------------------------

QString frm_S_Pr::Selected_Codes()
{
    QString out;
    int count = 0;
    const GridTableModel *t = msh_->Table();
    const int tick = Tick_Col();
    // A tick column is found only when the grid has at least 3 columns.
    if (tick > 0) {
        QStringList keys;
        for (int r = 1; r < t->Rows(); ++r)
            if (GridTableModel::Tick_Text(t->TextView(r, tick))) {
                // Column 0 is the key: the box code in issue mode, the turn number in collect
                // mode.
                keys << t->Text(r, 0);
                ++count;
            }
        // The list is built bottom row first: ticked rows 1 to 3 with keys 10, 11 and 12 give
        // "12,11,10".
        std::reverse(keys.begin(), keys.end());
        out = keys.join(QLatin1Char(','));
    }
    count_->setText(Count_Text + QString::number(count));
    return out;
}

void frm_S_Pr::Check1_Click()
{
    const int tick = Tick_Col();
    if (tick <= 0)
        return;
    // Every data row gets the same tick text, "1" or "0", from the tick box.
    const QString text = tickAll_->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    GridTableModel *t = msh_->Table();
    for (int r = 1; r < t->Rows(); ++r)
        t->SetText(r, tick, text);
    // the count follows the ticks
    Selected_Codes();
}

void frm_S_Pr::cmdFind_Click()
{
    // The condition is reset first, so a field index out of range lists everything.
    find_ = Sql_Cond();
    const ZSH_Fild_List fields = List_Search_Fields(issue_ ? Issue_Look() : Collect_Look());
    const int i = findField_->currentIndex();
    if (i >= 0 && i < fields.size())
        find_ = Quick_Search_Condition(fields[i], findText_->text());
    SMA();
}

void frm_S_Pr::Picture1_Click()
{
    MDL_Excell_Fill_Data(msh_);
}

void frm_S_Pr::cmd_MSHPrint_Click()
{
    MDL_MSH_Print(msh_, QString(), true, 1);
}

qint64 frm_S_Pr::Current_Number(int col) const
{
    const int row = msh_->Row();
    // Gives 0 when no data row is current or the column does not exist.
    if (row < 1 || row >= msh_->Rows() || col >= msh_->Cols())
        return 0;
    return qint64(Code_Value(msh_->TextMatrix(row, col)));
}

// --- issuing and the receipts ---------------------------------------------------------

void frm_S_Pr::cmdSave_Click()
{
    if (!Shown("cmdSave"))
        return;
    QPushButton *save = Button(QStringLiteral("cmdSave"));
    Ctl_Focus(save);
    // The collector and operation type are checked only while shown, which is only in issue mode.
    if (!collector_->isHidden() && !Mdl_Check_Input(collector_, 0))
        return;
    if (!type_->isHidden() && !Mdl_Check_Input(type_, 0))
        return;
    if (!Mdl_Check_Dates(this))
        return;
    Ctl_Focus(save);
    const QString codes = Selected_Codes();
    // No data rows, or none ticked, stops with a message before the question is asked.
    if (Data_Rows() < 1 || codes.isEmpty()) {
        Mdl_MsgBox(Msg_None_Ticked, 1, windowTitle());
        return;
    }
    // Turns are issued only on answer 6.
    if (Mdl_MsgBox(Msg_Issue_Question, 1, windowTitle()) == 6)
        Mdl_Save_Hoghogh(codes);
}

bool frm_S_Pr::Mdl_Save_Hoghogh(const QString &codes)
{
    QList<qint64> boxes;
    // The ticked box codes are read into numbers; an empty or unreadable list issues nothing.
    if (!Turn_Numbers(codes, &boxes) || boxes.isEmpty())
        return false;
    const Turns_Issued done =
        Turns_Issue(boxes, Turn_Batch{date_->Text(), qint64(collector_->z_ID()), int(type_->z_ID())}, windowTitle());
    if (!done.ran)
        return false;
    // The issued turns are kept and printed at once with the chosen print kind.
    issued_ = done.turns;
    if (!issued_.isEmpty())
        Print_Turns(issued_);
    // The boxes left after a batch were not chosen for it: from now on the
    // list comes back with nothing ticked, so that pressing "ذخيره" again
    // cannot issue turns for every remaining box.
    tickOnFill_ = false;
    SMA();
    return true;
}

Report_Request frm_S_Pr::Print_Request(const QList<qint64> &turns) const
{
    // The print kind is clamped to the templates' range, so an index of -1 uses the first
    // template.
    const int kind = std::clamp(printKind_->currentIndex(), 0, int(Print_Templates.size()) - 1);
    return Report_Request{.templateName = Print_Templates[kind],
                          .title = windowTitle(),
                          .selection = Turns_Selection(turns),
                          .sortFields = {QString()},
                          .groupSortFields = {QString()},
                          .keepMargins = true};
}

void frm_S_Pr::Print_Turns(const QList<qint64> &turns)
{
    Report_Request request = Print_Request(turns);
    Mdl_Report_Show(this, request);
}

void frm_S_Pr::cmdPrint_Click()
{
    if (!Shown("cmdPrint"))
        return;
    QList<qint64> turns;
    // In collect mode the ticked rows give turn numbers, and those are reprinted.
    if (!Turn_Numbers(Selected_Codes(), &turns) || turns.isEmpty()) {
        Mdl_MsgBox(Msg_None_Ticked, 1, windowTitle());
        return;
    }
    Print_Turns(turns);
}

// --- collection ----------------------------------------------------------------------

void frm_S_Pr::cmdVosol_Click()
{
    if (!Shown("cmdVosol") || Data_Rows() < 1)
        return;
    IS_Save_Data = false;
    IS_Vosol = true;
    // The current row's turn number goes to the collection form through Sel_ID_S_T and is cleared
    // again once that form returns.
    Sel_ID_S_T = long(Current_Number(0));
    if (Sel_ID_S_T > 0)
        Mdl_Show_Form_Name(QStringLiteral("Frm_S_Takhlie"), this, true);
    Sel_ID_S_T = 0;
    IS_Vosol = false;
    // IS_Save_Data is cleared before the form opens, so the list reloads only when that form sets
    // it again.
    if (IS_Save_Data)
        SMA();
}

void frm_S_Pr::cmdEdit_Click()
{
    if (Data_Rows() < 1)
        return;
    Ctl_Focus(Button(QStringLiteral("cmdEdit")));
    IS_Save_Data = false;
    // The box code is in column 0 in issue mode and in column 9 in collect mode.
    Sel_Code_S = Current_Number(issue_ ? 0 : 9);
    if (Sel_Code_S > 0)
        Mdl_Show_Form_Name(QStringLiteral("Frm_S_Dorvik"), this, true);
    Sel_Code_S = 0;
    if (IS_Save_Data)
        SMA();
}

void frm_S_Pr::cmdDelete_Click()
{
    if (!Shown("cmdDelete"))
        return;
    QList<qint64> turns;
    // A current row with a key and a ticked list whose first number is non-zero are both needed;
    // otherwise the focus goes back to the grid.
    if (Current_Number(0) == 0 || !Turn_Numbers(Selected_Codes(), &turns) || turns.isEmpty() || turns.first() == 0) {
        Ctl_Focus(msh_);
        return;
    }
    if (Data_Rows() < 1)
        return;
    // The list reloads only when the delete went ahead.
    if (Turns_Delete(turns, windowTitle()).ran)
        SMA();
}

void frm_S_Pr::cmd_CH_Click()
{
    if (!Shown("cmd_CH") || Data_Rows() < 1)
        return;
    // The ticked turn numbers go to the status form through Sel_ID_S_T_List.
    Sel_ID_S_T_List = Selected_Codes();
    if (Sel_ID_S_T_List.isEmpty())
        return;
    Mdl_Show_Form_Name(QStringLiteral("frm_S_Changhe"), this, false);
    // The list reloads only when that form emptied the global list; it is then cleared in either
    // case.
    if (Sel_ID_S_T_List.isEmpty())
        SMA();
    Sel_ID_S_T_List.clear();
}

void frm_S_Pr::cmdExit_Click()
{
    // The mode flag is cleared before the window unloads, as it is on close.
    setProperty(Mode_Property, false);
    Mdl_Unload_Form(this);
}
