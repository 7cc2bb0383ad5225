// The aid-recipients edition's care of its recipients: doctors with the
// admissions left to them this month (30), institutions (13), referral
// letters to doctors (31) and to institutions (14), loans with what was
// repaid (15), orphan sponsors (17), their links to orphans (18) and
// their payments (19), admissions (70) with their initial research (71),
// pension deductions and additions (75) and payment factors (76). Each
// entry is read by the list window; see list_def.h for the marks of the
// query texts. Every delete removes the row of the list's own table.
#include "catalogue/sister_def_parts.h"
#include "catalogue/sister_lists.h"
#include "controls/zgrid.h"
#include "core/database.h"
#include "core/globals.h"
#include "lists/frm_z_sh.h"

namespace {

using namespace Sister_Parts;

// Every list in this file stores this function, not a connection, in conn, so Con_H is reached
// through it each time conn is called, and all twelve lists share that one connection.
DbConn *careDb() { return &Con_H; }

// This expression is pasted into both the SELECT and the search terms, so a name search filters on
// exactly the text the grid shows. It needs M_Afrad in the FROM clause, as sponsorLinks,
// sponsorPayments and pensionDeductions have.
#define MEMBER_NAME "Name_AM || ' ' || Fame_AM"
// This is MEMBER_NAME's counterpart for the M_Hami row. It is used in sponsors, sponsorLinks and
// sponsorPayments, each of which has M_Hami in its FROM clause.
#define SPONSOR_NAME "Name_MH || ' ' || Fame_MH"
// The admissions still open to a doctor this month: the month is the
// query's one bound value (Month.Mon, 'yyyy/mm' of today).
#define OPEN_ADMISSIONS "Num_D - Num_Doctor(Code_D, Month.Mon)"

// Doctors, kind 30. This is the only list here whose main query carries a ? and so the only one
// that sets queryBinds.
List_Def doctors()
{
    List_Def d;
    d.kind = 30;
    d.conn = careDb;
    // The CROSS JOIN with a one-row derived table puts the bound month in every row as Month.Mon,
    // so OPEN_ADMISSIONS can hand it to Num_Doctor for each doctor. With Num_D 10 and Num_Doctor
    // returning 3, the admissions column shows 7.
    d.sql = QStringLiteral(
        "SELECT Code_D, Matn AS \"توضيحات\", ADD_D AS \"آدرس\", Tel AS \"تلفن\", " OPEN_ADMISSIONS " AS \"پذيرش\", "
        "Name_D_Takhasos AS \"تخصص\", Name_Do AS \"نام\", Code_D AS \"كد\", 1 AS \"رديف\" "
        "FROM V_D_Doctor CROSS JOIN (SELECT CAST(? AS varchar) AS Mon) Month "
        "WHERE BGN {state}{filter} ORDER BY Code_D");
    // The bool argument is ignored. left(7) keeps the first seven characters of Date_Today, and
    // that text is the single value bound to the ? each time the query runs.
    d.queryBinds = [](bool) { return QVariantList{Date_Today.left(7)}; };
    d.archiveToggle = true;
    d.windowWidth = 12000;
    d.fill = {true, -1, -1, 2, true};
    // The column list follows the nine SELECT columns one to one, key first. Counting that key as
    // column 0, column 6 is Name_Do, the column that deleteItemColumn names below.
    d.columns = {key, width(0.24), width(0.25), digits(0.08), digits(0.05), width(0.12), heavy(0.13), width(0.05), width(0.05)};
    // The open-admissions term repeats the SELECT expression, so a search compares against the
    // same per-doctor difference the grid shows and is evaluated with the same bound month.
    d.search = {number("Code_D", "كد پزشك"),
                text("Name_Do", "نام پزشك"),
                text("Name_D_Takhasos", "تخصص"),
                number(OPEN_ADMISSIONS, "تعداد پذيرش در ماه"),
                text("Tel", "تلفن"),
                text("ADD_D", "آدرس"),
                text("Matn", "توضيحات")};
    // no message kind belongs to a doctor: no SMS button
    d.buttons = {hide("cmdSMS")};
    // Only this record is built by stateRegister rather than deleting, and only it is given an
    // extra "BGN = 1" text. The deleteItem it receives is emptied on the next lines, and
    // deleteItemColumn is set to 6.
    d.record = stateRegister("D_Doctor", "Code_D", "پزشك كد ", "Name_Do", "BGN = 1");
    // The refusal names D_Moarefi through Code_D, which is the same table doctorLetters lists,
    // tying a doctor's deletion to the letters written to that doctor.
    d.record.deleteRefusal = usedBy({{"D_Moarefi", "Code_D", "معرفي به پزشك"}});
    d.record.deleteItem.clear();
    d.record.deleteItemColumn = 6;
    return d;
}

// Institutions, kind 13. Because of the inner join with M_Nahad, an institution whose ID_M_Nahad
// has no match there is not listed at all.
List_Def institutions()
{
    List_Def d;
    d.kind = 13;
    d.conn = careDb;
    d.sql = QStringLiteral(
        "SELECT M.Code_MM, M.Matn AS \"توضيحات\", M.Tel AS \"تلفن\", M.Date_S AS \"تاريخ شروع\", "
        "N.Name_M_Nahad AS \"زمينه همكاري\", M.Name_Modir AS \"نام مدير\", M.Name_MM AS \"نام نهاد\", "
        "M.Code_MM AS \"كد نهاد\", '' AS \"رديف\" FROM M_Moasese M INNER JOIN M_Nahad N ON M.ID_M_Nahad = N.ID_M_Nahad "
        "WHERE BGN {state}{filter} ORDER BY Code_MM");
    d.windowWidth = 12000;
    d.fill = {true, -1, -1, 2, true};
    // The nine column sets line up with the nine SELECT columns, with Code_MM as the key at index
    // 0.
    d.columns = {key, width(0.2), digits(0.1), digits(0.11), width(0.15), width(0.15), heavy(0.15), width(0.06), width(0.05)};
    d.search = {number("M.Code_MM", "كد نهاد"),     text("M.Name_MM", "نام نهاد"), text("M.Name_Modir", "نام مدير"),
                text("N.Name_M_Nahad", "زمينه همكاري"), text("M.Date_S", "تاريخ شروع"), text("M.Tel", "تلفن"),
                text("M.Matn", "توضيحات")};
    // no message kind belongs to an institution: no SMS button
    d.buttons = {hide("cmdSMS")};
    d.record = deleting("M_Moasese", "Code_MM", "");
    // The refusal names M_Moarefi through Code_MM, the same table institutionReferrals lists.
    d.record.deleteRefusal = usedBy({{"M_Moarefi", "Code_MM", "معرفي به نهاد"}});
    // Counting Code_MM as 0, column 6 is M.Name_MM.
    d.record.deleteItemColumn = 6;
    return d;
}

// Letters to doctors, kind 31. They are read from the view V_D_Moarefi alone, with no join in this
// query, and the grid has no fixed window width.
List_Def doctorLetters()
{
    List_Def d;
    d.kind = 31;
    d.conn = careDb;
    // by the doctor, then by the letter
    d.sql = QStringLiteral(
        "SELECT Code_DM, Price AS \"ارزش ريالي\", Name_D_Takhasos AS \"تخصص\", Name_DD AS \"نام پزشك\", "
        "Tashkhis AS \"تشخيص اوليه\", Name_MD AS \"نام بيمار\", Date_DM AS \"تاريخ\", Code_DM AS \"كد معرفي\", "
        "1 AS \"رديف\" FROM V_D_Moarefi WHERE BGN {state}{filter} ORDER BY Code_D, Code_DM");
    d.fill = {true, 1, -1, 3, true};
    // The second column is a literal List_Col_Def rather than a helper call, which is the only way
    // in this file to set its last field. The nine entries match the nine SELECT columns.
    d.columns = {key, {0.115, {}, 0, false, 8}, width(0.12), width(0.12), width(0.3), heavy(0.12), width(0.1), width(0.05),
                 width(0.05)};
    d.search = {number("Code_DM", "كد معرفي"),  text("Code_M", "كد پرونده"),    text("Date_DM", "تاريخ"),
                text("Name_MD", "نام بيمار"),   text("Tashkhis", "تشخيص اوليه"), text("Name_DD", "نام پزشك"),
                text("Name_D_Takhasos", "تخصص"), number("Price", "ارزش ريالي")};
    d.buttons = {show("cmdPrint")};
    // The deletion removes the D_Moarefi row keyed by Code_DM, which is the same row the print
    // check query looks up by its ? value.
    d.record = deleting("D_Moarefi", "Code_DM", " معرفي شماره ");
    // the patient's name as the letter's text, a value like any other
    d.print = printing({QStringLiteral("M_D_Chap")}, "معرفي نامه به پزشكان", "{D_Moarefi.Code_DM} =",
                       "Select 1 From D_Moarefi Where Code_DM = ?");
    // Counting Code_DM as 0, index 5 is Name_MD.
    d.print.matnColumn = 5;
    return d;
}

// Institution referrals, kind 14. That number is the list's kind; the smsKind 14 set on the
// sponsor lists is a separate field.
List_Def institutionReferrals()
{
    List_Def d;
    d.kind = 14;
    d.conn = careDb;
    // Name_Afrad(Mr.Code_AM) appears unchanged in both the SELECT and the search terms, so a
    // search on the person's name matches the displayed text.
    d.sql = QStringLiteral(
        "SELECT Mr.Code_MR, Mr.Price AS \"ارزش ريالي\", Mr.Matn AS \"توضيحات\", M.Name_MM AS \"نام نهاد\", "
        "Name_Afrad(Mr.Code_AM) AS \"نام مددجو\", Mr.Date_MR AS \"تاريخ\", Mr.Code_MR AS \"كد معرفي\", '' AS \"رديف\" "
        "FROM M_Moarefi Mr INNER JOIN M_Moasese M ON Mr.Code_MM = M.Code_MM "
        "WHERE Mr.BGN {state}{filter} ORDER BY Mr.Code_MR");
    d.fill = {true, 1, -1, 3, true};
    // The date column starts as a copy of width(0.1) with bold turned on. The eight entries that
    // follow match the eight SELECT columns.
    List_Col_Def date = width(0.1);
    date.bold = true;
    d.columns = {key, {0.115, {}, 0, false, List_Last_Col}, width(0.3), width(0.12), width(0.2), date, width(0.085),
                 width(0.05)};
    d.search = {number("Mr.Code_MR", "كد معرفي"), text("Mr.Code_M", "كد پرونده"), text("Mr.Date_MR", "تاريخ"),
                text("Name_Afrad(Mr.Code_AM)", "نام مددجو"), text("M.Name_MM", "نام نهاد"), text("Mr.Matn", "توضيحات"),
                number("Mr.Price", "ارزش ريالي")};
    d.buttons = {show("cmdPrint")};
    d.record = deleting("M_Moarefi", "Code_MR", " معرفي شماره ");
    d.print = printing({QStringLiteral("M_M_Chap")}, "معرفي نامه به نهادها و سازمانها", "{M_Moarefi.Code_MR} =",
                       "Select 1 From M_Moarefi Where Code_MR = ?");
    // Counting Code_MR as 0, index 4 is Name_Afrad(Mr.Code_AM), the person's name, which becomes
    // the letter's text.
    d.print.matnColumn = 4;
    return d;
}

// The paid amount in the number format of the repayment beside it.
void paidAmounts(frm_Z_SH *w, bool)
{
    // Column 1 of the grid holds the summed instalments from the loans query. The guard returns
    // early on a grid with fewer than two columns, where that column would not exist.
    zGrid *g = w->MSH;
    if (g->Cols() < 2)
        return;
    // The loop starts at row 1, so row 0 is left as it is. The loop runs until Rows() is reached.
    for (int r = 1; r < g->Rows(); ++r) {
        bool ok = false;
        // Commas are stripped before parsing, so "12,500" becomes 12500 and is rewritten by
        // List_Amount_Text. An empty or non-numeric cell leaves ok false, and that cell keeps its
        // text.
        const double paid = g->TextMatrix(r, 1).remove(QLatin1Char(',')).toDouble(&ok);
        if (ok)
            g->SetTextMatrix(r, 1, List_Amount_Text(paid));
    }
}

// Loans, kind 15. The LEFT OUTER JOIN keeps loans that have no instalments; their SUM is null and
// COALESCE shows it as 0. A loan with instalments of 100 and 250 shows 350 as paid.
List_Def loans()
{
    List_Def d;
    d.kind = 15;
    d.conn = careDb;
    // one row per loan with the sum of its instalments; every condition
    // stands after HAVING, over grouped columns or the sum
    d.sql = QStringLiteral(
        "SELECT V.Code_V, COALESCE(SUM(G.Price), 0) AS \"مبلغ پرداختي\", V.Price_B AS \"بازپرداخت\", "
        "V.Num_G AS \"تعداد قسط\", V.Price_V AS \"مبلغ وام\", H.Name_M_SetN AS \"حساب\", "
        "V.Name_Z || ' ' || V.Fame_Z AS \"ضامن\", M.Name_V_Mored AS \"مورد مصرف\", V.Date_S AS \"تاريخ\", "
        "Name_Halvo(V.Code_M) AS \"نام مددجو\", V.Code_M AS \"كد پرونده\", V.Code_V AS \"كد وام\", 1 AS \"رديف\" "
        "FROM G_Vam V INNER JOIN G_Mored M ON V.ID_V_Mored = M.ID_V_Mored INNER JOIN M_SetN H ON V.ID_M_SetN = H.ID_M_SetN "
        "LEFT OUTER JOIN G_Ghest G ON V.Code_V = G.Code_V "
        "GROUP BY V.Code_V, H.Name_M_SetN, M.Name_V_Mored "
        "HAVING V.BGM {state}{filter} ORDER BY V.Code_V");
    // The thirteen column sets match the thirteen SELECT columns, with Code_V as the key at index
    // 0.
    d.fill = {true, 2, 4, 3, true};
    d.columns = {key,         digits(0.08), width(0.08), digits(0.04), width(0.08), width(0.1), width(0.12),
                 width(0.1), digits(0.1),  heavy(0.12), width(0.06), width(0.05), width(0.042)};
    // The last term is the aggregate itself, the same expression as the paid column, so a search
    // on it compares against each loan's summed instalments rather than a single instalment.
    d.search = {number("V.Code_V", "كد وام"),
                number("V.Code_M", "كد پرونده"),
                text("Name_Halvo(V.Code_M)", "نام مددجو"),
                text("V.Date_S", "تاريخ"),
                text("M.Name_V_Mored", "مورد مصرف"),
                text("V.Name_Z || ' ' || V.Fame_Z", "ضامن"),
                text("H.Name_M_SetN", "حساب"),
                number("V.Price_V", "مبلغ وام"),
                number("V.Num_G", "تعداد قسط"),
                number("V.Price_B", "بازپرداخت"),
                number("COALESCE(SUM(G.Price), 0)", "مبلغ پرداختي")};
    // no printout belongs to a loan
    d.buttons = {hide("cmdPrint")};
    // The deletion removes only the G_Vam row; nothing here refuses it while G_Ghest rows still
    // carry its Code_V.
    d.record = deleting("G_Vam", "Code_V", "وام شماره ");
    // paidAmounts is this list's extra hook. It rewrites column 1, the paid sum, which the query
    // returns as a plain number.
    d.extra = paidAmounts;
    return d;
}

// A sponsor's message (kind 14), the sponsor's code in `column`.
List_Sms_Def sponsorMobile(int column) { return mobileBy("Select Mobile From M_Hami Where Code_MH = ?", column); }

// Orphan sponsors, kind 17. Because of the inner join with M_JOP, a sponsor whose ID_M_JOP has no
// match is not listed.
List_Def sponsors()
{
    List_Def d;
    d.kind = 17;
    d.conn = careDb;
    d.sql = QStringLiteral(
        "SELECT Code_MH, Matn AS \"توضيحات\", Get_Add(ID_AKx, P_ADD) AS \"آدرس\", Mobile AS \"همراه\", Tel AS \"تلفن\", "
        "Date_EMH AS \"تاريخ اتمام\", Date_SMH AS \"تاريخ شروع\", Name_M_Jop AS \"شغل حامي\", " SPONSOR_NAME " AS \"نام حامي\", "
        "Code_MH AS \"كد حامي\", '' AS \"رديف\" FROM M_Hami INNER JOIN M_JOP N ON M_Hami.ID_M_JOP = N.ID_M_JOP "
        "WHERE BGN {state}{filter} ORDER BY Code_MH");
    d.windowWidth = 15000;
    d.fill = {true, -1, -1, 2, true};
    d.columns = {key,          width(0.12), width(0.18), width(0.09), digits(0.08), digits(0.09),
                 digits(0.09), width(0.1),  heavy(0.12), width(0.06), width(0.05)};
    d.search = {number("Code_MH", "كد حامي"), text(SPONSOR_NAME, "نام حامي"),     text("Name_M_Jop", "شغل حامي"),
                text("Date_SMH", "تاريخ شروع"), text("Date_EMH", "تاريخ اتمام"), text("Tel", "تلفن"),
                text("Mobile", "همراه"),       text("Get_Add(ID_AKx, P_ADD)", "آدرس"), text("Matn", "توضيحات")};
    d.buttons = {show("cmdSMS")};
    // The deletion removes the M_Hami row by Code_MH, subject to the refusal on the next line.
    d.record = deleting("M_Hami", "Code_MH", "");
    // The refusal names M_Hami_E through Code_MH, the link table that sponsorLinks lists.
    d.record.deleteRefusal = usedBy({{"M_Hami_E", "Code_MH", "ايتام تحت پوشش"}});
    // Counting Code_MH as 0, column 8 is the SPONSOR_NAME text.
    d.record.deleteItemColumn = 8;
    d.smsKind = 14; // the SMS server's kind of an orphan sponsor
    // Column 0 is Code_MH, the key, so the mobile lookup binds each sponsor's own code.
    d.sms = sponsorMobile(0);
    return d;
}

// Sponsor-to-orphan links, kind 18. Both inner joins must match, so a link that lacks its M_Hami
// row or its M_Afrad row is not listed.
List_Def sponsorLinks()
{
    List_Def d;
    d.kind = 18;
    d.conn = careDb;
    d.sql = QStringLiteral(
        "SELECT Code_MHE, M_Hami_E.Matn AS \"توضيحات\", " MEMBER_NAME " AS \"نام يتيم\", M_Hami_E.Code_M AS \"پرونده مددجو\", "
        "Price AS \"مبلغ تعهد\", " SPONSOR_NAME " AS \"نام حامي\", M_Hami.Code_MH AS \"كد حامي\", Code_MHE AS \"كد ارتباط\", "
        "'' AS \"رديف\" FROM M_Hami_E INNER JOIN M_Hami ON M_Hami_E.Code_MH = M_Hami.Code_MH "
        "INNER JOIN M_Afrad ON M_Hami_E.Code_AM = M_Afrad.Code_AM "
        "WHERE M_Hami_E.BGN {state}{filter} ORDER BY Code_MHE");
    d.windowWidth = 12000;
    d.fill = {true, -1, -1, 2, true};
    d.columns = {key, width(0.25), width(0.19), digits(0.06), digits(0.1), heavy(0.2), digits(0.06), width(0.06), width(0.05)};
    d.search = {number("Code_MHE", "كد ارتباط"),      number("M_Hami.Code_MH", "كد حامي"), text(SPONSOR_NAME, "نام حامي"),
                number("Price", "مبلغ تعهد"),         number("M_Hami_E.Code_M", "پرونده مددجو"),
                text(MEMBER_NAME, "نام يتيم"),         text("M_Hami_E.Matn", "توضيحات")};
    d.buttons = {hide("cmdBGN"), show("cmdSMS")};
    d.record = deleting("M_Hami_E", "Code_MHE", "");
    // The refusal names M_Hami_D through Code_MHE, the payments table that sponsorPayments lists.
    d.record.deleteRefusal = usedBy({{"M_Hami_D", "Code_MHE", "پرداخت حامي"}});
    // Counting Code_MHE as 0, column 6 is M_Hami.Code_MH, the sponsor's code, and the same column
    // the SMS lookup below reads.
    d.record.deleteItemColumn = 6;
    d.smsKind = 14;
    // sponsorMobile(6) binds the code in column 6, so the mobile is looked up for the sponsor of
    // the selected link.
    d.sms = sponsorMobile(6);
    return d;
}

// Sponsor payments, kind 19. The query starts from the links and joins each payment through
// Code_MHE, so a link with three payments gives three rows, each repeating that link's promised
// amount.
List_Def sponsorPayments()
{
    List_Def d;
    d.kind = 19;
    d.conn = careDb;
    // The WHERE clause has a {filter} mark but no {state} mark, so before any search the rows are
    // chosen by M_Hami_D.BGM = 1 alone.
    d.sql = QStringLiteral(
        "SELECT Code_MHD, M_Hami_D.Matn AS \"توضيحات\", M_Hami_D.Price_D AS \"مبلغ پرداختي\", "
        "M_Hami_E.Price AS \"مبلغ تعهد\", " MEMBER_NAME " AS \"نام يتيم\", M_Hami_E.Code_M AS \"پرونده مددجو\", "
        SPONSOR_NAME " AS \"نام حامي\", M_Hami_E.Code_MH AS \"كد حامي\", M_Hami_E.Code_MHE AS \"كد ارتباط\", "
        "'' AS \"رديف\" FROM M_Hami_E INNER JOIN M_Hami ON M_Hami_E.Code_MH = M_Hami.Code_MH "
        "INNER JOIN M_Afrad ON M_Hami_E.Code_AM = M_Afrad.Code_AM INNER JOIN M_Hami_D ON M_Hami_E.Code_MHE = M_Hami_D.Code_MHE "
        "WHERE M_Hami_D.BGM = 1 {filter} ORDER BY Code_MHD");
    d.windowWidth = 15000;
    d.fill = {true, 2, 3, 3, true};
    d.columns = {key, width(0.22), digits(0.09), digits(0.09), heavy(0.18), digits(0.06), heavy(0.18), width(0.06),
                 width(0.05), width(0.05)};
    d.search = {number("M_Hami_E.Code_MHE", "كد ارتباط"), number("M_Hami.Code_MH", "كد حامي"),
                text(SPONSOR_NAME, "نام حامي"),           number("M_Hami_E.Code_M", "پرونده مددجو"),
                text(MEMBER_NAME, "نام يتيم"),            number("M_Hami_E.Price", "مبلغ تعهد"),
                number("M_Hami_D.Price_D", "مبلغ پرداختي"), text("M_Hami_D.Matn", "توضيحات")};
    d.buttons = {hide("cmdBGN"), show("cmdSMS")};
    d.record = deleting("M_Hami_D", "Code_MHD", "");
    // Counting Code_MHD as 0, column 6 is the SPONSOR_NAME text.
    d.record.deleteItemColumn = 6;
    // the button is offered; no mobile is found for a payment
    d.sms.mobileOf = [](double) { return QString(); };
    return d;
}

// Admissions, kind 70. Only rows with BGM = 1 are read, and the {state} mark applies to
// MP_Paziresh.BGN on top of that.
List_Def admissions()
{
    List_Def d;
    d.kind = 70;
    d.conn = careDb;
    d.sql = QStringLiteral(
        "SELECT Code_MP, BGM AS \"وضعيت\", Matn_MP AS \"توضيحات\", Name_MH AS \"پذيرنده\", "
        "Shenasname_MP AS \"شماره شناسنامه\", Hamsar_MP AS \"نام همسر\", Date_MP AS \"تاريخ\", "
        "Name_MP || ' ' || Fame_MP AS \"نام مددجو\", Code_MP AS \"پرونده مددجو\", '' AS \"رديف\" "
        "FROM MP_Paziresh INNER JOIN M_Mohaghegh ON MP_Paziresh.Code_MH = M_Mohaghegh.Code_MH "
        "WHERE MP_Paziresh.BGM = 1 AND MP_Paziresh.BGN {state}{filter} ORDER BY Code_MP");
    d.fill = {true, -1, -1, 2, true};
    d.columns = {key, width(0.05), width(0.2), width(0.19), digits(0.06), width(0.1), digits(0.13), heavy(0.13),
                 width(0.06), width(0.05)};
    d.search = {number("Code_MP", "شماره"),         text("Name_MP || ' ' || Fame_MP", "نام مددجو"),
                text("Date_MP", "تاريخ"),           text("Hamsar_MP", "نام همسر"),
                number("Shenasname_MP", "شماره شناسنامه"), text("Name_MH", "نام محقق"),
                text("Matn_MP", "توضيحات"),         text("BGM", "وضعيت")};
    // The first entry is written out in full, unlike show(...), to give cmdDiabet a caption. The
    // research extra below is tied to it by the same button name.
    d.buttons = {{QStringLiteral("cmdDiabet"), true, QStringLiteral("تحقيقات اوليه")}, show("cmdPrint")};
    d.record = deleting("MP_Paziresh", "Code_MP", "پذيرش شماره ");
    // The refusal names MP_Tahghigh through Code_MP, the table that admissionResearch lists.
    d.record.deleteRefusal = usedBy({{"MP_Tahghigh", "Code_MP", "تحقيقات اوليه"}});
    d.print = printing({QStringLiteral("MP_Kardex")}, "كارتكس مشخصات مددجويان", "{MP_Paziresh.Code_MP} =",
                       "Select 1 From MP_Paziresh Where Code_MP = ?");
    // the initial research of every admission, then the admissions again
    List_Extra_Def research;
    research.button = QStringLiteral("cmdDiabet");
    research.needsRow = true;
    // 71 is the kind that admissionResearch sets, so this extra points at that list.
    research.list = 71;
    research.requery = List_Extra_Def::Requery::Always;
    d.extraButtons = {research};
    return d;
}

// Initial research, kind 71. Inner joins to M_Mohaghegh, MP_Paziresh and M_Natije must all match
// for a row to appear, and no buttons or printout are set here.
List_Def admissionResearch()
{
    List_Def d;
    d.kind = 71;
    d.conn = careDb;
    d.sql = QStringLiteral(
        "SELECT Code_MPT, Tahghigh AS \"توضيحات\", Name_MP || ' ' || Fame_MP AS \"نام مددجو\", "
        "MP_Tahghigh.Code_MP AS \"پرونده مددجو\", Date_MPT AS \"تاريخ\", Name_M_Natije AS \"نتيجه تحقيق\", "
        "Name_MH AS \"محقق\", Code_MPT AS \"شماره\", '' AS \"رديف\" "
        "FROM MP_Tahghigh INNER JOIN M_Mohaghegh ON MP_Tahghigh.Code_MH = M_Mohaghegh.Code_MH "
        "INNER JOIN MP_Paziresh ON MP_Tahghigh.Code_MP = MP_Paziresh.Code_MP "
        "INNER JOIN M_Natije ON MP_Tahghigh.ID_M_Natije = M_Natije.ID_M_Natije "
        "WHERE MP_Tahghigh.BGN {state}{filter} ORDER BY Code_MPT");
    d.windowWidth = 12000;
    d.fill = {true, -1, -1, 2, true};
    d.columns = {key, width(0.25), width(0.19), digits(0.06), digits(0.1), heavy(0.13), width(0.13), width(0.06), width(0.05)};
    d.search = {number("Code_MPT", "شماره"),          text("Name_MH", "نام محقق"), text("Name_M_Natije", "نتيجه تحقيق"),
                text("Date_MPT", "تاريخ"),            number("MP_Tahghigh.Code_MP", "پرونده مددجو"),
                text("Name_MP || ' ' || Fame_MP", "نام مددجو"), text("Tahghigh", "توضيحات")};
    d.record = deleting("MP_Tahghigh", "Code_MPT", "تحقيق اوليه شماره ");
    return d;
}

// Pension deductions and additions, kind 75, joined to M_Afrad for the member's name. IS_Block has
// its own column and its own search term.
List_Def pensionDeductions()
{
    List_Def d;
    d.kind = 75;
    d.conn = careDb;
    d.sql = QStringLiteral(
        "SELECT Code_HGK, IS_Block AS \"بلوكه\", M_HG_Kasr.Matn AS \"توضيحات\", " MEMBER_NAME " AS \"نام مددجو\", "
        "M_HG_Kasr.Code_M AS \"پرونده مددجو\", Date_ET AS \"تاريخ\", Price AS \"مبلغ\", Code_HGK AS \"شماره\", "
        "'' AS \"رديف\" FROM M_HG_Kasr INNER JOIN M_Afrad ON M_HG_Kasr.Code_AM = M_Afrad.Code_AM "
        "WHERE M_HG_Kasr.BGN {state}{filter} ORDER BY Code_HGK");
    d.windowWidth = 12000;
    d.fill = {true, 6, -1, 2, true};
    d.columns = {key, width(0.06), width(0.21), heavy(0.25), digits(0.1), digits(0.1), width(0.13), width(0.06), width(0.05)};
    d.search = {number("Code_HGK", "شماره رسيد"),     number("Price", "مبلغ"),   text("Date_ET", "تاريخ"),
                number("M_HG_Kasr.Code_M", "كد پرونده"), text(MEMBER_NAME, "نام مددجو"),
                text("M_HG_Kasr.Matn", "توضيحات"),    text("M_HG_Kasr.IS_Block", "بلوكه")};
    d.buttons = {hide("cmdBGN")};
    // The deletion removes the M_HG_Kasr row by Code_HGK.
    d.record = deleting("M_HG_Kasr", "Code_HGK", " رسيد شماره ");
    return d;
}

// Payment factors, kind 76, read from M_HG_Avamel alone.
List_Def paymentFactors()
{
    List_Def d;
    d.kind = 76;
    d.conn = careDb;
    // The WHERE clause has no {state} mark and keeps every row whose BGN is above -1, with cmdBGN
    // hidden below.
    d.sql = QStringLiteral(
        "SELECT Code_HGA, Matn_HGA AS \"توضيحات\", Num_HGA AS \"تعداد عائله\", Date_HGA_TA AS \"تا تاريخ\", "
        "Date_HGA_AZ AS \"از تاريخ\", Price_HGA AS \"مبلغ\", Name_HGA AS \"عنوان\", Code_HGA AS \"كد\", '' AS \"رديف\" "
        "FROM M_HG_Avamel WHERE BGN > -1 {filter} ORDER BY Code_HGA");
    d.windowWidth = 12000;
    d.fill = {true, 5, -1, 2, true};
    d.columns = {key, width(0.26), digits(0.06), digits(0.12), digits(0.12), width(0.1), heavy(0.2), width(0.06), width(0.05)};
    d.search = {number("Code_HGA", "كد"),         text("Name_HGA", "عنوان"),     number("Price_HGA", "مبلغ"),
                text("Date_HGA_AZ", "از تاريخ"),  text("Date_HGA_TA", "تا تاريخ"), number("Num_HGA", "تعداد عائله"),
                text("Matn_HGA", "توضيحات")};
    d.buttons = {hide("cmdBGN")};
    d.record = deleting("M_HG_Avamel", "Code_HGA", "عامل پرداخت كد ");
    return d;
}

} // namespace

// The twelve definitions are built once, on the first call, into a function-local static whose
// initialisation C++11 makes thread-safe. Later calls return a reference to the same vector, in
// the order listed here.
const QVector<List_Def> &List_Defs_Care()
{
    static const QVector<List_Def> defs = {doctors(),         institutions(),      doctorLetters(),  institutionReferrals(),
                                           loans(),           sponsors(),          sponsorLinks(),   sponsorPayments(),
                                           admissions(),      admissionResearch(), pensionDeductions(), paymentFactors()};
    return defs;
}
