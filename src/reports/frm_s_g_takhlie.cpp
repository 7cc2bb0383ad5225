#include "reports/frm_s_g_takhlie.h"
#include "controls/z_date.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "reports/filter_window.h"
#include "reports/frm_s_g_dorvik.h"
#include "ui/mdlreport.h"
#include "ui/show_seams.h"
#include <QComboBox>
#include <QLineEdit>

namespace {

const QString Caption = QStringLiteral("گزارش تخليه صندوقها");

// The custom text field compares as a number where it holds one; any
// other text matches no range.
const Filter_Row Rows[] = {
    {.index = 0, .caption = "كد تخليه", .kind = Row_Kind::Number_Range, .clause = " And ID_S_T Between ? AND ?",
     .first = 0, .length = 12, .label = 0},
    {.index = 1, .caption = "شماره قبض", .kind = Row_Kind::Number_Range, .clause = " And GHABZ Between ? AND ?",
     .first = 2, .length = 9, .label = 1},
    {.index = 2, .caption = "مبلغ تخليه", .kind = Row_Kind::Number_Range, .clause = " And Price Between ? AND ?",
     .first = 4, .length = 12, .label = 2},
    {.index = 3, .caption = "تاريخ تخليه", .kind = Row_Kind::Date_Range,
     .clause = " And S_Takhlie.Date_T Between ? AND ?", .first = 0, .label = 3},
    {.index = 4, .caption = "تحصيلدار", .kind = Row_Kind::Record_Range, .clause = " AND Code_ST Between ? And ?",
     .first = 0, .length = 9, .source = {"S_Tahsildar", "Code_ST", "Name_ST", 3}, .label = 4},
    {.index = 5, .caption = "نوع عمليات ", .kind = Row_Kind::Code_Range, .clause = " AND ID_Noe_T Between ? And ?",
     .first = 0, .source = {"Noe_T", "ID_Noe_T", "Name_Noe_T"}, .label = 5},
    {.index = 6, .caption = "تاريخ ثبت", .kind = Row_Kind::Date_Range,
     .clause = " And S_Takhlie.Date_Sabt Between ? AND ?", .first = 2, .from = "1386/01/01", .label = 6},
    {.index = 7, .caption = "", .kind = Row_Kind::Number_Range,
     .clause = " And (CASE WHEN STMX1 ~ '^\\s*[0-9]{1,18}\\s*$' THEN CAST(STMX1 AS numeric) END) Between ? And ?",
     .first = 6, .length = 9, .label = 7},
};

// The date of the box's emptying before this one: the latest date among
// the box's emptyings (in any state, numbered 0 and below too) with smaller
// numbers, as FN_PreLast_Takhlie gives it, null for the first.
//
// With no emptying row ticked every emptying of the selected boxes is
// listed: one sort of them by box and number and a running maximum give
// each its date in one pass, however many emptyings a box has. The
// emptyings numbered 0 and below stay in the running maximum and are
// left out after it.
const QString Every_Emptying = QStringLiteral(
    "Select * From (Select S_Takhlie.*,Cast(Max(S_Takhlie.Date_T) Over (Partition By S_Takhlie.Code_S "
    "Order By S_Takhlie.ID_S_T Rows Between Unbounded Preceding And 1 Preceding) as varchar(10)) as Last_Date From %1 "
    "S_Dorvik INNER JOIN  S_Takhlie ON S_Dorvik.Code_S = S_Takhlie.Code_S) S_Takhlie Where ID_S_T > 0 ");
// A ticked row picks some of the boxes' emptyings: each one's date is
// looked up on its own, the box-and-date index read from the latest date
// down to the first emptying numbered before it.
const QString Some_Emptyings = QStringLiteral(
    "Select S_Takhlie.*,(Select P.Date_T From S_Takhlie P Where P.Code_S = S_Takhlie.Code_S And P.ID_S_T < S_Takhlie.ID_S_T "
    "Order By P.Date_T Desc Limit 1) as Last_Date From %1 S_Dorvik INNER JOIN  S_Takhlie ON S_Dorvik.Code_S = S_Takhlie.Code_S "
    "Where ID_S_T > 0 ");

const QString Address_Fields[] = {QStringLiteral("{AD_Mantaghe.Name_AM}"), QStringLiteral("{AD_Koche.Name_Ak}"),
                                  QStringLiteral("{S_DORVIK.P_ADD}")};
const Sort_Choice Sorts[] = {
    {"كد صندوق", {QStringLiteral("{S_DORVIK.Code_S}")}},
    {"نام امين صندوق", {QStringLiteral("{S_DORVIK.Fame_S}")}},
    {"منطقه", {QStringLiteral("{S_DORVIK.ID_S_M}")}},
    {"نوع صندوق", {QStringLiteral("{S_DORVIK.ID_S_N}")}},
    {"مدت تخليه", {QStringLiteral("{S_DORVIK.Modat}")}},
    {"تاريخ تخليه", {QStringLiteral("{S_Takhlie.Date_T}")}},
    {"تاريخ ثبت", {QStringLiteral("{S_Takhlie.Date_Sabt}")}},
    {"تاريخ آخرين تغييرات", {QStringLiteral("{S_DORVIK.Date_S}")}},
    {"محل صندوق", {QStringLiteral("{S_DORVIK.ID_S_NM}")}},
    {"آدرس", {Address_Fields[0], Address_Fields[1], Address_Fields[2], QStringLiteral("{S_DORVIK.VPelak}")}},
    {"كد تحصيلدار", {QStringLiteral("{S_Takhlie.Code_ST}")}},
    {"شماره قبض", {QStringLiteral("{S_Takhlie.Ghabz}")}},
    {"مبلغ تخليه", {QStringLiteral("{S_Takhlie.Price}")}},
    {"شماره تخليه", {QStringLiteral("{S_Takhlie.ID_S_T}")}},
    {"رديف", {QStringLiteral("{S_DORVIK.Radif}")}},
    {"آدرس - رديف", {Address_Fields[0], Address_Fields[1], Address_Fields[2], QStringLiteral("{S_DORVIK.Radif}")}},
    {"مسير", {QStringLiteral("{S_Mantaghe.Name_S_M}"), QStringLiteral("{S_DORVIK.P_ADD}"), QStringLiteral("{S_DORVIK.VPelak}")}},
};
constexpr int Sort_Fields_Count = 4;

// The layouts, by number: item, template, what the parameters carry, and
// whether the template keeps its own margins. The notice form reads the
// view through a template that the receipts windows run over the table.
enum class Params { None, Signatures, Custom };
const struct
{
    const char *item;
    const char *templ;
    Params params;
    bool keepMargins;
    bool notice;
} Layouts[] = {
    {"1 - گزارش ساده", "S_Takhlie", Params::Signatures, false, false},
    {"2 - گزارش افقي آدرس دار", "S_Takhlie2", Params::Signatures, false, false},
    {"3 - قبوض تخليه", "S_Takhlie_Ghabz", Params::Signatures, true, false},
    {"4 - فرم ابلاغيه", "S_Takhlie_NG", Params::None, true, true},
    {"5 - گزارش فيلد اختصاصي", "S_Takhlie_Filde", Params::Custom, false, false},
};

} // namespace

Frm_S_G_Takhlie::Frm_S_G_Takhlie(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("Frm_S_G_Takhlie"));
    setWindowTitle(Caption);
    panel_ = new Filter_Panel(this, Rows, {{0, 1, 2, 3, 4, 5, 6, 7}});
    const Filter_Window w = Filter_Window_Build(this, panel_, Choice_Items(Sorts), Choice_Items(Layouts));
    sort_ = w.sort;
    layout_ = w.layout;
    // the registration-date row goes on to the sort choice, past the
    // custom field's row
    panel_->Set_Row_Exit(6, sort_);

    // opening: the registration dates both start at the same day; the
    // custom field's caption, and its sort item
    Array_As<Z_Date>(this, QStringLiteral("Z_Date"), 3)->setText(QStringLiteral("1386/01/01"));
    Array_As<QLineEdit>(this, QStringLiteral("TxT"), 0)->setMaxLength(8);
    panel_->Set_Caption(7, STMX1);
    if (!STMX1.isEmpty())
        sort_->addItem(STMX1);
    Form_Load_Common();
}

QStringList Frm_S_G_Takhlie::Sort_Fields() const
{
    // the item after the table sorts by the custom field
    const int i = sort_->currentIndex();
    return Sort_Choice_Fields(Sorts, i, Sort_Fields_Count,
                              i == int(std::size(Sorts)) ? QStringList{QStringLiteral("{S_Takhlie.STMX1}")} : QStringList());
}

bool Frm_S_G_Takhlie::S_Data(int layout)
{
    Filter_Clauses c;
    if (!panel_->Clauses(c))
        return false;
    const View_Step view{QStringLiteral("V_tmp_Takhlie"),
                         (c.where.sql.isEmpty() ? Every_Emptying : Some_Emptyings).arg(Frm_S_G_Dorvik::View_Name())
                             + c.where.sql,
                         c.where.binds};
    if (!Filter_Make_Views(Con_H, {view}))
        return false;

    if (layout == -2) {
        const View_Step sms{
            QStringLiteral("V_tmp_SMS_") + QString::number(ID_Sys),
            QStringLiteral("Select Distinct ID_S_T as Code_S,V_tmp_Takhlie.Code_S as Code_SS,Mobile,Name_S || ' ' || Fame_S As Name_S,"
                           "Tel,Get_Add(S_DORVIK.ID_AKx,P_ADD,Pelak) as P_ADD,Jens(Jens) as Onvan,Price,V_tmp_Takhlie.Date_T as Date_S "
                           "From S_DORVIK INNER JOIN AD_Koche ON S_DORVIK.ID_AKx = AD_Koche.ID_AKx INNER JOIN  AD_Mantaghe ON "
                           "AD_Koche.ID_AM = AD_Mantaghe.ID_AM INNER JOIN  V_tmp_Takhlie ON S_DORVIK.Code_S = V_tmp_Takhlie.Code_S "
                           "WHERE  (S_DORVIK.Code_S > - 1) "),
            {}};
        if (Filter_Make_Views(Con_H, {sms}))
            Mdl_SMS_Show_Group(this, 12, true);
    } else if (layout == -1) {
        Mdl_Show_Chart(this, 5, QString());
    } else if (layout >= 0 && layout < int(std::size(Layouts))) {
        const auto &l = Layouts[layout];
        Report_Request r{.templateName = QString::fromLatin1(l.templ),
                         .title = windowTitle(),
                         .selection = l.notice ? QStringLiteral("{S_Takhlie.BGN}= 0 ")
                                                    : QStringLiteral(" {S_Takhlie.BGN} >= ") + QString::number(0),
                         .sortFields = Sort_Fields(),
                         .groupSortFields = {QString(), QString()},
                         .source = l.notice ? QStringLiteral("V_tmp_Takhlie") : QString(),
                         .keepMargins = l.keepMargins};
        if (l.params == Params::Custom)
            r.parameters[QStringLiteral("STMX")] = STMX1;
        if (l.params != Params::None) {
            r.parameters[QStringLiteral("Emza1")] = Emza1;
            r.parameters[QStringLiteral("Emza2")] = Emza2;
            r.parameters[QStringLiteral("Name_User")] = Name_U_Active;
        }
        Filter_Report_Show(this, r);
    }
    return true;
}

void Frm_S_G_Takhlie::cmdSelect_Click()
{
    S_Data(layout_->currentIndex());
}

void Frm_S_G_Takhlie::cmdChart_Click()
{
    S_Data(-1);
}

void Frm_S_G_Takhlie::cmdSMS_Click()
{
    S_Data(-2);
}
