#include "reports/frm_s_sanad.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "reports/frm_s_ssanad.h"
#include "ui/modal.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("صدور سند حسابداري");

// The custom field of the emptyings is free text: it takes part in a range
// as the number it holds, an empty text as 0, and any other text not at all.
const Filter_Row Rows[] = {
    {.index = 0, .caption = "تحصيلدار", .kind = Row_Kind::Record_Range, .clause = " And S_Takhlie.Code_ST BETWEEN ? And ?",
     .first = 0, .source = {"S_Tahsildar", "Code_ST", "Name_ST", 3}, .label = 0, .lookup = true},
    {.index = 1, .caption = "كد تخليه", .kind = Row_Kind::Number_Range, .clause = " And ID_S_T BETWEEN ? And ?",
     .first = 0, .length = 10, .label = 1},
    {.index = 2, .caption = "شماره قبض", .kind = Row_Kind::Number_Range, .clause = " And Ghabz BETWEEN ? And ?",
     .first = 2, .length = 10, .label = 2},
    {.index = 3, .caption = "تاريخ تخليه", .kind = Row_Kind::Date_Range, .clause = " And Date_T BETWEEN ? AND ?",
     .first = 0, .from = "1387/01/01", .label = 3},
    {.index = 4, .caption = "شماره قبض", .kind = Row_Kind::Number_Range,
     .clause = " And (CASE WHEN btrim(S_Takhlie.STMX1) = '' THEN 0 WHEN btrim(S_Takhlie.STMX1) ~ '^[0-9]+$' "
               "THEN CAST(btrim(S_Takhlie.STMX1) AS numeric) END) BETWEEN ? And ?",
     .first = 4, .length = 10, .label = 4},
};

// The debit half: one line per collector account, heading and date; the
// credit half: one line per date on the institution's accounts.
const char *const Builtin[] = {
    "SELECT NULL AS Code_Hz, NULL AS Code_Pr, S_Setting.Sharh_Sabt || ' ' || S_Takhlie.Date_T AS sharh, 0 AS bes, "
    "SUM(S_Takhlie.Price) AS Bed, S_Tahsildar.Code_SF, S_Tahsildar.Code_H, 50 AS Source, NULL AS Mach, NULL AS ID_SA,"
    "0 as Radif FROM  S_Takhlie INNER JOIN S_Tahsildar ON S_Takhlie.Code_ST = S_Tahsildar.Code_ST "
    "INNER JOIN S_Setting ON S_Takhlie.ID_SH = S_Setting.ID_SH",
    " GROUP BY S_Tahsildar.Code_H, S_Tahsildar.Code_SF, S_Takhlie.Date_T, S_Setting.Sharh_Sabt",
    "SELECT S_Setting.Code_Hz, S_Setting.Code_Pr, S_Setting.Sharh_Sabt || ' ' || S_Takhlie.Date_T AS sharh, "
    "SUM(S_Takhlie.Price) AS bes, 0 AS Bed, CAST(S_Setting.Code_SF AS varchar(20)) AS Code_SF, S_Setting.Code_H, "
    "50 AS Source, NULL AS Mach, NULL AS ID_SA ,0 as Radif FROM S_Takhlie INNER JOIN S_Setting "
    "ON S_Takhlie.ID_SH = S_Setting.ID_SH",
    " GROUP BY S_Takhlie.Date_T, S_Takhlie.Date_T, S_Setting.Code_H, S_Setting.Code_SF, S_Setting.Code_Pr, "
    "S_Setting.Code_Hz, S_Setting.Sharh_Sabt",
};

} // namespace

Frm_S_Sanad::Frm_S_Sanad(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("Frm_S_Sanad"));
    setWindowTitle(Caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    panel_ = new Filter_Panel(this, Rows, {{0, 1, 2, 3, 4}});
    auto *top = new QVBoxLayout(this);
    auto *box = new QGroupBox(this);
    box->setLayout(panel_->Columns().value(0));
    top->addWidget(box);
    Button_Row({"cmdSelect", Row_Gap, "cmdExit"}, top);

    QPushButton *select = Button(QStringLiteral("cmdSelect"));
    panel_->Set_Chain_End(select, select);
    // The fifth row is the emptyings' custom field, under its own caption.
    panel_->Set_Caption(4, STMX1);
    Form_Load_Common();
}

Frm_S_Sanad::~Frm_S_Sanad()
{
    // errors reported later must not name a window that is gone
    if (Form_Active == this)
        Form_Active = nullptr;
}

QString Frm_S_Sanad::View_Name()
{
    return QStringLiteral("V_tmp_sanad") + QString::number(ID_Sys);
}

QString Frm_S_Sanad::Builtin_Piece(int number)
{
    return number >= 1 && number <= int(std::size(Builtin)) ? QString::fromUtf8(Builtin[number - 1]) : QString();
}

QString Frm_S_Sanad::Piece(int number)
{
    const QVariant v = MDL_Find_Data(Con_H, QStringLiteral("Select SQL_Column From S_Costume_MSH Where ID_SCM = ?"),
                                     {number});
    const QString site = v.isValid() && !v.isNull() ? v.toString() : QString();
    return site.isEmpty() ? Builtin_Piece(number) : site;
}

Sql_Clause Frm_S_Sanad::Voucher_Query(const QStringList &pieces, const Sql_Clause &filter)
{
    Sql_Clause q;
    q.sql = pieces.value(0) + filter.sql + pieces.value(1) + QStringLiteral(" Union ") + pieces.value(2) + filter.sql
            + pieces.value(3);
    q.binds = filter.binds + filter.binds;
    return q;
}

bool Frm_S_Sanad::S_Data()
{
    QStringList pieces;
    for (int i = 1; i <= 4; ++i)
        pieces << Piece(i);
    Filter_Clauses c;
    if (!panel_->Clauses(c))
        return false;
    // Only collected emptyings: pending turns and archived ones stay out.
    const Sql_Clause filter{QStringLiteral(" Where S_Takhlie.BGN = 1 ") + c.where.sql, c.where.binds};
    const Sql_Clause query = Voucher_Query(pieces, filter);
    if (!Filter_Make_Views(Con_H, {View_Step{View_Name(), query.sql, query.binds}}))
        return false;
    Frm_S_SSanad review(Filter_Inline(query.sql, query.binds), filter, this);
    Show_Modal(&review);
    return true;
}

void Frm_S_Sanad::cmdSelect_Click()
{
    S_Data();
}
