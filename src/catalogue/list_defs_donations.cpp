// The donors edition's money and gifts: receipt books (45), receipts handed
// to collectors (56) and settled (57), cash donations (43), cash handed in
// by collectors (62), cheques received (49), goods donations (41) and
// pledges (58). Each entry is read by the list window; see list_def.h for
// the marks of the query texts.
//
// A record that names a donor shows the donor's code (Code_K, else the
// participating donor's Code_KM) and name (the donor's when that row
// exists, else the participating donor's).
#include "catalogue/sister_def_parts.h"
#include "controls/gridmodel.h"
#include "controls/zgrid.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/paymentid.h"
#include "core/session.h"
#include "lists/frm_z_sh.h"
#include "ui/frmresid.h"

namespace {

using namespace Sister_Parts;
DbConn *sisterDb() { return db(); }

// Glues its two prefixes into the column names. For example, DONOR_NAME("K.", "KM.") becomes
// COALESCE(K.Name_K || ' ' || K.Fame_K, KM.Name_KM || ' ' || KM.Fame_KM). When the LEFT JOIN finds
// no donor row, K.Name_K is NULL and the whole concatenation is NULL, so COALESCE falls through to
// the participating donor's name. Empty prefixes give unqualified names, for queries that join the
// tables without aliases.
#define DONOR_NAME(k, km) "COALESCE(" k "Name_K || ' ' || " k "Fame_K, " km "Name_KM || ' ' || " km "Fame_KM)"

// The receipt printout of a book: its serials as the receipt's first and
// last numbers, the book's number as the book's code, read afresh.
void printBook(frm_Z_SH *w, double key)
{
    // The fields are read by position: 0 MN, 1 MX, 2 the book's id, 3 Date_G, 4 Matn, 5 the
    // cashier's name, 6 Name_K_D_Ghabz. The LEFT JOIN lets a book whose cashier row is gone still
    // be found, with a NULL cashier name. If the query cannot be opened, the function returns
    // without a message.
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con_H,
                            QStringLiteral("Select G.MN, G.MX, G.ID_K_D_Ghabz, G.Date_G, G.Matn, "
                                           "B.Name_SN || ' ' || B.Fame_SN, G.Name_K_D_Ghabz FROM K_D_Ghabz G "
                                           "LEFT JOIN B_Dorvik B ON G.Code_SN = B.Code_SN WHERE G.ID_K_D_Ghabz = ?"),
                            0, {qlonglong(key)}))
        return;
    // The book was listed but its row is gone by the time of printing. The user gets the message,
    // and w->SMA(false) is called before returning, so nothing is shown.
    if (rs.EOF_()) {
        Mdl_MsgBox(QStringLiteral("اين اطلاعات در ايستگاه ديگري حذف شده است"), 1, w->windowTitle());
        w->SMA(false);
        return;
    }
    // Captures rs by reference, so it must only be called while rs is open on this row. Each field
    // goes through MDL_Null_Empty before it becomes text.
    const auto text = [&rs](int i) { return MDL_Null_Empty(rs.Fields(i)).toString(); };
    // The first and last serials (fields 0 and 1) go in as numbers, on either side of the five
    // text fields 2 to 6. The 3 is passed as it stands.
    Mdl_Show_Resid(w, long(rs.Fields(0).toLongLong()), 3, text(2), text(3), text(4), text(5), text(6),
                   long(rs.Fields(1).toLongLong()));
}

List_Def receiptBooks()
{
    List_Def d;
    d.kind = 45;
    d.conn = sisterDb;
    // The first selected column is the key, and every column after it matches one entry of
    // d.columns, in the same order. Writing (TRUE{filter}) keeps the WHERE valid when no filter is
    // added. The INNER JOINs leave out any book whose cashier or receipt type row is missing,
    // while printBook's LEFT JOIN would still find it.
    d.sql = QStringLiteral(
        "SELECT G.ID_K_D_Ghabz, G.Matn AS \"توضيحات\", G.MX AS \"آخرين سريال\", G.MN AS \"اولين سريال\", "
        "G.Date_G AS \"تاريخ ثبت\", B.Name_SN || ' ' || B.Fame_SN AS \"صندوقدار\", N.Name_K_NG AS \"نوع قبض\", "
        "G.Name_K_D_Ghabz AS \"عنوان قبض\", G.ID_K_D_Ghabz AS \"دسته قبض\", 1 AS \"رديف\" "
        "FROM K_D_Ghabz G INNER JOIN B_Dorvik B ON G.Code_SN = B.Code_SN INNER JOIN K_NG N ON G.ID_K_NG = N.ID_K_NG "
        "WHERE G.ID_K_D_Ghabz > 0 AND (TRUE{filter}) ORDER BY G.ID_K_D_Ghabz{limit}");
    d.limited = true;
    d.fill = {true, 3, 2, 4, true};
    // Ten entries for the ten selected columns. The first entry stands for the key, and the others
    // give shares of the window's width that add up to 0.97.
    d.columns = {key,          width(0.12), width(0.1),  width(0.1), digits(0.1),
                 heavy(0.15), width(0.15), width(0.15), width(0.05), width(0.05)};
    // Each search entry repeats the SQL of its shown column, so a search under a caption filters
    // the same value the grid shows. The number flag marks which entries are searched as numbers.
    d.search = {number("G.ID_K_D_Ghabz", "دسته قبض"), text("G.Name_K_D_Ghabz", "عنوان قبض"),
                text("N.Name_K_NG", "نوع قبض"),        text("B.Name_SN || ' ' || B.Fame_SN", "صندوقدار"),
                text("G.Date_G", "تاريخ ثبت"),         number("G.MN", "اولين سريال"),
                text("G.MX", "آخرين سريال"),           text("G.Matn", "توضيحات")};
    d.buttons = {show("cmdPrint"), hide("cmdEdit")};
    // The hook replaces report-based printing. The book is printed by printBook from a fresh read
    // of the row, not from the grid's text.
    d.print.hook = printBook;
    // a book goes with its unused receipts; one whose receipts were handed
    // out stays (also when they were handed out since the question)
    d.record = deleting("Delete from K_D_Ghabz Where ID_K_D_Ghabz = ? AND NOT EXISTS (SELECT 1 FROM K_Ghabz "
                        "WHERE K_Ghabz.ID_K_D_Ghabz = K_D_Ghabz.ID_K_D_Ghabz AND K_Ghabz.BGN <> 1)",
                        "قبض شماره ");
    // Counts the book's receipts whose BGN is not 1. Any count above zero returns the message;
    // otherwise it returns an empty string. The delete's NOT EXISTS makes the same test again, at
    // the moment of the delete.
    d.record.deleteRefusal = [](long long k) {
        const QVariant used = MDL_Find_Data(
            Con_H, QStringLiteral("Select count(*) from K_Ghabz Where ID_K_D_Ghabz = ? AND BGN <> 1"), {k});
        return used.toLongLong() > 0 ? QStringLiteral("قبوض اين دسته تحويل تحصيلدار شده اند و دسته قابل حذف نمي باشد")
                                     : QString();
    };
    return d;
}

// The receipts of one state: handed over (56) or settled (57).
List_Def receiptsHandedOver()
{
    List_Def d;
    d.kind = 56;
    d.conn = sisterDb;
    // Lists only receipts with BGN = 2. The collector is joined with an INNER JOIN, so a
    // handed-over row whose Code_KT finds no collector is not shown.
    d.sql = QStringLiteral(
        "SELECT G.ID_Ghabz, G.Matn_T AS \"توضيحات\", D.Name_K_D_Ghabz AS \"عنوان قبض\", N.Name_K_NG AS \"نوع قبض\", "
        "G.Date_T AS \"تاريخ تحويل\", T.Name_KT AS \"نام تحصيلدار\", G.SN AS \"شماره سريال\", 1 AS \"رديف\" "
        "FROM K_Ghabz G INNER JOIN K_D_Ghabz D ON G.ID_K_D_Ghabz = D.ID_K_D_Ghabz "
        "INNER JOIN K_NG N ON D.ID_K_NG = N.ID_K_NG INNER JOIN K_Tahsildar T ON G.Code_KT = T.Code_KT "
        "WHERE G.BGN = 2 AND (TRUE{filter}) ORDER BY SN{limit}");
    d.limited = true;
    d.caption = QStringLiteral("تسويه قبوض تحويلي");
    d.fill = {true, -1, -1, 2, true};
    d.columns = {key, width(0.2), width(0.15), width(0.15), digits(0.1), heavy(0.15), width(0.15), width(0.065)};
    d.search = {number("G.SN", "شماره سريال"), text("T.Name_KT", "نام تحصيلدار"), text("G.Date_T", "تاريخ تحويل"),
                text("N.Name_K_NG", "نوع قبض"),  text("D.Name_K_D_Ghabz", "عنوان قبض"), text("G.Matn_T", "توضيحات")};
    // The edit button stays visible but takes its own caption. New and print are hidden, because
    // receipts enter this state only by being handed out from a book.
    d.buttons = {hide("cmdPrint"), hide("cmdNew"), {QStringLiteral("cmdEdit"), true, QStringLiteral("تسويه")}};
    // back to its book, unless it has moved on since it was listed; no
    // question beyond the warning
    d.record = deleting("Update K_Ghabz Set Code_KT = null, Date_T = null, Matn_T = null, BGN = 1 "
                        "Where ID_Ghabz = ? AND BGN = 2",
                        "");
    d.record.askItem = false;
    return d;
}

List_Def receiptsSettled()
{
    List_Def d;
    d.kind = 57;
    d.conn = sisterDb;
    // State 5 is settled. Account, price and settlement date are the fields that receiptsSettled's
    // undo clears, while the collector and handover date stay.
    d.sql = QStringLiteral(
        "SELECT G.ID_Ghabz, G.Matn_S AS \"توضيحات\", D.Name_K_D_Ghabz AS \"عنوان قبض\", K_SetN.Name_K_SetN AS \"حساب\", "
        "G.Price AS \"مبلغ\", G.Date_S AS \"تاريخ تسويه\", T.Name_KT AS \"نام تحصيلدار\", G.SN AS \"شماره سريال\", "
        "1 AS \"رديف\" FROM K_Ghabz G INNER JOIN K_D_Ghabz D ON G.ID_K_D_Ghabz = D.ID_K_D_Ghabz "
        "INNER JOIN K_NG N ON D.ID_K_NG = N.ID_K_NG INNER JOIN K_Tahsildar T ON G.Code_KT = T.Code_KT "
        "INNER JOIN K_SetN ON G.ID_K_SetN = K_SetN.ID_K_SetN "
        "WHERE G.BGN = 5 AND (TRUE{filter}) ORDER BY SN{limit}");
    d.limited = true;
    d.caption = QStringLiteral("عمليات قبوض تسويه شده");
    d.fill = {true, 4, -1, 2, true};
    d.columns = {key,         width(0.2),   width(0.15), width(0.1), width(0.1),
                 digits(0.1), heavy(0.125), width(0.13), width(0.065)};
    d.search = {number("G.SN", "شماره سريال"), text("T.Name_KT", "نام تحصيلدار"), text("G.Date_S", "تاريخ تسويه"),
                number("G.Price", "مبلغ"),      text("Name_K_SetN", "حساب"),        text("D.Name_K_D_Ghabz", "عنوان قبض"),
                text("G.Matn_S", "توضيحات")};
    d.buttons = {hide("cmdPrint"), hide("cmdNew"), hide("cmdEdit")};
    // back to the collector; never while a cash document stands on the
    // settlement, which would then be counted twice
    d.record = deleting("Update K_Ghabz Set ID_K_SetN = Null, Price = null, Date_S = null, Matn_S = null, BGN = 2 "
                        "Where ID_Ghabz = ? AND BGN = 5 AND NOT EXISTS (SELECT 1 FROM B_Naghd "
                        "WHERE B_Naghd.ID_Ghabz = K_Ghabz.ID_Ghabz)",
                        "");
    // The question whether a cash document stands on the settlement is
    // answered by the refusal below, so none is asked beyond the warning.
    d.record.askItem = false;
    // min(Code_N) returns NULL when no cash document names the receipt, and then there is no
    // refusal. With documents 17 and 23, the message names 17. One number is enough to tell the
    // user where to start.
    d.record.deleteRefusal = [](long long k) {
        const QVariant doc = MDL_Find_Data(Con_H, QStringLiteral("Select min(Code_N) from B_Naghd Where ID_Ghabz = ?"), {k});
        if (doc.isNull() || doc.toString().isEmpty())
            return QString();
        return QStringLiteral("براي اين قبض سند دريافت نقدي شماره ") + doc.toString()
               + QStringLiteral(" صادر شده است؛ ابتدا آن سند را حذف كنيد");
    };
    return d;
}

List_Def cashDonations()
{
    List_Def d;
    d.kind = 43;
    d.conn = sisterDb;
    // {state} follows N.BGN directly, so the state mark must supply the comparison itself. KN_X1
    // is joined only so that the custom search on Name_KN_X1 has a table to refer to. The code is
    // shown twice: once as the hidden key and once as the receipt column.
    d.sql = QStringLiteral(
        "SELECT N.Code_N, N.Matn AS \"توضيحات\", S.Name_SN || ' ' || S.Fame_SN AS \"صندوقدار\", H.Name_K_SetN AS \"حساب\", "
        "N.Price AS \"مبلغ\", N.Date_N AS \"تاريخ\", " DONOR_NAME("K.", "KM.") " AS \"نام خير\", "
        "COALESCE(N.Code_K, N.Code_KM) AS \"كد خير\", N.Code_N AS \"رسيد\", 1 AS \"رديف\" "
        "FROM B_Naghd N INNER JOIN K_SetN H ON N.ID_K_SetN = H.ID_K_SetN LEFT JOIN K_Nemar K ON N.Code_K = K.Code_K "
        "LEFT JOIN K_Nemar_M KM ON N.Code_KM = KM.Code_KM INNER JOIN B_Dorvik S ON N.Code_SN = S.Code_SN "
        "LEFT JOIN KN_X1 ON N.ID_KN_X1 = KN_X1.ID_KN_X1 "
        "WHERE N.BGN {state}{filter} ORDER BY N.Code_N{limit}");
    d.limited = true;
    d.fill = {true, 4, -1, 3, true};
    d.columns = {key,         width(0.2), width(0.1),  width(0.13), width(0.09),
                 digits(0.1), heavy(0.18), width(0.07), width(0.05), width(0.05)};
    // Searching the COALESCE of both codes finds a record under either kind of donor code, the
    // same way the code column shows it.
    d.search = {number("N.Code_N", "شماره رسيد"),
                number("COALESCE(N.Code_K, N.Code_KM)", "كد خير"),
                text(DONOR_NAME("K.", "KM."), "نام خير"),
                text("Date_N", "تاريخ"),
                number("N.Price", "مبلغ"),
                text("Name_K_SetN", "حساب"),
                text("Name_SN || ' ' || Fame_SN", "صندوقدار"),
                text("N.Matn", "توضيحات"),
                custom("Name_KN_X1", KNX1)};
    d.buttons = {show("cmdPrint"), hide("cmdSMS")};
    // Gives the report name, its title, the start of the record selection on B_Naghd.Code_N, and a
    // query that returns a row only while the document still exists.
    d.print = printing({QStringLiteral("K_R_Naghd")}, "دريافت كمك نقدي از خيرين", "{B_Naghd.Code_N} = ",
                       "Select 1 From B_Naghd Where Code_N = ?");
    d.record = deleting("Delete from B_Naghd Where Code_N = ?", " رسيد نقدي شماره ");
    d.record.levelSql = levelOf("B_Naghd", "Code_N");
    return d;
}

List_Def collectorCash()
{
    List_Def d;
    d.kind = 62;
    d.conn = sisterDb;
    // Both the collector and the cashier are INNER JOINs, so a hand-in shows only while both rows
    // exist. SN_BS and Name_KT are unqualified because only one joined table has each of them.
    d.sql = QStringLiteral(
        "SELECT BS.Code_BS, BS.Matn AS \"توضيحات\", S.Name_SN || ' ' || S.Fame_SN AS \"صندوقدار\", SN_BS AS \"شماره فيش\", "
        "BS.Price AS \"مبلغ\", BS.Date_BS AS \"تاريخ\", Name_KT AS \"نام تحصيلدار\", BS.Code_KT AS \"كد تحصيلدار\", "
        "BS.Code_BS AS \"رسيد\", 1 AS \"رديف\" "
        "FROM B_Tasvie BS INNER JOIN K_Tahsildar KS ON BS.Code_KT = KS.Code_KT "
        "INNER JOIN B_Dorvik S ON BS.Code_SN = S.Code_SN LEFT JOIN KN_X1 ON BS.ID_KN_X1 = KN_X1.ID_KN_X1 "
        "WHERE BS.BGN {state}{filter} ORDER BY BS.Code_BS{limit}");
    d.limited = true;
    d.caption = QStringLiteral("دريافت وجه از تحصيلدار");
    d.fill = {true, 4, -1, 3, true};
    d.columns = {key,         width(0.2), width(0.1),  digits(0.13), width(0.09),
                 digits(0.1), heavy(0.18), width(0.07), width(0.05), width(0.05)};
    d.search = {number("BS.Code_BS", "شماره رسيد"),
                number("BS.Code_KT", "كد تحصيلدار"),
                text("BS.SN_BS", "شماره فيش"),
                text("Name_KT", "نام تحصيلدار"),
                text("Date_BS", "تاريخ"),
                number("BS.Price", "مبلغ"),
                text("Name_SN || ' ' || Fame_SN", "صندوقدار"),
                text("BS.Matn", "توضيحات"),
                custom("Name_KN_X1", KNX1)};
    d.buttons = {show("cmdPrint"), hide("cmdSMS")};
    // A plain delete by Code_BS, with no refusal and no level query, unlike the donation lists
    // next to it.
    d.record = deleting("Delete from B_Tasvie Where Code_BS = ?", "دريافت وجه رسيد شماره ");
    return d;
}

List_Def cheques()
{
    List_Def d;
    d.kind = 49;
    d.conn = sisterDb;
    // one row per cheque with the sum of its lines; every condition stands
    // after HAVING, so the custom choice's title is grouped too
    d.sql = QStringLiteral(
        "SELECT K_Check.Code_Ch, K_Check.Matn AS \"توضيحات\", Sum(K_Check_Dtl.Price) AS \"مبلغ\", Date_Ch AS \"تاريخ\", "
        DONOR_NAME("K.", "KM.") " AS \"نام خير\", COALESCE(K_Check.Code_K, K_Check.Code_KM) AS \"كد خير\", "
        "K_Check.Code_Ch AS \"رسيد\", 1 AS \"رديف\" "
        "FROM K_Check INNER JOIN K_Check_Dtl ON K_Check.Code_Ch = K_Check_Dtl.Code_Ch "
        "LEFT JOIN K_Nemar K ON K_Check.Code_K = K.Code_K LEFT JOIN K_Nemar_M KM ON K_Check.Code_KM = KM.Code_KM "
        "LEFT JOIN KN_X1 ON K_Check.ID_KN_X1 = KN_X1.ID_KN_X1 "
        "GROUP BY K_Check.Code_Ch, K_Check.Matn, K.Name_K, K.Fame_K, KM.Name_KM, KM.Fame_KM, K_Check.Code_K, "
        "K_Check.Code_KM, K_Check.Date_Ch, K_Check.BGN, KN_X1.Name_KN_X1 "
        "HAVING K_Check.BGN {state}{filter} ORDER BY K_Check.Code_Ch{limit}");
    d.limited = true;
    d.fill = {true, 2, -1, 3, true};
    d.columns = {key, width(0.39), width(0.1), digits(0.1), heavy(0.15), width(0.09), width(0.09), width(0.05)};
    d.search = {number("K_Check.Code_Ch", "شماره رسيد"),
                number("COALESCE(K_Check.Code_K, K_Check.Code_KM)", "كد خير"),
                text(DONOR_NAME("K.", "KM."), "نام خير"),
                text("Date_Ch", "تاريخ"),
                number("Sum(K_Check_Dtl.Price)", "مبلغ"),
                text("K_Check.Matn", "توضيحات"),
                custom("Name_KN_X1", KNX1)};
    d.buttons = {show("cmdPrint"), hide("cmdSMS")};
    d.print = printing({QStringLiteral("K_R_Check")}, "رسيد دريافت چك", "{K_Check.Code_Ch} =",
                       "Select 1 From K_Check Where Code_Ch = ?");
    d.record = deleting("Delete from K_Check Where Code_Ch = ?", " چك شماره ");
    d.record.levelSql = levelOf("K_Check", "Code_Ch");
    return d;
}

List_Def goodsDonations()
{
    List_Def d;
    d.kind = 41;
    d.conn = sisterDb;
    // every current remittance, whatever the page size
    d.sql = QStringLiteral(
        "SELECT Code_F, A_Faktor.Matn AS \"توضيحات\", Sum_Faktor(Code_F) AS \"مبلغ كل\", Date_F AS \"تاريخ\", "
        DONOR_NAME("", "") " AS \"نام خير\", COALESCE(A_Faktor.Code_K, A_Faktor.Code_KM) AS \"كد خير\", "
        "Code_F AS \"حواله\", 1 AS \"رديف\" "
        "FROM A_Faktor LEFT JOIN K_Nemar ON A_Faktor.Code_K = K_Nemar.Code_K "
        "LEFT JOIN K_Nemar_M ON A_Faktor.Code_KM = K_Nemar_M.Code_KM "
        "WHERE A_Faktor.BGN {state}{filter} ORDER BY Code_F");
    d.windowWidth = 13000;
    d.fill = {true, 2, -1, 3, true};
    d.columns = {key, width(0.375), digits(0.1), digits(0.11), heavy(0.2), width(0.075), width(0.05), width(0.06)};
    d.search = {number("Code_F", "شماره حواله"),
                number("COALESCE(A_Faktor.Code_K, A_Faktor.Code_KM)", "كد خير"),
                text(DONOR_NAME("", ""), "نام خير"),
                text("Date_F", "تاريخ"),
                number("Sum_Faktor(Code_F)", "مبلغ كل"),
                text("A_Faktor.Matn", "توضيحات")};
    d.buttons = {show("cmdPrint"), hide("cmdSMS")};
    // Three template captions, and three report names in print, in the same order.
    d.printTemplates = {QStringLiteral("حواله نمونه 1"), QStringLiteral("حواله نمونه 2"), QStringLiteral("حواله نمونه 3")};
    d.print = printing({QStringLiteral("K_Faktor"), QStringLiteral("K_Faktor1"), QStringLiteral("K_Faktor2")},
                       "قبض رسيد كالاهاي اهدايي", "{V_A_Faktor.Code_F} = ", "Select 1 From A_Faktor Where Code_F = ?");
    d.record = deleting("Delete from A_Faktor Where Code_F = ?", " حواله شماره ");
    d.record.levelSql = levelOf("A_Faktor", "Code_F");
    return d;
}

// Pledges: every state from 1 up, the archive box only swaps the buttons;
// the rows coloured by their state.
void pledgeColours(frm_Z_SH *w, bool)
{
    // Starts at row 1, so row 0 is never coloured. Column 1 holds the state text, which is the
    // pledges query's second column, right after the key. Rows in the state named here keep their
    // default colour. Every other row is coloured across all of its columns.
    zGrid *g = w->MSH;
    for (int r = 1; r < g->Rows(); ++r) {
        const QString state = g->TextMatrix(r, 1);
        if (state == QStringLiteral("صدوري"))
            continue;
        const QColor c = Pledge_State_Colour(state);
        for (int col = 0; col < g->Cols(); ++col)
            g->SetCellBackColor(r, col, c);
    }
}

List_Def pledges()
{
    List_Def d;
    d.kind = 58;
    d.conn = sisterDb;
    // There is no {state} mark: the query fixes BGN >= 1. {filter} therefore follows that
    // condition directly and is not wrapped in (TRUE...).
    d.sql = QStringLiteral(
        "SELECT N.Code_B, Noe_Ghabz(N.BGN) AS \"وضعيت\", N.Matn2 AS \"توضيحات\", N.Matn AS \"بابت\", "
        "Name_K_NBedehi AS \"نوع تعهد\", H.Name_K_SetN AS \"حساب\", N.Price AS \"مبلغ\", N.Date_B AS \"تاريخ\", "
        DONOR_NAME("K.", "KM.") " AS \"نام خير\", COALESCE(N.Code_K, N.Code_KM) AS \"كد خير\", N.Code_B AS \"رسيد\", "
        "1 AS \"رديف\" FROM K_Bedehi N INNER JOIN K_SetN H ON N.ID_K_SetN = H.ID_K_SetN "
        "LEFT JOIN K_Nemar K ON N.Code_K = K.Code_K LEFT JOIN K_Nemar_M KM ON N.Code_KM = KM.Code_KM "
        "INNER JOIN K_NBedehi S ON N.ID_K_NBedehi = S.ID_K_NBedehi "
        "WHERE N.BGN >= 1 {filter} ORDER BY N.Code_B{limit}");
    d.limited = true;
    d.archiveToggle = true;
    d.fill = {true, 6, -1, 3, true};
    d.columns = {key,         width(0.09), width(0.1),   width(0.1),  width(0.1),  width(0.08),
                 width(0.09), digits(0.1), heavy(0.15), width(0.07), width(0.05), width(0.05)};
    d.search = {number("N.Code_B", "شماره رسيد"),
                number("COALESCE(N.Code_K, N.Code_KM)", "كد خير"),
                text(DONOR_NAME("K.", "KM."), "نام خير"),
                text("Date_B", "تاريخ"),
                number("N.Price", "مبلغ"),
                text("Name_K_SetN", "حساب"),
                text("Name_K_NBedehi", "نوع تعهد"),
                text("N.Matn", "بابت"),
                text("N.Matn2", "توضيحات"),
                text("Noe_Ghabz(N.BGN)", "وضعيت"),
                {Mdl_PaymentId_13(true, QString()).trimmed(), QStringLiteral("كد شناسه بانك ملي"), true}};
    d.buttons = {show("cmdPrint"), show("cmdPeyvast"), show("cmdDiabet"), hide("cmdSMS")};
    d.receiptDate = true;
    // the state buttons: received, visit again, not paid
    for (const auto &[button, state] : {std::pair{"cmdBGN", 9}, {"cmdPeyvast", 2}, {"cmdDiabet", 10}}) {
        List_Extra_Def x{QString::fromUtf8(button), true};
        x.pledgeState = state;
        x.requery = List_Extra_Def::Requery::IfDone;
        d.extraButtons << x;
    }
    d.record = deleting("Delete from K_Bedehi Where Code_B = ?", " تعهد شماره ");
    d.record.levelSql = levelOf("K_Bedehi", "Code_B");
    // Colours the rows after the list is filled, by each row's shown state text.
    d.extra = pledgeColours;
    return d;
}

} // namespace

// Defined outside the anonymous namespace, so code in other files can call it. The state is
// matched by exact text. Two named states get their own colours, and every other text falls to
// green.
QColor Pledge_State_Colour(const QString &state)
{
    if (state == QStringLiteral("وصولي"))
        return QColor(210, 223, 230);
    if (state == QStringLiteral("مراجعه مجدد"))
        return QColor(100, 141, 145);
    return QColor(0, 255, 0); // not paid, and any other state
}

const QVector<List_Def> &List_Defs_Donations()
{
    // Built once, on the first call, as a function-local static; C++ makes that first
    // initialisation thread-safe. The reference stays valid until the program ends. The order is
    // the order written here, not the order of the kind numbers.
    static const QVector<List_Def> defs = {receiptBooks(), receiptsHandedOver(), receiptsSettled(), cashDonations(),
                                           collectorCash(), cheques(),          goodsDonations(),  pledges()};
    return defs;
}
