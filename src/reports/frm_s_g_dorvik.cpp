/*
 * Builds and runs the box report window. A Filter_Panel lays the Rows table out in two columns,
 * with the sort and layout combos, three follow-on report buttons and the Frame1 button row below.
 * Every action goes through S_Data, which turns the checked rows into clauses and creates this
 * station's box view and V_tmp_Dorvik on Con_H. It then prints a layout, shows the chart or opens
 * the group SMS composer; for cmdReport it builds the views only and then opens another report
 * form. An event filter on the street picker narrows its list to the chosen region.
 */
#include "reports/frm_s_g_dorvik.h"
#include "controls/z_select.h"
#include "controls/z_digitbox.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/database.h"
#include "reports/report_hooks.h"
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
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// This caption is the window title, which also titles every layout that is neither a card nor a
// follow-up report.
const QString Caption = QStringLiteral("گزارش صندوقها");
const QString Follow_Up_Title = QStringLiteral("گزارش پيگيري صندوقها");
constexpr int Salutation = 22, Archive = 23;   // the filter combos' places in the table

// The rows in the order their clauses are appended.
const Filter_Row Rows[] = {
    {.index = 0, .caption = "كد صندوق", .kind = Row_Kind::Record_Range, .clause = " And Code_S Between ? AND ?",
     .first = 0, .length = 10, .source = {"S_Dorvik", "Code_S", "Name_S || ' ' || Fame_S", 1}, .label = 0},
    {.index = 1, .caption = "مسير", .kind = Row_Kind::Code_Range, .clause = " And ID_S_M Between ? AND ?", .first = 0,
     .source = {"S_Mantaghe", "ID_S_M", "Name_S_M"}, .label = 1},
    {.index = 2, .caption = "نوع صندوق", .kind = Row_Kind::Code_Range, .clause = " And ID_S_N Between ? AND ?",
     .first = 2, .source = {"S_Noe", "ID_S_N", "Name_S_N"}, .label = 2},
    {.index = 3, .caption = "نوع محل", .kind = Row_Kind::Code_Range, .clause = " And ID_S_NM Between ? AND ?",
     .first = 4, .source = {"S_Noe_M", "ID_S_NM", "Name_S_NM"}, .label = 3},
    {.index = 4, .caption = "مهارت", .kind = Row_Kind::Code_Range, .clause = " And ID_S_Maharat Between ? AND ?",
     .first = 12, .source = {"S_Maharat", "ID_S_Maharat", "Name_S_Maharat"}, .label = 4},
    {.index = 5, .caption = "صنف", .kind = Row_Kind::Code_Range, .clause = " And ID_S_Senf Between ? AND ?",
     .first = 14, .source = {"S_Senf", "ID_S_Senf", "Name_S_Senf"}, .label = 5},
    {.index = 6, .caption = "تاريخ تحويل", .kind = Row_Kind::Date_Range, .clause = " And Date_S Between ? AND ?",
     .first = 0, .from = "1370/01/01", .label = 6},
    {.index = 7, .caption = "آخرين تغيير", .kind = Row_Kind::Date_Range, .clause = " And Date_T Between ? AND ?",
     .first = 2, .from = "1370/01/01", .label = 7},
    {.index = 8, .caption = "تاريخ تولد", .kind = Row_Kind::Date_Range, .clause = " And Date_TV Between ? AND ?",
     .first = 4, .from = "1300/01/01", .label = 8},
    {.index = 21, .caption = "تولد", .kind = Row_Kind::Day_Range, .clause = " And Right(Date_TV,5) Between ? AND ?",
     .first = 6, .from = "1300/01/01", .label = 17},
    {.index = 9, .caption = "مدت تخليه", .kind = Row_Kind::Number_Range, .clause = " And Modat Between ? AND ?",
     .first = 0, .length = 2, .label = 9},
    {.index = 10, .caption = "رديف", .kind = Row_Kind::Number_Range, .clause = " And Radif Between ? AND ?", .first = 2,
     .length = 7, .label = 10},
    {.index = 11, .caption = "پلاك", .kind = Row_Kind::Text_Range, .clause = " And Pelak Between ? AND ?", .first = 4,
     .length = 5, .label = 11},
    {.index = 12, .caption = "كد پستي", .kind = Row_Kind::Text_Range, .clause = " And Code_Posti Between ? AND ?",
     .first = 6, .length = 5, .label = 12},
    {.index = 13, .caption = "", .kind = Row_Kind::Text_Range, .clause = " And S_SM1 Between ? AND ?", .first = 8,
     .length = 50, .label = 13},
    {.index = 14, .caption = "", .kind = Row_Kind::Code_Range, .clause = " And ID_S_X1 Between ? AND ?", .first = 6,
     .source = {"S_X1", "ID_S_X1", "Name_S_X1"}, .label = 14},
    {.index = 15, .caption = "وضعيت", .kind = Row_Kind::Code_Range, .clause = " And BGN Between ? AND ?", .first = 8,
     .source = {"K_BGN", "ID_K_BGN", "Name_K_BGN"}, .label = 15},
    {.index = 16, .caption = "جذب كننده", .kind = Row_Kind::Code_Range,
     .clause = " And S_Dorvik.ID_K_Jazb Between ? AND ?", .first = 16, .source = {"K_Jazb", "ID_K_Jazb", "Name_K_Jazb"},
     .label = 16},
    {.index = 17, .caption = "منطقه", .kind = Row_Kind::Code, .clause = " And AD_Mantaghe.ID_AM = ?", .first = 10,
     .source = {"AD_Mantaghe", "ID_AM", "Name_AM"}},
    {.index = 18, .caption = "خيابان", .kind = Row_Kind::Code, .clause = " And AD_Koche.ID_AK = ?", .first = 11,
     .source = {"AD_Koche", "ID_AK", "Name_AK"}},
    {.index = 19, .caption = "آدرس", .kind = Row_Kind::Pattern,
     .clause = " And fold_yk(Get_Add(S_DORVIK.ID_AKx,P_ADD,Pelak)) like ?", .first = 10, .length = 50},
    {.index = Salutation, .caption = ":جنسيت", .kind = Row_Kind::Choice, .first = 2,
     .choices = {QStringLiteral("0 - همه"), QStringLiteral("1 -سركار خانم"), QStringLiteral("2 - جناب آقاي"),
                 QStringLiteral("3 - مديريت")},
     .choiceClauses = {QString(), QStringLiteral(" And S_Dorvik.Jens = ?"), QStringLiteral(" And S_Dorvik.Jens = ?"),
                       QStringLiteral(" And S_Dorvik.Jens = ?")},
     .always = true},
    {.index = 20, .caption = "مسير هاي نامرتب", .kind = Row_Kind::Number_List, .clause = " And ID_S_M IN (?)",
     .first = 11, .length = 50, .hint = "مثال:  25,26,68,1,50"},
    {.index = Archive, .caption = ":بايگاني", .kind = Row_Kind::Choice, .first = 3,
     .choices = {QStringLiteral("0 -همه موارد"), QStringLiteral("1 - فعال"), QStringLiteral("2 - بايگاني")},
     .choiceClauses = {QString(), QStringLiteral(" And S_Dorvik.BGN = 1 "), QStringLiteral(" And S_Dorvik.BGN <> 1 ")},
     .always = true, .startChoice = 1},
};

// The sort choice: its items and fields; 13 and 14 follow the custom captions.
const Sort_Choice Sorts[] = {
    {"كد صندوق", {QStringLiteral("{S_DORVIK.Code_S}")}},
    {"نام امين صندوق", {QStringLiteral("{S_DORVIK.Fame_S}")}},
    {"منطقه", {QStringLiteral("{S_DORVIK.ID_S_M}")}},
    {"نوع صندوق", {QStringLiteral("{S_DORVIK.ID_S_N}")}},
    {"مدت تخليه", {QStringLiteral("{S_DORVIK.Modat}")}},
    {"تاريخ تحويل", {QStringLiteral("{S_DORVIK.Date_S}")}},
    {"تاريخ آخرين تغييرات", {QStringLiteral("{S_DORVIK.Date_T}")}},
    {"محل", {QStringLiteral("{S_DORVIK.ID_S_NM}")}},
    {"آدرس",
     {QStringLiteral("{AD_Mantaghe.Name_AM}"), QStringLiteral("{AD_Koche.Name_Ak}"), QStringLiteral("{S_DORVIK.P_ADD}"),
      QStringLiteral("{S_DORVIK.vPelak}")}},
    {"رديف", {QStringLiteral("{S_DORVIK.Radif}")}},
    {"آدرس - رديف",
     {QStringLiteral("{AD_Mantaghe.Name_AM}"), QStringLiteral("{AD_Koche.Name_Ak}"), QStringLiteral("{S_DORVIK.P_ADD}"),
      QStringLiteral("{S_DORVIK.VPelak}"), QStringLiteral("{S_DORVIK.Radif}")}},
    {"مسير", {QStringLiteral("{S_Mantaghe.Name_S_M}"), QStringLiteral("{S_DORVIK.P_ADD}"), QStringLiteral("{S_DORVIK.VPelak}")}},
    {"پلاك", {QStringLiteral("{S_DORVIK.VPelak}")}},
};
// Five is the field count of the longest entry, the address-then-row sort; shorter entries are
// filled out to this count.
constexpr int Sort_Fields_Count = 5;

// The layouts: item, template, title (empty: the window's caption), parameters.
enum class Params { None, Card, Custom };
// Entry n - 1 serves layout number n. For example, combo index 3 gives S_Data(4), which selects
// S_Dorvik3 with the follow-up title and the SXM1 and SX1 parameters.
const struct
{
    const char *item;
    const char *templ;
    bool followUp;
    Params params;
} Layouts[] = {
    {"1 - گزارش ساده", "S_Dorvik", false, Params::None},
    {"2 - كارتكس صندوق", "S_Kartex", false, Params::Card},
    {"3 - گزارش افقي", "S_Dorvik2", false, Params::Custom},
    {"4 - گزارش پيگيري", "S_Dorvik3", true, Params::Custom},
    {"5 - گزارش بدون تلفن", "S_Dorvik4", false, Params::None},
    {"6 - گزارش مشخصات فردي", "S_Dorvik5", false, Params::None},
    {"7 - پاكت نامه", "S_Pakat", false, Params::None},
    {"8 - آدرس ها", "S_Name", false, Params::None},
    {"9 - گزارش بايگاني", "S_BGN", false, Params::None},
    {"10- گزارش ايميل و كد پستي", "S_Dorvik6", false, Params::None},
    {"11 - گزارش پيگيري 2", "S_Dorvik7", true, Params::Custom},
    {"12 - گزارش پيگيري 3", "S_Dorvik8", true, Params::Custom},
    {"13 - گزارش پيگيري 4", "S_Dorvik9", true, Params::Custom},
};

// These two arrays run in parallel: button cmdReport(i) shows Follow_On_Caption[i] and opens the
// form named Follow_On[i].
const char *const Follow_On[] = {"Frm_S_G_Takhlie", "Frm_S_G_TNot", "Frm_S_G_Maly"};
const char *const Follow_On_Caption[] = {"گزارش تخليه صندوقها", "گزارش صندوقهاي تخليه نشده", "گزارش مالي"};

// The boxes with a street and a region, as every box view selects them.
const QString Box_From = QStringLiteral(
    " From S_DORVIK INNER JOIN AD_Koche ON S_DORVIK.ID_AKx = AD_Koche.ID_AKx INNER JOIN  AD_Mantaghe ON "
    "AD_Koche.ID_AM = AD_Mantaghe.ID_AM  WHERE  (S_DORVIK.Code_S > - 1) ");

} // namespace

// The name is per station, so with ID_Sys 7 it is V_tmp_Dorvik_7 and stations do not overwrite
// each other's selection.
QString Frm_S_G_Dorvik::View_Name()
{
    return QStringLiteral("V_tmp_Dorvik_") + QString::number(ID_Sys);
}

// For ID_Sys 7 this gives " And S_Dorvik.Code_S IN (Select Code_S From V_tmp_Dorvik_7)", limiting
// the chart to the selected boxes.
QString Frm_S_G_Dorvik::Chart_Filter()
{
    return QStringLiteral(" And S_Dorvik.Code_S IN (Select Code_S From ") + View_Name() + QStringLiteral(")");
}

Frm_S_G_Dorvik::Frm_S_G_Dorvik(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("Frm_S_G_Dorvik"));
    setWindowTitle(Caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The two lists are the row indexes of each column, top to bottom. Row 21 follows 16, and the
    // two Choice combos close the second column.
    panel_ = new Filter_Panel(this, Rows, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
                                           {14, 15, 16, 21, 17, 18, 19, 20, Archive, Salutation}});
    auto *top = new QVBoxLayout(this);
    auto *cols = new QHBoxLayout;
    const QList<QGridLayout *> grids = panel_->Columns();
    // Each grid goes into its own group box with an equal stretch factor.
    for (int i = 0; i < grids.size(); ++i) {
        auto *box = new QGroupBox(this);
        box->setLayout(grids[i]);
        cols->addWidget(box, 1);
    }
    top->addLayout(cols);

    // the sort and layout choices
    sort_ = Set_Array(new QComboBox(this), QStringLiteral("Combox"), 0);
    // The table gives 13 items, indexes 0 to 12; the custom captions are appended later as 13 and
    // 14.
    sort_->addItems(Choice_Items(Sorts));
    layout_ = Set_Array(new QComboBox(this), QStringLiteral("Combox"), 1);
    layout_->addItems(Choice_Items(Layouts));
    auto *choices = new QHBoxLayout;
    choices->addWidget(Caption_Label(QStringLiteral(":به ترتيب"), this));
    choices->addWidget(sort_, 1);
    choices->addSpacing(16);
    choices->addWidget(Caption_Label(QStringLiteral(":نوع گزارش"), this));
    choices->addWidget(layout_, 1);
    top->addLayout(choices);

    // the follow-on reports
    auto *follow = new QHBoxLayout;
    QList<QPushButton *> reports;
    // autoDefault is off so that a follow-on button does not become the dialog's default button
    // when the Enter chain focuses it.
    for (int i = 0; i < 3; ++i) {
        auto *b = Set_Array(new QPushButton(QString::fromUtf8(Follow_On_Caption[i]), this), QStringLiteral("cmdReport"), i);
        b->setAutoDefault(false);
        // i is captured by value, so each button passes its own index.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdReport_Click(i); });
        follow->addWidget(b);
        reports << b;
    }
    top->addLayout(follow);

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setProperty(ARRAY_INDEX_PROPERTY, 2);
    auto *buttons = new QHBoxLayout(frame);
    Form_Button_Row(this, {"cmdSelect", {"cmdChart", QStringLiteral("آمار")}, {"cmdSMS", QStringLiteral("SMS")}, Row_Gap,
                           "cmdExit"},
                    buttons);
    Button(QStringLiteral("cmdSMS"))->setToolTip(QStringLiteral("ارسال پبام كوتاه به مشتركين"));
    top->addWidget(frame);

    // opening: custom captions, and the sort items that follow them
    panel_->Set_Caption(13, SXM1);
    // Rows 13 and 14 have empty captions in the table and take SXM1 and SX1 here.
    panel_->Set_Caption(14, SX1);
    // Only non-empty captions become sort items. With SXM1 empty and SX1 set, SX1 becomes item 13,
    // which is why Sort_Fields maps 13 to ID_S_X1 in that case.
    if (!SXM1.isEmpty())
        sort_->addItem(SXM1);
    if (!SX1.isEmpty())
        sort_->addItem(SX1);

    // the Enter chain beyond the rows
    auto *archive = Array_Item(this, QStringLiteral("Combox"), 3);
    auto *salutation = Array_Item(this, QStringLiteral("Combox"), 2);
    panel_->Set_Chain_End(salutation, archive);
    Enter_Focus(sort_, layout_);
    // value(0) returns the first follow-on button, or null if the list were empty.
    Enter_Focus(layout_, reports.value(0));
    Enter_Focus(archive, salutation);

    // the street picker offers the streets of the chosen region
    if (auto *street = Array_As<Z_Select>(this, QStringLiteral("Z_Select"), 11))
        street->Code_Box()->installEventFilter(this);

    Form_Load_Common();
}

bool Frm_S_G_Dorvik::eventFilter(QObject *watched, QEvent *e)
{
    // Row 17 (region) uses Z_Select 10 and row 18 (street) uses Z_Select 11, so focus on the
    // street's code box is checked against the region.
    if (e->type() == QEvent::FocusIn) {
        auto *street = Array_As<Z_Select>(this, QStringLiteral("Z_Select"), 11);
        auto *region = Array_As<Z_Select>(this, QStringLiteral("Z_Select"), 10);
        if (street && region && watched == street->Code_Box()) {
            // Check(17) is tested for null before isChecked is called on it.
            const bool regionOn = panel_->Check(17) && panel_->Check(17)->isChecked();
            // If the region row is ticked but no region has been picked, focus goes back to the
            // region picker. Returning false lets the focus event carry on unfiltered.
            if (regionOn && region->z_ID() == 0) {
                Ctl_Focus(region);
                return false;
            }
            // Region 5 adds " And ID_AM = 5" to the street lookup; with the region row unticked
            // the extra text is cleared and every street is offered.
            street->set_z_SQL_Plus(regionOn ? QStringLiteral(" And ID_AM = ") + QString::number(region->z_ID()) : QString());
        }
    }
    return Form_Base::eventFilter(watched, e);
}

QStringList Frm_S_G_Dorvik::Sort_Fields() const
{
    // Items 13 and 14 lie past the Sorts table and get their field here. With both captions set,
    // 13 sorts by S_SM1 and 14 by ID_S_X1.
    const int i = sort_->currentIndex();
    QStringList custom;
    if (i == 13)
        custom << (!SXM1.isEmpty() ? QStringLiteral("{S_DORVIK.S_SM1}") : QStringLiteral("{S_DORVIK.ID_S_X1}"));
    else if (i == 14)
        custom << QStringLiteral("{S_DORVIK.ID_S_X1}");
    return Sort_Choice_Fields(Sorts, i, Sort_Fields_Count, custom);
}

bool Frm_S_G_Dorvik::S_Data(int layout)
{
    Filter_Clauses c;
    // If a row's input is refused, S_Data stops before any view is made.
    if (!panel_->Clauses(c))
        return false;
    const QString n = QString::number(ID_Sys);
    // The station view must come first, because V_tmp_Dorvik selects from it; only that view takes
    // the row binds.
    const QList<View_Step> views = {
        {View_Name(), QStringLiteral("Select S_DORVIK.*") + Box_From + c.where.sql, c.where.binds},
        // each box's emptying with the latest date (any state): its date and
        // amount, the one recorded last among those of that date, as the
        // box's row of S_Takhlie_Box keeps them.
        {QStringLiteral("V_tmp_Dorvik"),
         QStringLiteral("Select S.*, B.Date_Max as Max_Date, B.Last_Price as Max_Price From ") + View_Name()
             + QStringLiteral(" S LEFT JOIN S_Takhlie_Box B ON B.Code_S = S.Code_S"),
         {}}};
    if (!Filter_Make_Views(Con_H, views))
        return false;
    // The sort fields are read from sort_ once here, but only the layout branch uses them.
    const QStringList sortFields = Sort_Fields();

    // The SMS view applies the same WHERE clause and binds to the boxes directly, and the composer
    // opens only if that view was made.
    if (layout == -2) {
        const View_Step sms{QStringLiteral("V_tmp_SMS_") + n,
                            QStringLiteral("Select Code_S,Code_S as Code_SS,Mobile,Name_S || ' ' || Fame_S As Name_S,Tel,"
                                           "Get_Add(S_DORVIK.ID_AKx,P_ADD,Pelak) as P_ADD,Jens(Jens) as Onvan")
                                + Box_From + c.where.sql,
                            c.where.binds};
        if (Filter_Make_Views(Con_H, {sms}))
            Mdl_SMS_Show_Group(this, 12, false);
    } else if (layout == -1) {
        // The chart reads the selection through Chart_Filter, that is, through this station's box
        // view.
        Mdl_Show_Chart(this, 3, Chart_Filter());
    } else if (layout >= 1 && layout <= int(std::size(Layouts))) {
        const auto &l = Layouts[layout - 1];
        // A card layout is titled with Company_Name, a follow-up layout with Follow_Up_Title, and
        // the rest with the window title.
        Report_Request r{.templateName = QString::fromLatin1(l.templ),
                         .title = l.params == Params::Card ? Company_Name : l.followUp ? Follow_Up_Title : windowTitle(),
                         .selection = QStringLiteral(" {S_DORVIK.Code_S} > -1 "),
                         .sortFields = sortFields,
                         .groupSortFields = {QString(), QString()},
                         .keepMargins = false};
        // The card passes Kartex as Matn, the Custom layouts pass both custom captions, and the
        // None layouts pass no parameters.
        if (l.params == Params::Card)
            r.parameters = {{QStringLiteral("Matn"), Kartex}};
        else if (l.params == Params::Custom)
            r.parameters = {{QStringLiteral("SXM1"), SXM1}, {QStringLiteral("SX1"), SX1}};
        Filter_Report_Show(this, r);
    }
    return true;
}

void Frm_S_G_Dorvik::cmdSelect_Click()
{
    // Combo items are numbered from 0, while layout numbers start at 1.
    S_Data(layout_->currentIndex() + 1);
}

void Frm_S_G_Dorvik::cmdChart_Click()
{
    S_Data(-1);
}

void Frm_S_G_Dorvik::cmdSMS_Click()
{
    S_Data(-2);
}

void Frm_S_G_Dorvik::cmdReport_Click(int index)
{
    // S_Data(0) only builds the views; the follow-on form opens only when they were made.
    if (index < 0 || index > 2 || !S_Data(0))
        return;
    // Index 1, for example, opens Frm_S_G_TNot, which works on this station's view.
    Mdl_Show_Form_Name(QString::fromLatin1(Follow_On[index]), this);
}
