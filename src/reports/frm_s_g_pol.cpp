/*
 * Builds a report window over SP_Pol records: six filter rows in one column, a sort choice and a
 * layout choice. S_Data turns the rows into a WHERE piece and a HAVING piece and rebuilds
 * V_tmp_Pol. That view joins SP_Pol to its lines and groups them per record with the summed
 * Price*NUM. For layout 0 or 1, S_Data then sends a report request to the shared viewer.
 */
#include "reports/frm_s_g_pol.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "reports/report_hooks.h"
#include "ui/keys.h"
#include "ui/mdlreport.h"
#include <QComboBox>
#include <QPushButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("گزارش ورود و خروج مسكوكات");

// Row 1 is the only row placed in HAVING, because it tests the grouped total; the other rows
// narrow record or line rows before grouping. Both choices of row 5 carry the same clause text.
const Filter_Row Rows[] = {
    {.index = 0, .caption = "شماره رسيد", .kind = Row_Kind::Number_Range,
     .clause = " And SP_Pol.Code_SP Between ? AND ?", .first = 0, .length = 5, .label = 0},
    {.index = 1, .caption = "مبلغ كل", .kind = Row_Kind::Number_Range, .clause = "Sum(SP_Pol_Dtl.Price*NUM) Between ? And ?",
     .first = 2, .length = 9, .label = 1, .place = Clause_Place::Having},
    {.index = 2, .caption = "تاريخ ", .kind = Row_Kind::Date_Range, .clause = " And SP_Pol.Date_SP Between ? AND ?",
     .first = 0, .from = "1391/01/01", .label = 2},
    {.index = 3, .caption = "تحصيلدار", .kind = Row_Kind::Record_Range, .clause = " AND SP_Pol.Code_ST Between ? And ?",
     .first = 0, .length = 9, .source = {"S_Tahsildar", "Code_ST", "Name_ST", 3}, .label = 3},
    {.index = 4, .caption = "نوع پول", .kind = Row_Kind::Code_Range,
     .clause = " AND SP_Pol_Dtl.Code_STH Between ? And ?", .first = 0, .source = {"SP_Sharh", "Code_STH", "Name_STH"},
     .label = 4},
    {.index = 5, .caption = "نوع عمليات ", .kind = Row_Kind::Choice, .first = 2,
     .choices = {QStringLiteral("خروج"), QStringLiteral("ورود")},
     .choiceClauses = {QStringLiteral(" AND SP_Pol.Noe_SP = ?"), QStringLiteral(" AND SP_Pol.Noe_SP = ?")}},
};

// Sort_Fields_Of and Templates are indexed the same way as the combo items just above each of
// them, so every item needs a partner entry at the same position.
const char *const Sort_Items[] = {"كد", "تاريخ"};
const char *const Sort_Fields_Of[] = {"{V_tmp_Pol.Code_SP}", "{V_tmp_Pol.Date_SP}"};
const char *const Layout_Items[] = {"1 - گزارش ساده", "2 - گزارش ريز"};
const char *const Templates[] = {"S_Pol", "S_Pol_G"};

} // namespace

Frm_S_G_Pol::Frm_S_G_Pol(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("Frm_S_G_Pol"));
    setWindowTitle(Caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Columns().value(0) is the layout of the single column that holds all six rows.
    panel_ = new Filter_Panel(this, Rows, {{0, 1, 2, 3, 4, 5}});
    auto *top = new QVBoxLayout(this);
    auto *box = new QGroupBox(this);
    box->setLayout(panel_->Columns().value(0));
    top->addWidget(box);

    sort_ = Set_Array(new QComboBox(this), QStringLiteral("Combox"), 0);
    for (const char *s : Sort_Items)
        sort_->addItem(QString::fromUtf8(s));
    layout_ = Set_Array(new QComboBox(this), QStringLiteral("Combox"), 1);
    for (const char *s : Layout_Items)
        layout_->addItem(QString::fromUtf8(s));
    auto *choices = new QGridLayout;
    choices->addWidget(Caption_Label(QStringLiteral(":به ترتيب"), this), 0, 0);
    choices->addWidget(sort_, 0, 1);
    choices->addWidget(Caption_Label(QStringLiteral(":نوع گزارش"), this), 1, 0);
    choices->addWidget(layout_, 1, 1);
    top->addLayout(choices);
    Button_Row({"cmdSelect", Row_Gap, "cmdExit"}, top);

    // Enter on the last row moves to the sort choice, then to the layout choice, then to the
    // Select button.
    panel_->Set_Chain_End(sort_, sort_);
    Enter_Focus(sort_, layout_);
    Enter_Focus(layout_, Button(QStringLiteral("cmdSelect")));
    Form_Load_Common();
}

QStringList Frm_S_G_Pol::Sort_Fields() const
{
    QStringList out;
    // An index outside the table, such as -1 for an empty combo, gives four empty strings; index 1
    // gives {V_tmp_Pol.Date_SP} followed by three empty strings.
    const int i = sort_->currentIndex();
    if (i >= 0 && i < int(std::size(Sort_Fields_Of)))
        out << QString::fromLatin1(Sort_Fields_Of[i]);
    while (out.size() < 4)
        out << QString();
    return out;
}

bool Frm_S_G_Pol::S_Data(int layout)
{
    Filter_Clauses c;
    // A row whose input is refused stops here, before any view is touched.
    if (!panel_->Clauses(c))
        return false;
    // The base condition Code_SP > 0 lets every WHERE piece start with And, and the INNER JOIN
    // leaves out records without lines. The HAVING piece follows Group By. Binds go WHERE first,
    // then HAVING, which is the order their placeholders appear in the text.
    const View_Step view{
        QStringLiteral("V_tmp_Pol"),
        QStringLiteral("Select SP_Pol.Code_SP,Date_SP,Code_ST,Babat,Noe_SP,SP_Pol.BGN,Sum(SP_Pol_Dtl.Price*NUM) as Sum_Price "
                       "From SP_Pol INNER JOIN  SP_Pol_Dtl ON SP_Pol.Code_SP = SP_Pol_Dtl.Code_SP Where SP_Pol.Code_SP > 0 ")
            + c.where.sql + QStringLiteral(" Group By SP_Pol.Code_SP,Date_SP,Code_ST,Babat,Noe_SP,SP_Pol.BGN ") + c.having.sql,
        c.where.binds + c.having.binds};
    if (!Filter_Make_Views(Con_H, {view}))
        return false;
    // Only 0 and 1 have templates; any other number stops once the view is built.
    if (layout == 0 || layout == 1) {
        // Prints only rows whose BGN is above zero, passing both signature names and the active
        // user as parameters.
        Report_Request r{.templateName = QString::fromLatin1(Templates[layout]),
                         .title = windowTitle(),
                         .selection = QStringLiteral(" {V_tmp_Pol.BGN} > ") + QString::number(0),
                         .sortFields = Sort_Fields(),
                         .groupSortFields = {QString(), QString()},
                         .parameters = {{QStringLiteral("Emza1"), Emza1},
                                        {QStringLiteral("Emza2"), Emza2},
                                        {QStringLiteral("Name_User"), Name_U_Active}},
                         .keepMargins = false};
        Filter_Report_Show(this, r);
    }
    return true;
}

void Frm_S_G_Pol::cmdSelect_Click()
{
    // The combo index is the layout number, so an empty combo (-1) builds the view and shows
    // nothing.
    S_Data(layout_->currentIndex());
}
