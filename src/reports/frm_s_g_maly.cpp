#include "reports/frm_s_g_maly.h"
#include "controls/z_date.h"
#include "core/database.h"
#include "core/globals.h"
#include "reports/filter_window.h"
#include "reports/frm_s_g_dorvik.h"
#include "ui/mdlreport.h"
#include "ui/show_seams.h"
#include <QCheckBox>
#include <QComboBox>
#include <array>

namespace {

const QString Caption = QStringLiteral("گزارش مالي صندوقها");
const QString Work_Title = QStringLiteral("گزارش كاركرد صندوق");
const QString Box_Selection = QStringLiteral(" {V_tmp_Maly.Code_S} > 0 ");

const Filter_Row Rows[] = {
    {.index = 0, .caption = "تحصيلدار", .kind = Row_Kind::Record_Range, .clause = " AND Code_ST Between ? And ?",
     .first = 0, .length = 9, .source = {"S_Tahsildar", "Code_ST", "Name_ST", 3}, .label = 0},
    {.index = 1, .caption = "مبلغ تخليه", .kind = Row_Kind::Number_Range, .clause = " And S_Takhlie.Price Between ? AND ?",
     .first = 0, .length = 15, .label = 1},
    {.index = 2, .caption = "جمع كل تخليه", .kind = Row_Kind::Number_Range, .clause = "Sum(S_Takhlie.Price) Between ? AND ?",
     .first = 2, .length = 15, .label = 2, .place = Clause_Place::Having},
    {.index = 3, .caption = "كمترين تخليه", .kind = Row_Kind::Number_Range, .clause = "Min(S_Takhlie.Price) Between ? AND ?",
     .first = 4, .length = 15, .label = 3, .place = Clause_Place::Having},
    {.index = 4, .caption = "بيشترين تخليه", .kind = Row_Kind::Number_Range, .clause = "Max(S_Takhlie.Price) Between ? AND ?",
     .first = 6, .length = 15, .label = 4, .place = Clause_Place::Having},
    {.index = 5, .caption = "ميانگين مبلغ", .kind = Row_Kind::Number_Range, .clause = "AVG(S_Takhlie.Price) Between ? AND ?",
     .first = 8, .length = 15, .label = 5, .place = Clause_Place::Having},
    {.index = 6, .caption = "تعداد تخليه", .kind = Row_Kind::Number_Range, .clause = "Count(S_Takhlie.Price) Between ? AND ?",
     .first = 10, .length = 3, .label = 6, .place = Clause_Place::Having},
    {.index = 7, .caption = "كد تخليه", .kind = Row_Kind::Number_Range, .clause = " And S_Takhlie.ID_S_T Between ? AND ?",
     .first = 12, .length = 3, .label = 7},
    {.index = 8, .caption = "شماره قبض", .kind = Row_Kind::Number_Range, .clause = " And S_Takhlie.GHABZ Between ? AND ?",
     .first = 14, .length = 9, .label = 8},
    {.index = 9, .caption = "تاريخ تخليه", .kind = Row_Kind::Date_Range,
     .clause = " And S_Takhlie.Date_T Between ? AND ?", .first = 0, .from = "1370/01/01", .label = 9},
    {.index = 10, .caption = "تاريخ ثبت", .kind = Row_Kind::Date_Range,
     .clause = " And S_Takhlie.Date_Sabt Between ? AND ?", .first = 2, .from = "1386/01/01", .label = 10},
    {.index = 11, .caption = "نوع عمليات ", .kind = Row_Kind::Code_Range,
     .clause = " And S_Takhlie.ID_Noe_T Between ? AND ?", .first = 0, .source = {"Noe_T", "ID_Noe_T", "Name_Noe_T"},
     .label = 11},
};

// The emptying-level rows again as pieces of the work report's selection
// formula, so that it prints the emptyings that were summed.
const struct
{
    int row;
    const char *piece;
} Work_Rows[] = {
    {1, " And {S_Takhlie.Price} In ? To ?"},     {7, " And {S_Takhlie.ID_S_T} In ? To ?"},
    {8, " And {S_Takhlie.GHABZ} In ? To ?"},     {9, " And {S_Takhlie.Date_T} In ? To ?"},
    {10, " And {S_Takhlie.Date_Sabt} In ? To ?"}, {11, " And {S_Takhlie.ID_Noe_T} In ? To ?"},
};

const Sort_Choice Sorts[] = {
    {"كد صندوق", {QStringLiteral("{V_tmp_Maly.Code_S}")}},
    {"نام امين صندوق", {QStringLiteral("{V_tmp_Maly.Fame_S}")}},
    {"تاريخ تحويل", {QStringLiteral("{V_tmp_Maly.Date_S}")}},
    {"آخرين تخليه", {QStringLiteral("{V_tmp_Maly.Date_Max}")}},
    {"تعداد تخليه", {QStringLiteral("{V_tmp_Maly.C_Price}")}},
    {"كمترين مبلغ", {QStringLiteral("{V_tmp_Maly.N_Price}")}},
    {"ميانگين مبلغ", {QStringLiteral("{V_tmp_Maly.A_Price}")}},
    {"بيشترين مبلغ", {QStringLiteral("{V_tmp_Maly.X_Price}")}},
    {"جمع تخليه", {QStringLiteral("{V_tmp_Maly.S_Price}")}},
    {"آدرس", {QStringLiteral("{V_tmp_Maly.ADD_S}")}},
    {"رديف", {QStringLiteral("{V_tmp_Maly.Radif}")}},
    {"آدرس - رديف", {QStringLiteral("{V_tmp_Maly.ADD_S}"), QStringLiteral("{V_tmp_Maly.Radif}")}},
};
constexpr int Sort_Fields_Count = 3;

// The layouts, by number - 1: item, template, whether it is the work
// report (its own title, the emptying pieces, sorted by emptying date
// first, the template's margins).
const struct
{
    const char *item;
    const char *templ;
    bool work;
} Layouts[] = {
    {"1 - گزارش ساده", "S_Maly", false},
    {"2 - گزارش كاركرد", "S_Report", true},
    {"3 - گزارش آدرس دار", "S_MalyAdd", false},
    {"4 - گزارش همراه دار", "S_MalyAdd2", false},
};

// The figures of each box's emptyings.
const QString Figures = QStringLiteral(
    "SELECT S_Takhlie.Code_S, SUM(S_Takhlie.Price) AS S_Price, COUNT(S_Takhlie.Price) AS C_Price, "
    "MIN(S_Takhlie.Price) AS N_Price ,MAX(S_Takhlie.Price) AS X_Price, ROUND(AVG(S_Takhlie.Price), 0) AS A_Price, "
    "Max(S_Takhlie.Date_T) AS Date_Max");

// The same figures from the sums of S_Takhlie_Sum (one row per box,
// operation type and collector, kept by the emptyings' triggers): a box's
// groups added up again give what its emptyings give, the average being
// the total over the count.
const QString Figures_Summed = QStringLiteral(
    "SELECT S_Takhlie.Code_S, SUM(S_Takhlie.S_Price) AS S_Price, CAST(SUM(S_Takhlie.C_Price) AS bigint) AS C_Price, "
    "MIN(S_Takhlie.N_Price) AS N_Price ,MAX(S_Takhlie.X_Price) AS X_Price, "
    "ROUND(SUM(S_Takhlie.S_Price) / NULLIF(SUM(S_Takhlie.C_Price), 0), 0) AS A_Price, Max(S_Takhlie.Date_Max) AS Date_Max");

// The rows as they read the sums, by position in Rows; null where a row
// needs the emptyings themselves (their amount, code, receipt or dates).
const char *const Summed_Clauses[] = {
    " AND Code_ST Between ? And ?",
    nullptr,
    "SUM(S_Takhlie.S_Price) Between ? AND ?",
    "MIN(S_Takhlie.N_Price) Between ? AND ?",
    "MAX(S_Takhlie.X_Price) Between ? AND ?",
    "(SUM(S_Takhlie.S_Price) / NULLIF(SUM(S_Takhlie.C_Price), 0)) Between ? AND ?",
    "SUM(S_Takhlie.C_Price) Between ? AND ?",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    " And S_Takhlie.ID_Noe_T Between ? AND ?",
};
static_assert(std::size(Summed_Clauses) == std::size(Rows));

// One form of V_tmp_Maly: the figures over the emptyings that the WHERE
// clauses let through, grouped by `key` (per box and operation type for
// the reports and SMS, per box and collector for the chart), for the groups
// the HAVING clauses let through, then the box's columns. The emptyings are
// grouped on their own (every clause is on the emptyings; a box outside the
// box view loses its groups in the join, which finds one box row for each),
// in one pass that the server may share among its workers, and the box's
// columns are joined to the figures instead of lengthening the grouping;
// the address is made once per box from its street and region (Add_Text,
// inlined). The report form also carries its operation type: a box emptied
// under two types has two rows, and the work report joins each emptying to
// the row of its own type, so that it prints each emptying once.
// With `summed`, the figures add up the sums table's rows (under the
// emptyings' name, so that the key and the collector and type rows read
// the same); the clauses are then the rows as Summed_Clauses words them.
View_Step Maly_View(const QString &boxColumns, const QString &key, const Filter_Clauses &c, bool summed)
{
    QString having = summed ? QStringLiteral(" Having MIN(S_Takhlie.N_Price) >= 0 ")
                            : QStringLiteral(" Having MIN(S_Takhlie.Price) >= 0 ");
    if (!c.having.sql.isEmpty())
        having += QStringLiteral(" AND ") + c.having.sql.sliced(QStringLiteral(" HAVING ").size());
    const QString boxes = Frm_S_G_Dorvik::View_Name();
    return {QStringLiteral("V_tmp_Maly"),
            QStringLiteral("SELECT F.*") + boxColumns + QStringLiteral(" FROM (") + (summed ? Figures_Summed : Figures)
                + QLatin1Char(',') + key
                + (summed ? QStringLiteral(" FROM S_Takhlie_Sum S_Takhlie") : QStringLiteral(" FROM S_Takhlie"))
                + QStringLiteral(" Where S_Takhlie.Code_S > 0 ") + c.where.sql
                + QStringLiteral(" GROUP BY S_Takhlie.Code_S,") + key + having
                + QStringLiteral(") F INNER JOIN ") + boxes
                + QStringLiteral(" S ON S.Code_S = F.Code_S LEFT JOIN AD_Koche AK ON AK.ID_AKx = S.ID_AKx "
                                 "LEFT JOIN AD_Mantaghe AM ON AM.ID_AM = AK.ID_AM"),
            c.where.binds + c.having.binds};
}

} // namespace

Frm_S_G_Maly::Frm_S_G_Maly(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("Frm_S_G_Maly"));
    setWindowTitle(Caption);
    panel_ = new Filter_Panel(this, Rows, {{0, 1, 2, 3, 4, 5}, {6, 7, 8, 9, 10, 11}});
    const Filter_Window w = Filter_Window_Build(this, panel_, Choice_Items(Sorts), Choice_Items(Layouts), true);
    sort_ = w.sort;
    layout_ = w.layout;
    Array_As<Z_Date>(this, QStringLiteral("Z_Date"), 3)->setText(QStringLiteral("1386/01/01"));
    Form_Load_Common();
}

QStringList Frm_S_G_Maly::Sort_Fields() const
{
    return Sort_Choice_Fields(Sorts, sort_->currentIndex(), Sort_Fields_Count);
}

QString Frm_S_G_Maly::Work_Pieces() const
{
    QString out;
    for (const auto &w : Work_Rows) {
        const Filter_Row *row = panel_->Row(w.row);
        const QCheckBox *check = panel_->Check(w.row);
        if (row && check && check->isChecked())
            out += Filter_Inline(QString::fromLatin1(w.piece), panel_->Values(*row));
    }
    return out;
}

bool Frm_S_G_Maly::S_Data(int layout)
{
    Filter_Clauses c;
    if (!panel_->Clauses(c))
        return false;
    // Without a row that reads single emptyings, the sums serve.
    bool summed = true;
    std::array<Filter_Row, std::size(Rows)> worded;
    for (size_t i = 0; i < std::size(Rows); ++i) {
        worded[i] = Rows[i];
        if (Summed_Clauses[i])
            worded[i].clause = Summed_Clauses[i];
        else if (const QCheckBox *check = panel_->Check(Rows[i].index); check && check->isChecked())
            summed = false;
    }
    if (summed && !panel_->Clauses(c, worded))
        return false;
    const View_Step view =
        layout == -1 ? Maly_View(QStringLiteral(",Name_S,Fame_S,Tel,Date_S,Add_Text(AM.Name_AM,AK.Name_AK,P_add,Pelak) As ADD_S,ID_G_Groh,"
                                                "ID_K_Jazb "),
                                 QStringLiteral("S_Takhlie.Code_ST"), c, summed)
                     : Maly_View(QStringLiteral(",Name_S,Fame_S,Tel,Mobile,Date_S,Add_Text(AM.Name_AM,AK.Name_AK,P_add,Pelak) As ADD_S,Radif,"
                                                "Pelak,ID_G_Groh,Jens,Jens(Jens) as Onvan "),
                                 QStringLiteral("S_Takhlie.ID_Noe_T"), c, summed);
    if (!Filter_Make_Views(Con_H, {view}))
        return false;

    if (layout == -2) {
        const View_Step sms{QStringLiteral("V_tmp_SMS_") + QString::number(ID_Sys),
                            QStringLiteral("Select Distinct Code_S,Code_S as Code_SS,Mobile,Tel,Name_S || ' ' || Fame_S as Name_S,"
                                           "ADD_S as P_ADD,Jens(Jens) as Onvan,S_Price as Price,Date_Max as Date_S "
                                           "From V_tmp_Maly Where Code_S > - 1 "),
                            {}};
        if (Filter_Make_Views(Con_H, {sms}))
            Mdl_SMS_Show_Group(this, 12, true);
    } else if (layout == -1) {
        Mdl_Show_Chart(this, 7, QString());
    } else if (layout >= 1 && layout <= int(std::size(Layouts))) {
        const auto &l = Layouts[layout - 1];
        QStringList sortFields = Sort_Fields();
        if (l.work)
            sortFields[0] = QStringLiteral("{S_Takhlie.Date_T}");
        Report_Request r{.templateName = QString::fromLatin1(l.templ),
                         .title = l.work ? Work_Title : windowTitle(),
                         .selection = Box_Selection + (l.work ? Work_Pieces() : QString()),
                         .sortFields = sortFields,
                         .groupSortFields = {QString(), QString()},
                         .keepMargins = l.work};
        Filter_Report_Show(this, r);
    }
    return true;
}

void Frm_S_G_Maly::cmdSelect_Click()
{
    S_Data(layout_->currentIndex() + 1);
}

void Frm_S_G_Maly::cmdChart_Click()
{
    S_Data(-1);
}

void Frm_S_G_Maly::cmdSMS_Click()
{
    S_Data(-2);
}
