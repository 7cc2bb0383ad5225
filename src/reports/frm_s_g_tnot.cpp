/*
 * Builds a report window over the boxes of this station's box view, filtered by each box's last
 * emptying date and due date. It has a sort choice, a layout choice, and buttons for chart, SMS
 * and collector assignment. S_Data builds two views from one per-box select: V_S_Takhlie_Not,
 * which includes the largest amount, and the station-numbered view, which leaves it out. It then
 * prints, charts, opens the group SMS composer or opens the frm_S_Pr form, according to the layout
 * number. eventFilter reroutes Enter on two of the rows' check boxes. cmdTakhlie_Click drops the
 * station-numbered view once S_Data returns.
 */
#include "reports/frm_s_g_tnot.h"
#include "controls/z_date.h"
#include "core/database.h"
#include "core/globals.h"
#include "reports/frm_s_g_dorvik.h"
#include "ui/formregistry.h"
#include "ui/keys.h"
#include "ui/mdlreport.h"
#include "ui/show_seams.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {

const QString Caption = QStringLiteral("گزارش صندوقهاي تخليه نشده");
const QString Notice_Title = QStringLiteral("ابلاغيه تخليه صندوق صدقات");

// The rows test the box's emptyings as a whole: its last emptying (any
// state, pending turns included) and its due date, both worked out once per
// box in the views (L below).
const Filter_Row Rows[] = {
    {.index = 0, .caption = "آخرين تخليه", .kind = Row_Kind::Date_Range, .clause = " And L.Date_Max Between ? AND ?",
     .first = 0, .from = "1387/01/01", .label = 0},
    {.index = 1, .caption = "موعد تخليه", .kind = Row_Kind::Date_Range, .clause = " And L.Date_Next Between ? AND ?",
     .first = 2, .from = "1387/01/01", .label = 1},
    {.index = 2, .caption = "فقط صندوقهاي تخليه نشده", .kind = Row_Kind::Flag, .clause = " And L.Date_Max Is null "},
};

// F("Code_S") gives {V_S_Takhlie_Not.Code_S}, so the sort fields name the shared view and never
// the station-numbered one.
const QString V = QStringLiteral("{V_S_Takhlie_Not.%1}");
QString F(const char *column) { return V.arg(QLatin1String(column)); }

const Sort_Choice Sorts[] = {
    {"كد صندوق", {F("Code_S")}},
    {"نام امين صندوق", {F("Fame_S")}},
    {"منطقه", {F("ID_S_M")}},
    {"نوع صندوق", {F("ID_S_N")}},
    {"مدت تخليه", {F("Modat")}},
    {"آخرين تخليه", {F("Date_Max")}},
    {"موعد تخليه", {F("Date_Next")}},
    {"محل صندوق", {F("ID_S_NM")}},
    {"آدرس", {QStringLiteral("{AD_Mantaghe.Name_AM}"), QStringLiteral("{AD_Koche.Name_Ak}"), F("P_ADD"), F("VPelak")}},
    {"رديف", {F("Radif")}},
    {"آدرس - رديف",
     {QStringLiteral("{AD_Mantaghe.Name_AM}"), QStringLiteral("{AD_Koche.Name_Ak}"), F("P_ADD"), F("VPelak"), F("Radif")}},
    {"مسير", {QStringLiteral("{S_Mantaghe.Name_S_M}"), F("P_ADD"), F("VPelak")}},
    {"پلاك", {F("VPelak")}},
};
// Five is the field count of the longest choice, the address-and-row entry, and it is passed to
// Sort_Choice_Fields as the count.
constexpr int Sort_Fields_Count = 5;

// The layouts: item, template, and whether the notice's own title replaces the caption.
const struct
{
    const char *item;
    const char *templ;
    bool notice;
} Layouts[] = {
    {"1 - گزارش ساده", "S_Takhlie_Not", false},
    {"2 - گزارش رديف دار", "S_Takhlie_Not2", false},
    {"3 - گزارش همراه دار", "S_Takhlie_Not3", false},
    {"4 - گزارش توضيح دار", "S_Takhlie_Not4", false},
    {"5 - ابلاغيه تخليه صندوق", "S_Takhlie_Not_R", true},
};

// One row per box of this station's box view: its due date, the date of its
// last emptying and its largest amount (Null when it has none), the box's
// columns and the salutation. `price`: with the largest amount.
//
// The figures are the box's row of S_Takhlie_Box (one join on the box's
// key), cast to the types the aggregates over the emptyings give, and the
// due date is the inlined Date_Due over them, the rule DateNext applies to
// one box.
QString Overdue_Select(bool price)
{
    // L is a lateral select computed per box, so the row clauses can test L.Date_Next and
    // L.Date_Max by name after the base Where S.Code_S > -1. The LEFT JOIN keeps boxes that have
    // no S_Takhlie_Box row. For those boxes Date_Max is null, which is what the flag row tests,
    // and the due date is counted from the box's own Date_S. With price false, Price_Sum is left
    // out of both the column list and L.
    return QStringLiteral("Select S.Code_S, L.Date_Next, L.Date_Max,") + (price ? QStringLiteral(" L.Price_Sum,") : QString())
           + QStringLiteral(
               " S.ID_S_M, S.ID_S_N, S.Modat, S.Date_S, S.Date_T, S.Name_S, S.Fame_S, S.ID_S_NM, S.Tel, S.Fax, S.Mobile,"
               " S.Matn, S.ID_AKx, S.P_ADD, S.ID_SH, S.BGN, S.BGN_Matn, S.ID_U, S.Code_Posti, S.ID_S_X1, S.S_SM1, S.Radif,"
               " S.Pelak, S.vPelak, S.ID_G_Groh, S.Jens, S.ID_K_Jazb, S.Code_SS, Jens(S.Jens) as Onvan From ")
           + Frm_S_G_Dorvik::View_Name()
           + QStringLiteral(" S LEFT JOIN S_Takhlie_Box B ON B.Code_S = S.Code_S CROSS JOIN LATERAL (Select "
                            "Date_Due(COALESCE(B.Date_Last, S.Date_S), S.Modat) AS Date_Next, CAST(B.Date_Max AS text) AS Date_Max")
           + (price ? QStringLiteral(", CAST(B.Price_Max AS numeric) AS Price_Sum") : QString())
           + QStringLiteral(") L Where S.Code_S > -1");
}

} // namespace

QString Frm_S_G_TNot::Station_View()
{
    // With ID_Sys 3 the name is V_S_Takhlie_Not_3.
    return QStringLiteral("V_S_Takhlie_Not_") + QString::number(ID_Sys);
}

Frm_S_G_TNot::Frm_S_G_TNot(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("Frm_S_G_TNot"));
    setWindowTitle(Caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // All three rows go in one column.
    panel_ = new Filter_Panel(this, Rows, {{0, 1, 2}});
    auto *top = new QVBoxLayout(this);
    auto *box = new QGroupBox(this);
    box->setLayout(panel_->Columns().value(0));
    top->addWidget(box);

    // The sort and layout choices are registered as Combox entries 0 and 1.
    sort_ = Set_Array(new QComboBox(this), QStringLiteral("Combox"), 0);
    sort_->addItems(Choice_Items(Sorts));
    layout_ = Set_Array(new QComboBox(this), QStringLiteral("Combox"), 1);
    layout_->addItems(Choice_Items(Layouts));
    auto *choices = new QGridLayout;
    choices->addWidget(Caption_Label(QStringLiteral(":به ترتيب"), this), 0, 0);
    choices->addWidget(sort_, 0, 1);
    choices->addWidget(Caption_Label(QStringLiteral(":نوع گزارش"), this), 1, 0);
    choices->addWidget(layout_, 1, 1);
    top->addLayout(choices);

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *buttons = new QHBoxLayout(frame);
    // The chart, SMS and collector buttons run S_Data with -1, -2 and -3.
    Form_Button_Row(this, {"cmdSelect", {"cmdChart", QStringLiteral("آمار")}, {"cmdSMS", QStringLiteral("SMS")},
                           {"cmdTakhlie", QStringLiteral("تعيين تحصيلدار")}, Row_Gap, "cmdExit"},
                    buttons);
    Button(QStringLiteral("cmdSMS"))->setToolTip(QStringLiteral("ارسال پبام كوتاه به مشتركين"));
    top->addWidget(frame);

    // The Enter chain: the due-date row goes on to the sort choice, past
    // the flag row, whose Enter goes nowhere.
    panel_->Set_Chain_End(sort_, sort_);
    // The check boxes of rows 1 and 2 pass their keys through eventFilter.
    for (int i : {1, 2})
        panel_->Check(i)->installEventFilter(this);
    panel_->Set_Row_Exit(1, sort_);
    Enter_Focus(sort_, layout_);
    Enter_Focus(layout_, Button(QStringLiteral("cmdSelect")));

    Form_Load_Common();
}

bool Frm_S_G_TNot::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        // Enter counts only when no modifier other than the keypad one is held, so both Return and
        // keypad Enter qualify.
        const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier);
        // Enter on the flag row's box is swallowed.
        if (enter && watched == panel_->Check(2))
            return true;
        // On the due-date row's box, Enter jumps straight to the sort choice while the box is
        // unticked; when it is ticked, the key goes on to Form_Base.
        if (enter && watched == panel_->Check(1) && !panel_->Check(1)->isChecked()) {
            Ctl_Focus(sort_);
            return true;
        }
    }
    return Form_Base::eventFilter(watched, e);
}

QStringList Frm_S_G_TNot::Sort_Fields() const
{
    return Sort_Choice_Fields(Sorts, sort_->currentIndex(), Sort_Fields_Count);
}

bool Frm_S_G_TNot::S_Data(int layout)
{
    Filter_Clauses c;
    // A refused row stops here, before either view is built.
    if (!panel_->Clauses(c))
        return false;
    // The shared view first: when the box view is missing nothing is built.
    const QList<View_Step> views = {
        {QStringLiteral("V_S_Takhlie_Not"), Overdue_Select(true) + c.where.sql, c.where.binds},
        {Station_View(), Overdue_Select(false) + c.where.sql, c.where.binds},
    };
    // Both views get the same WHERE piece and binds; if building fails, nothing is shown.
    if (!Filter_Make_Views(Con_H, views))
        return false;
    // Read once before branching, and used only by the layout branch.
    const QStringList sortFields = Sort_Fields();

    if (layout == -3) {
        // turns owns the form and deletes it when this block ends. With WA_DeleteOnClose off,
        // closing the form does not delete it a second time. When nothing is registered as
        // frm_S_Pr, nothing opens.
        std::unique_ptr<QWidget> turns(Create_Registered_Form(QStringLiteral("frm_S_Pr"), this));
        if (turns) {
            // Set before the form is shown.
            turns->setProperty("IS_List_Takhlie", true);
            turns->setAttribute(Qt::WA_DeleteOnClose, false);
            Mdl_Show_Form(turns.get(), this, true, false);
        }
    } else if (layout == -2) {
        // Reads the shared view, because only that view carries Price_Sum. The inner joins drop
        // boxes whose AD_Koche or AD_Mantaghe row is missing. Distinct leaves one recipient per
        // box, keyed by Code_S.
        const View_Step sms{QStringLiteral("V_tmp_SMS_") + QString::number(ID_Sys),
                            QStringLiteral("Select Distinct Code_S,Code_S as Code_SS, Mobile,Tel,Name_S || ' ' || Fame_S as Name_S,"
                                           "Get_Add(V_S_Takhlie_Not.ID_AKx,P_ADD,Pelak) as P_ADD ,Jens(Jens) as Onvan,"
                                           "Price_Sum as Price,Date_Max as Date_S From V_S_Takhlie_Not INNER JOIN AD_Koche ON "
                                           "V_S_Takhlie_Not.ID_AKx = AD_Koche.ID_AKx INNER JOIN  AD_Mantaghe ON "
                                           "AD_Koche.ID_AM = AD_Mantaghe.ID_AM WHERE  (Code_S > - 1) "),
                            {}};
        // The composer opens only when the SMS view was made.
        if (Filter_Make_Views(Con_H, {sms}))
            Mdl_SMS_Show_Group(this, 12, true);
    } else if (layout == -1) {
        Mdl_Show_Chart(this, 6, QString());
    } else if (layout >= 0 && layout < int(std::size(Layouts))) {
        const auto &l = Layouts[layout];
        // Only the notice layout replaces the window caption with its own title; every layout
        // selects rows with BGN below 2.
        Report_Request r{.templateName = QString::fromLatin1(l.templ),
                         .title = l.notice ? Notice_Title : windowTitle(),
                         .selection = QStringLiteral(" {V_S_Takhlie_Not.BGN} < 2 "),
                         .sortFields = sortFields,
                         .groupSortFields = {QString(), QString()},
                         .keepMargins = false};
        Filter_Report_Show(this, r);
    }
    // Returns true even for a layout number that has no branch, because the views were built.
    return true;
}

void Frm_S_G_TNot::cmdSelect_Click()
{
    S_Data(layout_->currentIndex());
}

void Frm_S_G_TNot::cmdChart_Click()
{
    S_Data(-1);
}

void Frm_S_G_TNot::cmdSMS_Click()
{
    S_Data(-2);
}

void Frm_S_G_TNot::cmdTakhlie_Click()
{
    S_Data(-3);
    // The station-numbered view is dropped as soon as S_Data returns, whatever it returned.
    MDL_Command_Recordset(Con_H, Filter_Drop_View_Sql(Station_View()), true);
}
