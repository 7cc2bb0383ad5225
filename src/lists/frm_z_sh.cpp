/*
 * Builds and runs a list window whose controls, query, search fields and columns come from the
 * List_Def that NoeForm selects. Mdl_Show_List_Window creates it, sets NoeForm, SQL_Filter and
 * IS_Select, and then calls Form_Load, which binds the grid and runs the first query through
 * pageSize and SMA. SMA joins the quick search, the fixed filter and the advanced-search condition
 * into one Sql_Cond and hands it to listProcedure, which applies the definition and fills the
 * grid; SMA(true) only lays the list out again. Every resize goes through layoutWindow, which
 * places controls in twips and then calls SMA(true), with inSma_ stopping it from re-entering. The
 * current row's key is kept in Code_Row, and a pick is kept in Picked and in the global
 * Code_Return.
 */
#include "lists/frm_z_sh.h"
#include "controls/z_date.h"
#include "controls/zgrid.h"
#include "controls/zgridgroup.h"
#include "core/catalogue.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/session.h"
#include "lists/frm_z_sh_find.h"
#include "lists/list_kinds.h"
#include "ui/mdlmsh.h"
#include "ui/keys.h"
#include "ui/look.h"
#include "ui/modal.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <cmath>

// Lengths are kept in twips as the layout speaks of them; 15 twips make a pixel.
static int px(double twips) { return int(std::lround(twips / 15.0)); }
// Converts the other way without rounding: 29 pixels give 435 twips, and px turns 435 back into
// 29.
static double tw(int pixels) { return pixels * 15.0; }
// Each value is rounded on its own, so a left of 120 and a width of 435 twips become 8 and 29
// pixels.
static void place(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

// The numeric value of a key cell as a 64-bit whole number.
static long long keyValue(const QString &text)
{
    // Plain integer text such as "1024" is used as it is; text that toLongLong rejects falls back
    // to Code_Value of the text, rounded by llround.
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok);
    if (ok)
        return v;
    return (long long)std::llround(Code_Value(text));
}

frm_Z_SH::frm_Z_SH(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frm_Z_SH"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    QFont f(QStringLiteral("Traffic"), 12);
    f.setBold(true);
    setFont(f);
    QFont small(QStringLiteral("Traffic"));
    small.setPointSizeF(9.75);

    lblFind = new QLabel(QStringLiteral(":جستجو در"), this);
    lblFind->setObjectName(QStringLiteral("lblFind"));
    place(lblFind, 12720, 165, 855, 345);
    Combox0 = Set_Array(new QComboBox(this), QStringLiteral("Combox"), 0);
    place(Combox0, 11040, 120, 1575, 435);
    Combox0->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    TxT0 = New_TxT(0, this, 50, Key_Filter::None, true);
    place(TxT0, 8640, 120, 2295, 435);
    cmdFind = New_Button(QStringLiteral("cmdFind"), QStringLiteral("جستجو"), this);
    place(cmdFind, 7440, 120, 1095, 435);
    CheBox0 = Set_Array(new QCheckBox(QStringLiteral("بايگاني"), this), QStringLiteral("CheBox"), 0);
    place(CheBox0, 6360, 120, 975, 435);
    CheBox0->hide();
    lblDate = new QLabel(QStringLiteral(":تاريخ وصول"), this);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    place(lblDate, 5220, 165, 1035, 345);
    lblDate->hide();
    Z_Date0 = Set_Array(new Z_Date(this), QStringLiteral("Z_Date"), 0);
    place(Z_Date0, 3840, 120, 1700, 435);
    Z_Date0->hide();
    Combox1 = Set_Array(new QComboBox(this), QStringLiteral("Combox"), 1);
    // These are the page sizes on offer; pageSize parses the chosen text, so each entry must stay
    // a plain number.
    Combox1->addItems({QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("500"), QStringLiteral("1000"),
                       QStringLiteral("5000"), QStringLiteral("10000"), QStringLiteral("50000"),
                       QStringLiteral("100000000")});
    // No size is chosen here; Form_Load selects the second entry and calls pageSize itself.
    Combox1->setCurrentIndex(-1);
    place(Combox1, 2820, 120, 915, 435);
    cmd_Find_P = New_Button(QStringLiteral("cmd_Find_P"), QStringLiteral("جستجوي پيشرفته"), this);
    place(cmd_Find_P, 720, 120, 2055, 435);
    Picture1 = new QToolButton(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setToolTip(QStringLiteral("خروجي به اكسل"));
    Picture1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Picture1->setAutoRaise(true);
    place(Picture1, 120, 120, 500, 500);
    connect(Picture1, &QToolButton::clicked, this, &frm_Z_SH::Picture1_Click);
    // Both choosers get the small font and this window's event filter, which moves the focus to
    // the search text when a printable key is typed.
    for (QComboBox *c : {Combox0, Combox1}) {
        c->setFont(small);
        c->installEventFilter(this);
    }
    TxT0->setFont(small);

    zGridGroup1 = new zGridGroup(this);
    zGridGroup1->setObjectName(QStringLiteral("zGridGroup1"));
    place(zGridGroup1, 120, 720, 13575, 7575);
    QFont gridFont(QStringLiteral("Traffic"), 10);
    zGridGroup1->setFont(gridFont);
    cmd_MSHPrint = new QToolButton(this);
    cmd_MSHPrint->setObjectName(QStringLiteral("cmd_MSHPrint"));
    cmd_MSHPrint->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmd_MSHPrint->setAutoRaise(true);
    place(cmd_MSHPrint, 120, 720, 540, 540);
    connect(cmd_MSHPrint, &QToolButton::clicked, this, &frm_Z_SH::cmd_MSHPrint_Click);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    place(Frame1, 120, 8280, 13575, 855);
    // button parents each of these to Frame1, so their positions are relative to the frame; only
    // New, Edit, Delete and Exit start visible, and listProcedure may change that.
    cmdNew = button(QStringLiteral("cmdNew"), QStringLiteral("جديد"), true);
    place(cmdNew, 12345, 300, 1095, 435);
    cmdEdit = button(QStringLiteral("cmdEdit"), QStringLiteral("اصلاح"), true);
    place(cmdEdit, 11145, 300, 1095, 435);
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("حذف"), true);
    place(cmdDelete, 8760, 300, 1095, 435);
    cmdBGN = button(QStringLiteral("cmdBGN"), QStringLiteral("بايگاني"), false);
    place(cmdBGN, 9960, 300, 1095, 435);
    cmdActive = button(QStringLiteral("cmdActive"), QStringLiteral("فعال سازي"), false);
    // Reactivate sits almost on Archive's place; archiveButtons shows Reactivate only for archived
    // rows and Archive only otherwise.
    place(cmdActive, 9945, 300, 1095, 435);
    cmdTahghigh = button(QStringLiteral("cmdTahghigh"), QStringLiteral("تحقيقات"), false);
    place(cmdTahghigh, 8760, 300, 1095, 435);
    cmdPrint = button(QStringLiteral("cmdPrint"), QStringLiteral("چاپ"), false);
    place(cmdPrint, 7620, 300, 1095, 435);
    cmdPeyvast = button(QStringLiteral("cmdPeyvast"), QStringLiteral("پيوستها"), false);
    place(cmdPeyvast, 6720, 300, 825, 435);
    cmdDiabet = button(QStringLiteral("cmdDiabet"), QStringLiteral("وضعيت ديابت"), false);
    place(cmdDiabet, 4860, 300, 1785, 435);
    lblPrint = new QLabel(QStringLiteral(":نوع چاپ"), Frame1);
    lblPrint->setObjectName(QStringLiteral("lblPrint"));
    place(lblPrint, 3600, 540, 795, 345);
    // Against the choice at its left: a caption longer than its place grows away from it.
    lblPrint->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
    lblPrint->hide();
    Combox2 = Set_Array(new QComboBox(Frame1), QStringLiteral("Combox"), 2);
    Combox2->setFont(small);
    Combox2->installEventFilter(this);
    place(Combox2, 1980, 540, 1575, 435);
    Combox2->hide();
    cmdSMS = button(QStringLiteral("cmdSMS"), QStringLiteral("SMS"), false);
    cmdSMS->setToolTip(QStringLiteral("ارسال پبام كوتاه به مشتركين"));
    place(cmdSMS, 3480, 300, 1125, 435);
    cmdSave = button(QStringLiteral("cmdSave"), QStringLiteral("ذخيره"), false);
    place(cmdSave, 3480, 300, 1095, 435);
    cmdSelect = button(QStringLiteral("cmdSelect"), QStringLiteral("انتخاب"), false);
    place(cmdSelect, 2265, 300, 1095, 435);
    cmdExit = button(QStringLiteral("cmdExit"), QStringLiteral("خروج"), true);
    place(cmdExit, 120, 300, 1095, 435);
    Set_Cancel_Button(this, cmdExit);

    // The window opens at 922 by 616 pixels, which is 13830 and 9240 twips divided by 15.
    resize(px(13830), px(9240));

    // activated fires only on a user's choice and not on setCurrentIndex, which is why Form_Load
    // calls pageSize directly.
    connect(Combox1, qOverload<int>(&QComboBox::activated), this, &frm_Z_SH::pageSize);
    // Toggling the archive box runs the query again, which passes the box's state on to
    // List_Query.
    connect(CheBox0, &QCheckBox::clicked, this, [this] { SMA(false); });
    // Rows() counts the fixed first row, which rowChanged treats as no record, so the focus moves
    // to the grid only when at least one record came back.
    connect(TxT0, &QLineEdit::returnPressed, this, [this] {
        cmdFind_Click();
        if (MSH && MSH->Rows() > 1)
            MSH->setFocus();
    });
}

frm_Z_SH::~frm_Z_SH()
{
    // the error handler names the active form: never a window that is gone
    if (Form_Active == this)
        Form_Active = nullptr;
}

QPushButton *frm_Z_SH::button(const QString &name, const QString &caption, bool shown)
{
    QPushButton *b = New_Button(name, caption, Frame1);
    b->setVisible(shown);
    return b;
}

// Looked up again on every call, so a change of NoeForm takes effect at once; it returns null for
// a kind with no definition.
const List_Def *frm_Z_SH::Def() const { return Find_List_Def(NoeForm); }

void frm_Z_SH::Form_Load()
{
    // Runs once only: the opener calls it before showing the window, and a second run would
    // connect the grid's signals twice.
    if (loaded_)
        return;
    loaded_ = true;
    // MSH stays null until this point; SMA returns early while loaded_ is false, and pageSize
    // checks MSH.
    MSH = zGridGroup1->Grid();
    MSH->setObjectName(QStringLiteral("MSH"));
    connect(MSH, &zGrid::RowColChange, this, &frm_Z_SH::rowChanged);
    connect(MSH, &zGrid::DblClick, this, &frm_Z_SH::cmdEdit_Click);
    connect(MSH, &zGrid::KeyPress, this, &frm_Z_SH::gridKey);
    setWindowTitle(QStringLiteral("حذف و اصلاح ") + Mdl_Form_Title(NoeForm));
    Mdl_Form_Skin(this, sknForm);
    Form_Keys_Install(this);
    // Combox0 is normally still empty here; SMA fills it with the search fields after the first
    // query.
    if (Combox0->count() > 0)
        Combox0->setCurrentIndex(0);
    // Selects "200" and runs the first query, because setCurrentIndex does not emit activated.
    Combox1->setCurrentIndex(1);
    pageSize(1);
    // Kind 58 renames three buttons, and their new widths need the layout redone; the SMA(true)
    // inside it only lays out again and runs no query.
    if (NoeForm == 58) {
        cmdBGN->setText(QStringLiteral("اعلام وصول"));
        cmdPeyvast->setText(QStringLiteral("مراجعه مجدد"));
        cmdDiabet->setText(QStringLiteral("عدم پرداخت"));
        layoutWindow(true);
    }
}

void frm_Z_SH::pageSize(int index)
{
    // Index -1 means no entry is chosen; its text would be empty and toLong would give 0.
    if (index < 0)
        return;
    // Both the window's page size and the global TOP_Select take the value; for example, index 3
    // gives 1000 rows.
    Top_Select = Combox1->itemText(index).toLong();
    TOP_Select = Top_Select;
    SMA(false);
    if (MSH)
        MSH->setFocus();
}

void frm_Z_SH::SMA(bool Is_Refresh)
{
    if (!loaded_)
        return;
    // The row is taken before the query and restored afterwards, so a new search or page size
    // keeps the user's place while that row still exists.
    const int remembered = MSH->Row();
    if (!Is_Refresh)
        MSH->scrollToTop();
    Sql_Cond filter;
    const int field = Combox0->currentIndex();
    // The quick search applies only when text is typed and the field choice is valid; Fild_List is
    // empty until the first query, so the first run has no quick search.
    if (!TxT0->text().trimmed().isEmpty() && field >= 0 && field < Fild_List.size())
        filter = Quick_Search_Condition(Fild_List[field], TxT0->text());
    // SQL_Filter joins as text only, while SQL_Find joins through +=, which carries its bound
    // values along after the quick search's values.
    filter.text += SQL_Filter;
    filter += SQL_Find;
    listProcedure(filter, Is_Refresh);
    // The search-field chooser is filled once, from the fields that the first listProcedure run
    // found.
    if (Combox0->count() == 0 && !Fild_List.isEmpty()) {
        for (const ZSH_Fild &f : Fild_List)
            Combox0->addItem(f.Caption);
        Combox0->setCurrentIndex(0);
    }
    // archiveButtons must run before flowButtons, because flowButtons places only the buttons that
    // are left visible.
    archiveButtons();
    flowButtons();
    const int rows = MSH->Rows();
    // With 5 rows (the fixed one plus 4 records) and 7 remembered, row 4 is selected; with 3
    // remembered, row 3 is selected; a refresh leaves the grid as it was.
    if (!Is_Refresh && rows > 1 && remembered > 1) {
        const int row = rows <= remembered ? rows - 1 : remembered;
        MSH->SetRow(row);
    }
    // Code_Row is worked out again even when no row was restored, so it always names a row of the
    // current result.
    rowChanged();
}

// The definition applied: controls, the query, the search fields, the columns.
void frm_Z_SH::listProcedure(const Sql_Cond &filter, bool isRefresh)
{
    const List_Def *d = Def();
    // Without a definition the search fields are cleared and the grid keeps what it showed before.
    if (!d) {
        Fild_List.clear();
        return;
    }
    // Buttons are matched by object name anywhere under this window, Frame1 included; a name with
    // no widget is skipped, and an empty caption keeps the current text.
    for (const List_Button_Def &b : d->buttons) {
        if (auto *w = findChild<QPushButton *>(b.name)) {
            w->setVisible(b.visible);
            if (!b.caption.isEmpty())
                w->setText(b.caption);
        }
    }
    // a button that could only say the mobile is not valid is not offered
    if (!d->sms.finds())
        cmdSMS->hide();
    // The archive box's visibility also decides whether archiveButtons acts and whether the
    // narrow-window layout moves the page size.
    CheBox0->setVisible(d->archiveToggle);
    if (!d->printTemplates.isEmpty()) {
        Combox2->show();
        lblPrint->setVisible(d->printLabel);
        // Templates are added only once, so a later call keeps the template the user chose.
        if (Combox2->count() == 0) {
            Combox2->addItems(d->printTemplates);
            Combox2->setCurrentIndex(0);
        }
    }
    if (!d->caption.isEmpty())
        setWindowTitle(d->caption);
    if (d->receiptDate) {
        // today again at every call: every search or refresh puts it back
        Z_Date0->setText(Date_Today);
        Z_Date0->show();
        lblDate->show();
    }
    const bool archived = CheBox0->isChecked();
    // Sizes here are in twips, so a width of 12000 sets 800 pixels; a maximized window keeps its
    // size, and an equal size is left alone.
    if (d->windowWidth > 0 && !isMaximized() && width() != px(d->windowWidth))
        resize(px(d->windowWidth), height());
    if (d->windowHeight > 0 && !isMaximized() && height() != px(d->windowHeight))
        resize(width(), px(d->windowHeight));
    // A refresh never runs the query, and neither does a definition without a connection.
    if (!isRefresh && d->conn) {
        Sql_Cond all;
        // The bound values are gathered first because handedOver receives them and builds the text
        // that uses them; the search filter goes last, so its values follow in the order of its ?
        // marks.
        if (d->queryBinds)
            all.binds = d->queryBinds(IS_Select);
        if (d->handedOver)
            all.text = d->handedOver(all.binds);
        all += filter;
        // List_Query gets the archive box's state, Top_Select as the row cap, and IS_Select.
        const QString sql = List_Query(*d, archived, Top_Select, all.text, IS_Select);
        List_Grid_Fill(MSH, *d->conn(), sql, all.binds, d->fill, d->numberRows);
    }
    // The search fields are set again on every call, refreshes included, so they always follow the
    // definition.
    Fild_List = List_Search_Fields(*d);
    // the grid fills its grouping control inside a one-pixel border; the
    // control's size is known before the grid is laid out on the screen
    List_Lay_Columns(MSH, *d, zGridGroup1->width() - 2);
    // extra runs last, after the grid is filled and its columns are laid out, and it is told
    // whether this was only a refresh.
    if (d->extra)
        d->extra(this, isRefresh);
}

void frm_Z_SH::archiveButtons()
{
    // In a list without the archive box, Archive and Reactivate stay as listProcedure left them.
    if (CheBox0->isHidden())
        return;
    const bool archived = CheBox0->isChecked();
    // a list whose archive dialog cannot save offers reactivation only
    const List_Def *d = Def();
    // Archive shows only for active rows, and then for kind 58 or when the definition's record can
    // archive; Reactivate shows only for archived rows.
    cmdBGN->setVisible(!archived && (NoeForm == 58 || (d && d->record.canArchive())));
    cmdActive->setVisible(archived);
}

// A kind with buttons of its own lays the shown ones in a row left of
// Delete, each as wide as its caption needs, then the print chooser.
void frm_Z_SH::flowButtons()
{
    const List_Def *d = Def();
    // Kinds with neither extra buttons nor a receipt date keep the fixed places that layoutWindow
    // gave them.
    if (!d || (d->extraButtons.isEmpty() && !d->receiptDate))
        return;
    // Placement starts at Delete's left edge and moves left by a 40-twip (3-pixel) gap plus each
    // button's width: with Delete at 584, a 73-pixel button lands at 508.
    int x = cmdDelete->x();
    const auto next = [&x](QWidget *w) {
        x -= px(40) + w->width();
        w->move(x, w->y());
    };
    for (QPushButton *b : {cmdBGN, cmdActive, cmdTahghigh, cmdPeyvast, cmdDiabet, cmdPrint, cmdSMS}) {
        if (b->isHidden())
            continue;
        // A button only grows to fit its caption and never shrinks below its set width.
        b->resize(std::max(b->width(), b->sizeHint().width()), b->height());
        next(b);
        // The print-template chooser is placed right after Print, so the two stay side by side.
        if (b == cmdPrint && !Combox2->isHidden())
            next(Combox2);
    }
}

void frm_Z_SH::rowChanged()
{
    const int row = MSH ? MSH->Row() : -1;
    // Row 0 is the fixed row, so no row or row 0 gives a key of 0; otherwise column 0 of the row
    // holds the key.
    Code_Row = row < 1 ? 0 : keyValue(MSH->TextMatrix(row, 0));
}

void frm_Z_SH::gridKey(int key)
{
    // Only Enter and Return act here; the grid keeps every other key.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    // A list without New does nothing on Enter.
    if (cmdNew->isHidden())
        return;
    // With only the fixed row there is nothing to open, so the focus goes to New instead.
    if (MSH->Rows() == 1) {
        cmdNew->setFocus();
        return;
    }
    if (!cmdSelect->isHidden()) {
        cmdSelect_Click();
    } else if (NoeForm == 10) {
        rowChanged();
        cmdEdit->setFocus();
        Sel_Code_M = long(Code_Row);
        // the edition's routine copies the file's members for this run
        MDL_Command_Recordset(Con_H, QStringLiteral("SELECT Ins_Afrad(?, ?)"), true,
                              {QVariant::fromValue(qlonglong(Sel_Code_M)), QVariant::fromValue(qlonglong(ID_Sys_Tmp))});
        // No list opens for a row whose key is not positive.
        if (Sel_Code_M <= 0)
            return;
        // The flag is cleared first, so the query below runs again only if the opened list saved.
        IS_Save_Data = false;
        Mdl_Show_List(this, 11, false, Sel_Code_M != 0, QVariant(0), QString());
        if (IS_Save_Data)
            SMA(false);
        MSH->setFocus();
    } else {
        cmdEdit_Click();
    }
}

void frm_Z_SH::cmdFind_Click() { SMA(false); }

// The advanced search: made at its first use and kept, so that it shows
// its rows as the user left them. Closed otherwise than by its buttons, it
// leaves the condition in force and starts afresh next time.
void frm_Z_SH::cmd_Find_P_Click()
{
    if (!findForm_) {
        // Each field is followed by "@@@", the last one too; frm_Z_SH_Find::Form_Load splits on it
        // and drops the final empty piece.
        findForm_ = std::make_unique<frm_Z_SH_Find>();
        for (const ZSH_Fild &f : Fild_List) {
            findForm_->ZF_Cap += f.Caption + QStringLiteral("@@@");
            findForm_->ZF_Name += f.Fild + QStringLiteral("@@@");
            findForm_->ZF_ADAD += (f.Is_Num ? QStringLiteral("True") : QStringLiteral("False")) + QStringLiteral("@@@");
        }
    }
    findForm_->setWindowModality(Qt::ApplicationModal);
    // The dialog is centred over this window: the difference between the two centres gives its
    // top-left corner.
    findForm_->move(geometry().center() - findForm_->rect().center());
    Show_Modal(findForm_.get());
    // The find window's showEvent sets Answered to false and only its buttons set it to true, so
    // false here means it was closed some other way.
    if (!findForm_->Answered) {
        findForm_.reset();
        return;
    }
    const Sql_Cond found = findForm_->xForm_Find;
    // The query runs again only on a change; Exit in the find window returns an empty condition,
    // so it clears any condition that was in force.
    if (found.text != SQL_Find.text || found.binds != SQL_Find.binds) {
        SQL_Find = found;
        SMA(false);
    }
}

void frm_Z_SH::cmdSelect_Click()
{
    // With no record row, or with Select hidden, nothing is picked.
    if (MSH->Row() < 1 || cmdSelect->isHidden())
        return;
    const List_Def *d = Def();
    // The definition names the key column; without a definition, column 0 is used.
    const int col = d ? d->pickColumn : 0;
    Picked = keyValue(MSH->TextMatrix(MSH->Row(), col));
    // Code_Return is set here as well as Picked, and the opener copies Picked into it again after
    // the modal loop ends.
    Code_Return = QVariant::fromValue(Picked);
    Mdl_Unload_Form(this);
}

void frm_Z_SH::cmdSave_Click()
{
    // A call while Save is hidden or disabled does nothing.
    if (cmdSave->isHidden() || !cmdSave->isEnabled())
        return;
    cmdSave->setFocus();
    // The other editions save the list's own edits here first; this edition's
    // lists have none, so Save only confirms.
    IS_Save_Data = true;
    Mdl_Unload_Form(this);
}

void frm_Z_SH::cmdExit_Click() { Mdl_Unload_Form(this); }

void frm_Z_SH::cmd_MSHPrint_Click() { MDL_MSH_Print(MSH, QString(), true, 1); }

void frm_Z_SH::Picture1_Click() { MDL_Excell_Fill_Data(MSH); }

void frm_Z_SH::done(int r)
{
    // For kind 1, Sel_Code_S is cleared on every close, whatever the result.
    if (NoeForm == 1)
        Sel_Code_S = 0;
    Form_Base::done(r);
}

void frm_Z_SH::resizeEvent(QResizeEvent *e)
{
    Form_Base::resizeEvent(e);
    // Every resize lays the window out again without running the query.
    layoutWindow(true);
}

bool frm_Z_SH::event(QEvent *e)
{
    // The base class handles the event first; after the load, each activation sets the archive
    // buttons again from the box.
    const bool done = Form_Base::event(e);
    if (e->type() == QEvent::WindowActivate && loaded_)
        archiveButtons();
    return done;
}

// A typed character in a chooser sends the focus to the search text.
bool frm_Z_SH::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && (o == Combox0 || o == Combox1 || o == Combox2)) {
        const auto *k = static_cast<QKeyEvent *>(e);
        // Only printable characters move the focus, so arrows and Enter still work in the chooser;
        // returning false lets the chooser receive this key too, and only later keys reach the
        // text.
        if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
            TxT0->setFocus();
            return false;
        }
    }
    return Form_Base::eventFilter(o, e);
}

// The layout, in twips, from the window's inner size.
void frm_Z_SH::layoutWindow(bool isRefresh)
{
    // The window's size in twips: 922 by 616 pixels gives 13830 by 9240.
    const double W = tw(width()), H = tw(height());
    const double gridTop = tw(zGridGroup1->y());
    // The grid's height is the window less the grid's current top, the footer frame and 100 twips:
    // 9240 - 720 - 855 - 100 = 7565 twips, which is 504 pixels.
    place(zGridGroup1, 100, 700, W - 200, H - gridTop - tw(Frame1->height()) - 100);
    // When maximized, the grid drops by 50 twips (3 pixels).
    if (isMaximized())
        zGridGroup1->move(zGridGroup1->x(), zGridGroup1->y() + px(50));
    // The grid's print button stands over the grouping bar's left corner:
    // the bar's hint and chips start after it instead of under it.
    zGridGroup1->SetLead(cmd_MSHPrint->geometry().right() + 1 - zGridGroup1->x() - zGridGroup1->Bar()->x());
    // The search field's choice shows its longest caption whole, and the
    // caption beside it its text.
    Combox0->resize(std::max(px(W / 10), Combox0->sizeHint().width()), Combox0->height());
    // The search text takes a seventh of the window: 13830 twips give 1976 twips, about 132
    // pixels.
    TxT0->resize(px(W / 7), TxT0->height());
    // Puts w to the left of right with a 40-twip (3-pixel) gap and keeps its row.
    auto leftOf = [](QWidget *w, QWidget *right) { w->move(right->x() - px(40) - w->width(), w->y()); };
    // The caption never shrinks below its designed 855 twips (57 pixels).
    lblFind->resize(std::max(px(855), Caption_Width(lblFind)), lblFind->height());
    // The caption is right-aligned with a 200-twip margin; the other search controls chain
    // leftwards from it.
    lblFind->move(px(W - tw(lblFind->width()) - 200), lblFind->y());
    leftOf(Combox0, lblFind);
    leftOf(TxT0, Combox0);
    leftOf(cmdFind, TxT0);
    // the box and its caption whole, in whatever font the skin gives
    CheBox0->resize(std::max(px(975), CheBox0->sizeHint().width()), CheBox0->height());
    leftOf(CheBox0, cmdFind);
    // In a narrow window the archive box reaches the page size: that and the
    // advanced search move to its left.
    if (!CheBox0->isHidden() && Combox1->geometry().right() + px(40) >= CheBox0->x()) {
        leftOf(Combox1, CheBox0);
        // Here the advanced-search button may shrink to its caption to fit the narrow window.
        cmd_Find_P->resize(std::min(cmd_Find_P->width(), cmd_Find_P->sizeHint().width()), cmd_Find_P->height());
        leftOf(cmd_Find_P, Combox1);
    }
    // The footer frame spans the width less 160 twips and sits 120 twips above the bottom.
    Frame1->resize(px(W - 160), Frame1->height());
    Frame1->move(Frame1->x(), px(H - tw(Frame1->height()) - 120));
    const double FW = tw(Frame1->width());
    // New is right-aligned 80 twips inside the frame, and Edit and Delete chain to its left.
    cmdNew->move(px(FW - tw(cmdNew->width()) - 80), cmdNew->y());
    leftOf(cmdEdit, cmdNew);
    leftOf(cmdDelete, cmdEdit);
    // Between Archive and Delete lies a space of one Archive width plus the gap, and Print stands
    // left of Archive in the same way.
    cmdBGN->move(cmdDelete->x() - px(40) - 2 * cmdBGN->width(), cmdBGN->y());
    cmdPrint->move(cmdBGN->x() - px(40) - 2 * cmdPrint->width(), cmdPrint->y());
    // Reactivate takes Archive's place; archiveButtons shows only one of the two at a time.
    cmdActive->move(cmdBGN->x(), cmdActive->y());
    cmdTahghigh->move(cmdDelete->x() - cmdTahghigh->width(), cmdTahghigh->y());
    // Select stands right of Exit, the gap and a space as wide as the grid's print button.
    cmdSelect->move(cmdExit->width() + px(40) + cmd_MSHPrint->width(), cmdSelect->y());
    // Without New, Select takes New's place at the frame's right.
    if (cmdNew->isHidden())
        cmdSelect->move(cmdNew->x(), cmdSelect->y());
    // The template chooser and its caption move onto Print's row.
    Combox2->move(Combox2->x(), cmdPrint->y());
    lblPrint->move(lblPrint->x(), Combox2->y());
    lblPrint->resize(std::max(px(795), Caption_Width(lblPrint)), lblPrint->height());
    // Kind 70 puts Print at a fixed 2500 twips, 167 pixels.
    if (NoeForm == 70)
        cmdPrint->move(px(2500), cmdPrint->y());
    if (!Z_Date0->isHidden()) {
        // the date after the archive box, the page size and the advanced search after it
        lblDate->resize(std::max(px(1035), Caption_Width(lblDate)), lblDate->height());
        leftOf(lblDate, CheBox0);
        leftOf(Z_Date0, lblDate);
        leftOf(Combox1, Z_Date0);
        leftOf(cmd_Find_P, Combox1);
    }
    // flowButtons runs last, so for kinds with extra buttons its row overrides the fixed places
    // set above.
    flowButtons();
    // SMA can resize the window through listProcedure, which brings the layout back here through
    // resizeEvent; the flag stops that nested layout from calling SMA again.
    if (!inSma_) {
        inSma_ = true;
        SMA(isRefresh);
        inSma_ = false;
    }
}

// --- the opener -----------------------------------------------------------------------------

QVariant Mdl_Show_List_Window(QWidget *owner, long noeForm, bool isSelect, bool showSave, const QString &filter)
{
    // Cleared first, so every early return leaves 0 behind rather than an older pick.
    Code_Return = QVariant::fromValue(0LL);
    // a kind without a list opens nothing
    if (!Find_List_Def(noeForm))
        return QVariant();
    if (!Mdl_User_Kind_Access(noeForm))
        return QVariant();
    // The window lives on the stack and is destroyed when this function returns, after Show_Modal.
    frm_Z_SH w(owner);
    w.SQL_Filter = filter;
    w.NoeForm = noeForm;
    w.IS_Select = isSelect;
    // The fields are set before the load because Form_Load runs the first query with them.
    w.Form_Load();
    // Set after the load, so it overrides whatever the definition's button list set.
    w.cmdSelect->setVisible(isSelect);
    // showSave can only add Save; it never hides a Save that the definition shows.
    if (showSave)
        w.cmdSave->setVisible(true);
    Show_Modal(&w);
    if (!isSelect)
        return QVariant();
    // this window's own pick: a nested window's pick never answers for it
    Code_Return = QVariant::fromValue(w.Picked);
    return Code_Return;
}
