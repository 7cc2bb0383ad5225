// The donors edition's orders: service invoices (50), service orders (51)
// and their payments (52), wreath and ceremony orders (60) and their
// payments (61), sheep-slaughter orders (80), their payments (81), the
// slaughter records (82) and the deliveries (83). Each entry is read by the
// list window; see list_def.h for the marks of the query texts.
//
// An order's committed amount and its payments are summed each on its own
// (never over the lines joined with the payments), and what remains is the
// amount less the payments, the whole amount while nothing is paid.
#include "catalogue/sister_def_parts.h"
#include "core/database.h"
#include "core/paymentid.h"
#include "core/session.h"
#include "lists/frm_z_sh.h"
#include <QPushButton>

namespace {

using namespace Sister_Parts;
DbConn *sisterDb() { return db(); }

// The name comes from the K and KM rows that DONOR_JOIN adds, whatever alias is passed, so any
// query using it must also use DONOR_JOIN. When the K row is missing, its joined text is NULL and
// the KM name is taken instead.
#define DONOR_NAME(t) "COALESCE(K.Name_K || ' ' || K.Fame_K, KM.Name_KM || ' ' || KM.Fame_KM)"
// This is pasted into the query as literal text, so the alias must be a string literal:
// DONOR_CODE("H") becomes COALESCE(H.Code_K, H.Code_KM), the K code when set, else the KM code.
#define DONOR_CODE(t) "COALESCE(" t ".Code_K, " t ".Code_KM)"
// Both joins are LEFT, so a row whose donor is in neither table still appears, with a NULL name
// and code. The spaces at both ends let it sit between other literal pieces, as before WHERE.
#define DONOR_JOIN(t) " LEFT JOIN K_Nemar K ON " t ".Code_K = K.Code_K LEFT JOIN K_Nemar_M KM ON " t ".Code_KM = KM.Code_KM "

// An order that has payments stays: its payments would lose their order.
std::function<QString(long long)> paidRefusal(const char *payments, const char *orderColumn)
{
    // With a message given, usedBy counts the rows of `payments` whose `orderColumn` holds the
    // key. For any count above zero it returns this fixed text instead of a counted list, and an
    // empty result lets the delete go on.
    return usedBy({{payments, orderColumn, "پرداخت"}},
                  QStringLiteral("براي اين سفارش پرداخت ثبت شده است؛ ابتدا پرداختهاي آن را حذف كنيد"));
}

// The payments of one order while its payment button's window is open.
std::function<QString(QVariantList &)> oneOrder(const long &global, const char *column)
{
    // This is built once per definition: for "P.Code_KTH" the text is " AND P.Code_KTH = ?", whose
    // leading AND joins it to the query's other conditions.
    const QString text = QStringLiteral(" AND %1 = ?").arg(QString::fromUtf8(column));
    // The global is captured by reference, so each call reads the order last handed over rather
    // than the value at build time. Callers pass the Sel_Code_* globals, which outlive the static
    // definitions that hold this lambda.
    return [&global, text](QVariantList &binds) {
        // A value below 1 means no order was handed over, as when the payments list is opened on
        // its own. Then no condition and no bound value are added.
        if (global < 1)
            return QString();
        // The bound value is appended in the same call that returns the text, so the "?" and its
        // value stay paired, in order, with the others in binds.
        binds << qlonglong(global);
        return text;
    };
}

// The payment button of an order list: its payments' list for the current order.
List_Extra_Def paymentsOf(long list, const char *global)
{
    // The button is the cmdDiabet that each order list shows captioned for payments. `list` is the
    // kind of the payments definition opened (52, 61 or 81 below). handOver names the global that
    // receives the current order's key, the same one that payments definition reads through
    // oneOrder.
    List_Extra_Def x{QStringLiteral("cmdDiabet"), true};
    x.handOver = QString::fromUtf8(global);
    x.list = list;
    x.requery = List_Extra_Def::Requery::Always;
    return x;
}

// The donors edition's own window for the current order (not part of this program).
List_Extra_Def window(const char *button, const char *form, const char *global, List_Extra_Def::Requery requery)
{
    // This works like paymentsOf but opens the named form instead of a list. An empty global, as
    // for the ceremony archive button, hands over nothing.
    List_Extra_Def x{QString::fromUtf8(button), true};
    x.form = QString::fromUtf8(form);
    x.handOver = QString::fromUtf8(global);
    x.requery = requery;
    return x;
}

// The look of a payments list: its width, the amount in blue, and the
// name column (4 or 5) in bold beside a column in the digits font.
void paymentLayout(List_Def &d, int named)
{
    d.conn = sisterDb;
    d.windowWidth = 13000;
    d.fill = {true, 3, -1, 4, true};
    // There are ten entries, one per column of each payments query: the key, description, cashier
    // and amount, two columns at 4 and 5, then the payment date, order code, payment number and
    // row.
    d.columns = {key,         width(0.157), width(0.15), width(0.08), heavy(0.2),
                 digits(0.1), width(0.1),   width(0.07), width(0.07), width(0.05)};
    // In the ceremony payments query, column 4 is the ceremony date and 5 the deceased's name, the
    // reverse of the donor name and code at 4 and 5 in the other two. The swap therefore moves the
    // bold look to 5 and the digits font to 4.
    if (named == 5)
        std::swap(d.columns[4], d.columns[5]);
}

// --- services ------------------------------------------------------------------

List_Def serviceInvoices()
{
    List_Def d;
    d.kind = 50;
    d.conn = sisterDb;
    // The lines are summed per invoice in L before the join, so each invoice is one row. Because
    // this is an INNER JOIN, an invoice with no lines is left out, and only keys above 0 are
    // listed. Example: lines of 2 × 500 and 1 × 300 give an amount of 1300.
    d.sql = QStringLiteral(
        "SELECT H.Code_KH, H.BABAT AS \"توضيحات\", H.Date_KH AS \"تاريخ\", Name_K_SetN AS \"حساب\", "
        "L.Amount AS \"مبلغ كل/ريال\", " DONOR_NAME("H") " AS \"نام خير\", " DONOR_CODE("H") " AS \"كد خير\", "
        "H.Code_KH AS \"شماره رسيد\", 1 AS \"رديف\" FROM KH_Khadamat H "
        "INNER JOIN (SELECT Code_KH, Sum(Price * NUM) AS Amount FROM KH_Khadamat_DTL GROUP BY Code_KH) L "
        "ON H.Code_KH = L.Code_KH INNER JOIN K_SetN ON H.ID_K_SetN = K_SetN.ID_K_SetN" DONOR_JOIN("H")
        "WHERE H.Code_KH > 0 {filter} ORDER BY H.Code_KH");
    d.caption = QStringLiteral("ثبت فاكتور خدمات");
    d.windowWidth = 14000;
    d.fill = {true, 4, -1, 3, true};
    // Nine entries match the nine selected columns, with the key first; the date column takes the
    // digits font.
    d.columns = {key, width(0.34), digits(0.1), width(0.09), width(0.12), width(0.165), width(0.06), width(0.06), width(0.04)};
    // Each search field repeats the expression its column shows, so a search matches what is
    // displayed; number marks the fields searched as numbers.
    d.search = {number("H.Code_KH", "شماره حواله"), number(DONOR_CODE("H"), "كد خير"), text(DONOR_NAME("H"), "نام خير"),
                number("L.Amount", "مبلغ كل"),    text("Name_K_SetN", "حساب"),      text("H.Date_KH", "تاريخ"),
                text("H.BABAT", "توضيحات")};
    // no message kind belongs to a service invoice
    d.buttons = {show("cmdPrint"), hide("cmdSMS")};
    // There is one template, so no chooser is needed. The selection names the header's key, and
    // the exists statement checks that the invoice is still there before printing.
    d.print = printing({QStringLiteral("KH_Faktor")}, "خدمات", "{KH_Khadamat.Code_KH} =",
                       "Select 1 From KH_Khadamat Where Code_KH = ?");
    d.record = deleting("Delete from KH_Khadamat Where Code_KH = ?", " خدمات شماره ");
    // Of the lists here, only invoices carry a level check: the delete reads the invoice's Noe_BG
    // and goes on only for a user whose level reaches it.
    d.record.levelSql = levelOf("KH_Khadamat", "Code_KH");
    return d;
}

List_Def serviceOrders()
{
    List_Def d;
    d.kind = 51;
    d.conn = sisterDb;
    // Lines and payments are each summed per order before joining. P is a LEFT JOIN, so an order
    // without payments gets NULL, which COALESCE turns into 0. Example: lines of 2 × 500 and 1 ×
    // 300 make 1300, and payments of 400 and 200 leave 700.
    d.sql = QStringLiteral(
        "SELECT T.Code_KTH, L.Amount - COALESCE(P.Paid, 0) AS \"باقيمانده\", L.Amount AS \"مبلغ تعهد\", "
        "T.BABAT AS \"توضيحات\", Name_K_SetN AS \"حساب\", T.Date_KTH AS \"تاريخ\", " DONOR_NAME("T") " AS \"نام خير\", "
        DONOR_CODE("T") " AS \"كد خير\", T.Code_KTH AS \"شماره رسيد\", 1 FROM KT_Khadamat T "
        "INNER JOIN (SELECT Code_KTH, Sum(Price * NUM) AS Amount FROM KT_Khadamat_DTL GROUP BY Code_KTH) L "
        "ON T.Code_KTH = L.Code_KTH "
        "LEFT JOIN (SELECT Code_KTH, Sum(Price) AS Paid FROM KTH_Pardakht GROUP BY Code_KTH) P ON T.Code_KTH = P.Code_KTH "
        "INNER JOIN K_SetN ON T.ID_K_SetN = K_SetN.ID_K_SetN" DONOR_JOIN("T")
        "WHERE T.Code_KTH > 0 {filter} ORDER BY T.Code_KTH");
    d.caption = QStringLiteral("ثبت سفارش خدمات");
    d.windowWidth = 15000;
    d.fill = {true, 2, 1, 3, true};
    d.columns = {key,         width(0.1), width(0.1), width(0.25), width(0.12), digits(0.1),
                 width(0.15), width(0.06), width(0.06), width(0.04)};
    // The last two fields search the same expressions that the amount and remaining columns show,
    // so the L and P subqueries must stay in the query under these aliases.
    d.search = {number("T.Code_KTH", "شماره حواله"),
                number(DONOR_CODE("T"), "كد خير"),
                text(DONOR_NAME("T"), "نام خير"),
                text("T.Date_KTH", "تاريخ"),
                text("Name_K_SetN", "حساب"),
                text("T.BABAT", "توضيحات"),
                number("L.Amount", "مبلغ كل"),
                number("L.Amount - COALESCE(P.Paid, 0)", "باقيمانده")};
    // These are three captions for the three report templates given to printing below, in the same
    // order.
    d.printTemplates = {QStringLiteral("فاكتور نمونه 1"), QStringLiteral("فاكتور نمونه 2"), QStringLiteral("فاكتور نمونه 3")};
    d.printLabel = false;
    d.buttons = {hide("cmdBGN"), show("cmdPrint"), hide("cmdSMS"), show("cmdDiabet", "پرداخت")};
    d.print = printing({QStringLiteral("KTH_Faktor"), QStringLiteral("KTH_Faktor1"), QStringLiteral("KTH_Faktor2")}, "خدمات",
                       "{KT_Khadamat.Code_KTH} =", "Select 1 From KT_Khadamat Where Code_KTH = ?");
    // This pairs with servicePayments: the current order's key goes into Sel_Code_KTH, which that
    // list's oneOrder reads so it shows only this order's payments.
    d.extraButtons = {paymentsOf(52, "Sel_Code_KTH")};
    d.record = deleting("Delete from KT_Khadamat Where Code_KTH = ?", " سفارش خدمات شماره ");
    // This check runs before the delete: any KTH_Pardakht row naming the order refuses it.
    d.record.deleteRefusal = paidRefusal("KTH_Pardakht", "Code_KTH");
    return d;
}

List_Def servicePayments()
{
    List_Def d;
    d.kind = 52;
    d.conn = sisterDb;
    // Only payments with BGN 1 are listed. The INNER JOINs drop a payment whose order or cashier
    // row is missing, while the donor joins are LEFT.
    d.sql = QStringLiteral(
        "SELECT P.Code_TPH, P.Matn AS \"شرح\", Name_SN || ' ' || Fame_SN AS \"صندوقدار\", P.Price AS \"مبلغ\", "
        DONOR_NAME("T") " AS \"نام خير\", " DONOR_CODE("T") " AS \"كد خير\", P.Date_TPH AS \"تاريخ پرداخت\", "
        "P.Code_KTH AS \"كد خدمات\", P.Code_TPH AS \"شماره پرداخت\", '' AS \"رديف\" FROM KTH_Pardakht P "
        "INNER JOIN KT_Khadamat T ON P.Code_KTH = T.Code_KTH INNER JOIN B_Dorvik ON P.Code_SN = B_Dorvik.Code_SN"
        DONOR_JOIN("T") "WHERE P.BGN = 1 {filter} ORDER BY P.Code_TPH");
    // With 4, the donor name at column 4 is bold and the donor code at 5 takes the digits font.
    paymentLayout(d, 4);
    // Here the donor code is searched as text, cast with ::text, whereas the order lists search it
    // as a number.
    d.search = {number("P.Code_TPH", "شماره پرداخت"),
                number("P.Code_KTH", "كد خدمات"),
                text("P.Date_TPH", "تاريخ پرداخت"),
                text(DONOR_CODE("T") "::text", "كد خير"),
                text(DONOR_NAME("T"), "نام خير"),
                number("P.Price", "مبلغ"),
                text("Name_SN || ' ' || Fame_SN", "صندوقدار"),
                text("P.Matn", "شرح")};
    // nothing prints a payment, and no message kind belongs to it
    d.buttons = {hide("cmdBGN"), hide("cmdPrint"), hide("cmdSMS")};
    d.handedOver = oneOrder(Sel_Code_KTH, "P.Code_KTH");
    // No refusal is checked before deleting a payment. The order's remaining amount follows on the
    // next read, since it is summed from the payments each time.
    d.record = deleting("Delete from KTH_Pardakht Where Code_TPH = ?", " پرداخت شماره ");
    return d;
}

// --- ceremonies ----------------------------------------------------------------

List_Def ceremonyOrders()
{
    List_Def d;
    d.kind = 60;
    d.conn = sisterDb;
    // The remaining amount is the price less what the database function KT_Mande returns for the
    // order, or 0 when it returns NULL. The deceased join is LEFT, so an order without one still
    // shows. A missing order kind or ceremony kind drops the row.
    d.sql = QStringLiteral(
        "SELECT M.Code_TJ, M.Price - COALESCE(KT_Mande(M.Code_TJ), 0) AS \"باقيمانده\", M.Price AS \"مبلغ تعهد\", "
        "Name_KT_Noe AS \"نوع مراسم\", M.Date_M AS \"تاريخ مراسم\", M.Marhom AS \"اهدا كننده\", "
        "Name_KT_Marhom AS \"مرحوم/مرحومه\", Name_KT_Taj AS \"نوع سفارش\", M.Date_TJ AS \"تاريخ\", M.Code_TJ AS \"شماره\", "
        "'' AS \"رديف\" FROM KT_Marasem M LEFT JOIN KT_Marhom ON M.ID_KT_Marhom = KT_Marhom.ID_KT_Marhom "
        "INNER JOIN KT_Taj ON M.ID_KT_Taj = KT_Taj.ID_KT_Taj INNER JOIN KT_Noe ON M.ID_KT_Noe = KT_Noe.ID_KT_Noe "
        "WHERE M.BGN {state}{filter} ORDER BY M.Code_TJ");
    // The archive toggle goes with archiveSql and activateSql below, which set BGN to 2 and back
    // to 1.
    d.archiveToggle = true;
    d.windowWidth = 15000;
    d.fill = {true, 2, 1, 3, true};
    d.columns = {key,         width(0.11), width(0.1),  width(0.08), digits(0.1), width(0.13),
                 heavy(0.16), width(0.1),  width(0.09), width(0.06), width(0.05)};
    // The last field's text comes from Mdl_PaymentId_14, with the M. prefix for this query's
    // alias. It is trimmed and searched as a number.
    d.search = {number("M.Code_TJ", "شماره سفارش"),
                text("M.Date_TJ", "تاريخ"),
                text("Name_KT_Taj", "نوع سفارش"),
                text("Name_KT_Marhom", "مرحوم/مرحومه"),
                text("M.Marhom", "اهدا كننده"),
                text("M.Date_M", "تاريخ مراسم"),
                text("Name_KT_Noe", "نوع مراسم"),
                number("M.Price", "مبلغ تعهد"),
                number("M.Price - COALESCE(KT_Mande(M.Code_TJ), 0)", "باقيمانده"),
                text("M.Name_TJ", "سفارش دهنده"),
                text("M.Mobile", "شماره همراه"),
                text("Get_Add(M.ID_AKx, M.P_ADD)", "آدرس"),
                {Mdl_PaymentId_14(true, QStringLiteral("M.")).trimmed(), QStringLiteral("كد شناسه بانك ملي"), true}};
    // cmdPeyvast is captioned for automatic archiving and opens the frm_KT_BGN form set in
    // extraButtons.
    d.buttons = {show("cmdPrint"), show("cmdSMS"), show("cmdDiabet", "پرداخت"), show("cmdPeyvast", "بايگاني خودكار")};
    d.print = printing({QStringLiteral("KT_R_Taj")}, "سفارش تاج گل", "{KT_Marasem.Code_TJ} =",
                       "Select 1 From KT_Marasem Where Code_TJ = ?");
    d.smsKind = 15; // the SMS server's kind of a wreath order
    // The mobile is read from the order row itself, by its key.
    d.sms.mobileSql = QStringLiteral("Select Mobile From KT_Marasem Where Code_TJ = ?");
    d.sms.price = true;
    // The payments list receives the order through Sel_Code_TJ. The archiving form receives no
    // order, and the list is re-read under the IfSaved rule.
    d.extraButtons = {paymentsOf(61, "Sel_Code_TJ"),
                      window("cmdPeyvast", "frm_KT_BGN", "", List_Extra_Def::Requery::IfSaved)};
    d.record = deleting("Delete from KT_Marasem Where Code_TJ = ?", " سفارش تاج گل شماره ");
    d.record.deleteRefusal = paidRefusal("KT_Pardakht", "Code_TJ");
    // The archive dialog names the order by its Name_TJ.
    d.record.archiveText = QStringLiteral("Select Name_TJ from KT_Marasem Where Code_TJ = ?");
    d.record.archiveSql = QStringLiteral("Update KT_Marasem Set BGN = 2 Where Code_TJ = ?");
    d.record.activateSql = QStringLiteral("Update KT_Marasem Set BGN = 1 Where Code_TJ = ?");
    // the automatic archiving is not offered while picking
    d.extra = [](frm_Z_SH *w, bool) { w->cmdPeyvast->setVisible(!w->IS_Select); };
    return d;
}

List_Def ceremonyPayments()
{
    List_Def d;
    d.kind = 61;
    d.conn = sisterDb;
    // Only payments with BGN 1 are listed. The order and cashier joins are INNER and the deceased
    // join is LEFT, so a payment whose order has no deceased still shows.
    d.sql = QStringLiteral(
        "SELECT P.Code_TP, P.Matn AS \"شرح\", Name_SN || ' ' || Fame_SN AS \"صندوقدار\", P.Price AS \"مبلغ\", "
        "M.Date_M AS \"تاريخ مراسم\", Name_KT_Marhom AS \"مرحوم/مرحومه\", P.Date_TP AS \"تاريخ پرداخت\", "
        "P.Code_TJ AS \"كد سفارش\", P.Code_TP AS \"شماره پرداخت\", '' AS \"رديف\" FROM KT_Pardakht P "
        "INNER JOIN KT_Marasem M ON P.Code_TJ = M.Code_TJ LEFT JOIN KT_Marhom ON M.ID_KT_Marhom = KT_Marhom.ID_KT_Marhom "
        "INNER JOIN B_Dorvik ON P.Code_SN = B_Dorvik.Code_SN WHERE P.BGN = 1 {filter} ORDER BY P.Code_TP");
    // With 5, the deceased's name at column 5 is bold and the ceremony date at 4 takes the digits
    // font.
    paymentLayout(d, 5);
    d.search = {number("P.Code_TP", "شماره پرداخت"),      number("P.Code_TJ", "كد سفارش"),
                text("P.Date_TP", "تاريخ پرداخت"),         text("Name_KT_Marhom", "مرحوم/مرحومه"),
                text("M.Date_M", "تاريخ مراسم"),           number("P.Price", "مبلغ"),
                text("Name_SN || ' ' || Fame_SN", "صندوقدار"), text("P.Matn", "توضيحات")};
    d.buttons = {hide("cmdBGN"), show("cmdPrint"), show("cmdSMS")};
    d.print = printing({QStringLiteral("KT_R_Naghd")}, "دريافت نقدي", "{KT_Pardakht.Code_TP} =",
                       "Select 1 From KT_Pardakht Where Code_TP = ?");
    // the message is about the payment shown; the mobile is its order's
    d.smsKind = 16;
    d.sms.mobileSql = QStringLiteral("Select Mobile From KT_Marasem Where Code_TJ = ?");
    // Column 7 of the query is P.Code_TJ. So for a payment of order 120, the mobile is read from
    // KT_Marasem with 120 bound.
    d.sms.lookupColumn = 7;
    d.sms.price = true;
    d.handedOver = oneOrder(Sel_Code_TJ, "P.Code_TJ");
    d.record = deleting("Delete from KT_Pardakht Where Code_TP = ?", " پرداخت شماره ");
    return d;
}

// --- sheep ---------------------------------------------------------------------

// The pledged amount of a sheep order: its unit price by the slaughter
// weight, or by the ordered weight while none is recorded.
#define SHEEP_AMOUNT "CAST(BB.Price * CASE BB.Zebh_Vazn WHEN 0 THEN BB.Vazn ELSE BB.Zebh_Vazn END AS bigint)"
// Example: a unit price of 1,000,000 with an ordered weight of 40 gives 40,000,000 until a
// slaughter weight of 38 is recorded, then 38,000,000. With 10,000,000 paid, SHEEP_LEFT is
// 28,000,000 and SHEEP_BALANCE is −28,000,000.
#define SHEEP_LEFT SHEEP_AMOUNT " - COALESCE(P.Paid, 0)"
// The list's balance: paid minus the pledged amount, below 0 while the
// order is not fully paid.
#define SHEEP_BALANCE "COALESCE(P.Paid, 0) - " SHEEP_AMOUNT

// This takes the registered donor's mobile when the order's Code_K is above 0, else the KM
// donor's. The bound key is the order's: column 0 in the three lists that use sheepCommon, and
// column 7 in the payments list.
const char *const Sheep_Mobile = "Select CASE WHEN BB.Code_K > 0 THEN K.Mobile ELSE KM.Mobile END From BB_Sefaresh BB"
                                 DONOR_JOIN("BB") "Where BB.Code_BB = ?";

// The order as its three printouts read it, made again for every print.
List_Print_Def sheepPrint()
{
    // There are three templates, matched by the three captions sheepCommon sets. The selection
    // names the view's key, not the table's.
    List_Print_Def p = printing({QStringLiteral("K_BB_R1"), QStringLiteral("K_BB_R2"), QStringLiteral("K_BB_R3")},
                                "سفارشات ذبح قرباني", "{V_tmp_Sefaresh.Code_BB} = ",
                                "Select 1 From BB_Sefaresh Where Code_BB = ?");
    p.view = QStringLiteral("V_tmp_Sefaresh");
    // The query gives one row per order, with the key placed at {key}. Amount, Paid and Remaining
    // use the list's macros, but Remaining is pledged less paid, while the list's balance is paid
    // less pledged: 28,000,000 printed against −28,000,000 listed. The kind, account and butcher
    // joins are LEFT, so an order lacking any of them still prints.
    p.viewSql = QStringLiteral(
        "SELECT BB.Code_BB, BB.Date_BB, BB.Num_Zebh, BB.Matn_BB, BB.Price, BB.Vazn, BB.Zebh_Vazn, BB.Zebh_Date, "
        "BB.Zebh_Pelak, BB.Zebh_Matn, BB.Tahvil_Date, BB.Tahvil_Name, BB.Tahvil_Vazn, BB.Tahvil_Matn, "
        SHEEP_AMOUNT " AS Amount, COALESCE(P.Paid, 0) AS Paid, " SHEEP_LEFT " AS Remaining, "
        DONOR_CODE("BB") " AS Code_KH, " DONOR_NAME("BB") " AS Name_KH, COALESCE(K.Mobile, KM.Mobile) AS Mobile, "
        "Name_BB_Noe, Name_K_SetN, Name_BB_Ghasab FROM BB_Sefaresh BB "
        "LEFT JOIN (SELECT Code_BB, Sum(Price) AS Paid FROM BB_Pardakht GROUP BY Code_BB) P ON BB.Code_BB = P.Code_BB "
        "LEFT JOIN BB_Noe ON BB.ID_BB_Noe = BB_Noe.ID_BB_Noe LEFT JOIN K_SetN ON BB.ID_K_SetN = K_SetN.ID_K_SetN "
        "LEFT JOIN BB_Ghasab ON BB.ID_BB_Ghasab = BB_Ghasab.ID_BB_Ghasab" DONOR_JOIN("BB") "WHERE BB.Code_BB = {key}");
    return p;
}

// What the three order lists share: the print templates, the printouts,
// and the message to the order's donor.
void sheepCommon(List_Def &d)
{
    // Orders, slaughters and deliveries call this first and then set their own query, columns and
    // buttons. A field set both here and afterwards takes the later value.
    d.conn = sisterDb;
    d.windowWidth = 15000;
    d.printTemplates = {QStringLiteral("فرم نمونه 1"), QStringLiteral("فرم نمونه 2"), QStringLiteral("فرم نمونه 3")};
    d.printLabel = false;
    // Each list gets its own copy of the print definition.
    d.print = sheepPrint();
    d.smsKind = 17; // the SMS server's kind of a sheep order
    d.sms.mobileSql = QString::fromUtf8(Sheep_Mobile);
    d.sms.price = true;
}

List_Def sheepOrders()
{
    List_Def d;
    d.kind = 80;
    sheepCommon(d);
    // The weight column uses the same fallback as SHEEP_AMOUNT. The slaughter and delivery columns
    // show 1 once their date is set and 0 while it is NULL. The kind and account joins are INNER,
    // so an order lacking either is not listed.
    d.sql = QStringLiteral(
        "SELECT BB.Code_BB, " SHEEP_BALANCE " AS \"باقيمانده\", " SHEEP_AMOUNT " AS \"مبلغ تعهد\", "
        "CASE BB.Zebh_Vazn WHEN 0 THEN BB.Vazn ELSE BB.Zebh_Vazn END AS \"وزن ذبح\", "
        "CASE WHEN BB.Zebh_Date IS NULL THEN 0 ELSE 1 END AS \"ذبح\", "
        "CASE WHEN BB.Tahvil_Date IS NULL THEN 0 ELSE 1 END AS \"تحويلي\", BB.Num_Zebh AS \"تعداد\", "
        "BB.Matn_BB AS \"توضيحات\", Name_BB_Noe AS \"نوع\", Name_K_SetN AS \"حساب\", BB.Date_BB AS \"تاريخ\", "
        DONOR_NAME("BB") " AS \"نام خير\", " DONOR_CODE("BB") " AS \"كد خير\", BB.Code_BB AS \"شماره رسيد\", "
        "1 AS \"رديف\" FROM BB_Sefaresh BB INNER JOIN BB_Noe ON BB.ID_BB_Noe = BB_Noe.ID_BB_Noe "
        "INNER JOIN K_SetN ON BB.ID_K_SetN = K_SetN.ID_K_SetN" DONOR_JOIN("BB")
        "LEFT JOIN (SELECT Code_BB, Sum(Price) AS Paid FROM BB_Pardakht GROUP BY Code_BB) P ON BB.Code_BB = P.Code_BB "
        "WHERE BB.BGN {state} AND BB.Code_BB > 0 {filter} ORDER BY BB.Code_BB");
    d.caption = QStringLiteral("ثبت سفارش ذبح گوسفند");
    d.fill = {true, 2, 1, 3, true};
    d.columns = {key,         width(0.08), width(0.08), digits(0.05), width(0.04), width(0.04), digits(0.04), width(0.15),
                 width(0.07), width(0.07), digits(0.1), width(0.11), width(0.05), width(0.05), width(0.05)};
    // The slaughter and delivery flags are searched as the text '0' or '1'. The weight field
    // searches Zebh_Vazn alone, which is 0 for an order not yet weighed, although the column then
    // shows the ordered weight.
    d.search = {number("BB.Code_BB", "شماره حواله"),
                number(DONOR_CODE("BB"), "كد خير"),
                text(DONOR_NAME("BB"), "نام خير"),
                text("BB.Date_BB", "تاريخ"),
                text("Name_K_SetN", "حساب"),
                text("Name_BB_Noe", "نوع"),
                text("BB.Matn_BB", "توضيحات"),
                number("BB.Num_Zebh", "تعداد"),
                text("CASE WHEN BB.Tahvil_Date IS NULL THEN '0' ELSE '1' END", "تحويلي"),
                text("CASE WHEN BB.Zebh_Date IS NULL THEN '0' ELSE '1' END", "ذبح"),
                number("BB.Zebh_Vazn", "وزن ذبح"),
                number(SHEEP_AMOUNT, "مبلغ كل"),
                text("Name_BB_Noe", "نوع سفارش"),
                number(SHEEP_BALANCE, "باقيمانده")};
    d.buttons = {hide("cmdBGN"), show("cmdPrint"), show("cmdSMS"), show("cmdDiabet", "پرداخت"),
                 show("cmdTahghigh", "ذبح"), show("cmdPeyvast", "تحويل")};
    // Payments go through Sel_Code_BB to the list of kind 81. The slaughter form gets the order in
    // Sel_Code_BB_Zebh, and the list is always re-read after it. The delivery form gets it in
    // Sel_Code_BB_Tahvil, and the list is never re-read.
    d.extraButtons = {paymentsOf(81, "Sel_Code_BB"),
                      window("cmdTahghigh", "frm_BB_Zebh", "Sel_Code_BB_Zebh", List_Extra_Def::Requery::Always),
                      window("cmdPeyvast", "frm_BB_Tahvil", "Sel_Code_BB_Tahvil", List_Extra_Def::Requery::Never)};
    d.record = deleting("Delete from BB_Sefaresh Where Code_BB = ?", " سفارش ذبح شماره ");
    d.record.deleteRefusal = paidRefusal("BB_Pardakht", "Code_BB");
    return d;
}

List_Def sheepPayments()
{
    List_Def d;
    d.kind = 81;
    d.conn = sisterDb;
    // Only payments with BGN 1 are listed. The donor is found through the payment's order, and the
    // order and cashier joins are INNER.
    d.sql = QStringLiteral(
        "SELECT BBP.Code_BBP, BBP.Matn AS \"شرح\", Name_SN || ' ' || Fame_SN AS \"صندوقدار\", BBP.Price AS \"مبلغ\", "
        DONOR_NAME("BB") " AS \"نام خير\", " DONOR_CODE("BB") " AS \"كد خير\", BBP.Date_BBP AS \"تاريخ پرداخت\", "
        "BBP.Code_BB AS \"كد خدمات\", BBP.Code_BBP AS \"شماره پرداخت\", '' AS \"رديف\" FROM BB_Pardakht BBP "
        "INNER JOIN BB_Sefaresh BB ON BBP.Code_BB = BB.Code_BB INNER JOIN B_Dorvik ON BBP.Code_SN = B_Dorvik.Code_SN"
        DONOR_JOIN("BB") "WHERE BBP.BGN = 1 {filter} ORDER BY BBP.Code_BBP");
    paymentLayout(d, 4);
    d.search = {number("BBP.Code_BBP", "شماره پرداخت"),
                number("BBP.Code_BB", "كد خدمات"),
                text("BBP.Date_BBP", "تاريخ پرداخت"),
                text(DONOR_CODE("BB") "::text", "كد خير"),
                text(DONOR_NAME("BB"), "نام خير"),
                number("BBP.Price", "مبلغ"),
                text("Name_SN || ' ' || Fame_SN", "صندوقدار"),
                text("BBP.Matn", "شرح")};
    // nothing prints a payment
    d.buttons = {hide("cmdBGN"), hide("cmdPrint"), show("cmdSMS")};
    d.smsKind = 18; // a sheep order's payment: the payment is the record, the order's donor the person
    d.sms.mobileSql = QString::fromUtf8(Sheep_Mobile);
    // Column 7 is BBP.Code_BB, the payment's order, which Sheep_Mobile binds to find the donor's
    // mobile.
    d.sms.lookupColumn = 7;
    d.sms.price = true;
    d.handedOver = oneOrder(Sel_Code_BB, "BBP.Code_BB");
    d.record = deleting("Delete from BB_Pardakht Where Code_BBP = ?", " پرداخت شماره ");
    return d;
}

List_Def slaughters()
{
    List_Def d;
    d.kind = 82;
    sheepCommon(d);
    // Only orders whose slaughter date is set are listed, since a NULL date fails the comparison.
    // The butcher join is INNER, so a slaughter without a butcher is not listed.
    d.sql = QStringLiteral(
        "SELECT BB.Code_BB, CASE WHEN BB.Tahvil_Date IS NULL THEN 0 ELSE 1 END AS \"تحويلي\", BB.Zebh_Vazn AS \"وزن خالص\", "
        "BB.Zebh_Date AS \"تاريخ ذبح\", BB.Zebh_Pelak AS \"پلاك ذبح\", Name_BB_Ghasab AS \"قصاب\", BB.Zebh_Matn AS \"توضيحات\", "
        "BB.Date_BB AS \"تاريخ سفارش\", " DONOR_NAME("BB") " AS \"نام خير\", " DONOR_CODE("BB") " AS \"كد خير\", "
        "BB.Code_BB AS \"شماره رسيد\", 1 AS \"رديف\" FROM BB_Sefaresh BB "
        "INNER JOIN BB_Ghasab ON BB.ID_BB_Ghasab = BB_Ghasab.ID_BB_Ghasab" DONOR_JOIN("BB")
        "WHERE BB.Zebh_Date > '' {filter} ORDER BY BB.Code_BB");
    d.caption = QStringLiteral("ثبت ذبح گوسفند");
    d.fill = {true, -1, -1, 3, true};
    d.columns = {key,         digits(0.05), digits(0.05), digits(0.1), digits(0.05), width(0.15),
                 width(0.18), digits(0.1),  width(0.15),  width(0.06), width(0.04),  width(0.04)};
    d.search = {number("BB.Code_BB", "شماره حواله"),  number(DONOR_CODE("BB"), "كد خير"),
                text(DONOR_NAME("BB"), "نام خير"),    text("BB.Date_BB", "تاريخ سفارش"),
                text("BB.Matn_BB", "توضيحات"),        text("Name_BB_Ghasab", "قصاب"),
                number("BB.Zebh_Pelak", "پلاك ذبح"),  text("BB.Zebh_Date", "تاريخ ذبح"),
                number("BB.Zebh_Vazn", "وزن خالص"),
                text("CASE WHEN BB.Tahvil_Date IS NULL THEN '0' ELSE '1' END", "تحويلي")};
    d.buttons = {hide("cmdBGN"), show("cmdPrint"), show("cmdSMS")};
    // the slaughter is undone, the order stays; unless it was undone elsewhere meanwhile
    d.record = deleting("Update BB_Sefaresh Set Zebh_Pelak = null, Zebh_Date = null, ID_BB_Ghasab = null, "
                        "Zebh_Vazn = null, Zebh_Matn = null Where Code_BB = ? AND Zebh_Date > ''",
                        "");
    // The item text is empty, so the confirmation uses this question instead.
    d.record.deleteQuestion = QStringLiteral("مايل به حذف فرم ذبح شماره ");
    return d;
}

List_Def deliveries()
{
    List_Def d;
    d.kind = 83;
    sheepCommon(d);
    // Only orders with a delivery date are listed. The only joins are the donor's LEFT ones, so
    // every delivered order appears.
    d.sql = QStringLiteral(
        "SELECT BB.Code_BB, BB.Tahvil_Vazn AS \"وزن تحويلي\", BB.Tahvil_Date AS \"تاريخ تحويل\", "
        "BB.Tahvil_Name AS \"تحويل گيرنده\", BB.Tahvil_Matn AS \"توضيحات\", BB.Date_BB AS \"تاريخ سفارش\", "
        DONOR_NAME("BB") " AS \"نام خير\", " DONOR_CODE("BB") " AS \"كد خير\", BB.Code_BB AS \"شماره رسيد\", "
        "1 AS \"رديف\" FROM BB_Sefaresh BB" DONOR_JOIN("BB") "WHERE BB.Tahvil_Date > '' {filter} ORDER BY BB.Code_BB");
    d.caption = QStringLiteral("ثبت ذبح گوسفند");
    d.fill = {true, -1, -1, 3, true};
    d.columns = {key, digits(0.05), digits(0.1), width(0.25), width(0.18), digits(0.1), width(0.15), width(0.06), width(0.04), width(0.04)};
    d.search = {number("BB.Code_BB", "شماره حواله"), number(DONOR_CODE("BB"), "كد خير"),
                text(DONOR_NAME("BB"), "نام خير"),   text("BB.Date_BB", "تاريخ سفارش"),
                text("BB.Matn_BB", "توضيحات"),       text("BB.Tahvil_Name", "تحويل گيرنده"),
                text("BB.Tahvil_Date", "تاريخ تحويل"), number("BB.Tahvil_Vazn", "وزن تحويلي")};
    d.buttons = {hide("cmdBGN"), show("cmdPrint"), show("cmdSMS")};
    // This clears the delivery fields and the four T_IS_ fields, leaving the order and its
    // slaughter. Because of the Tahvil_Date condition, the update touches no row when the delivery
    // was already cleared.
    d.record = deleting("Update BB_Sefaresh Set Tahvil_Name = null, Tahvil_Date = null, Tahvil_Vazn = null, "
                        "Tahvil_Matn = null, T_IS_Jigar = null, T_IS_Kale = null, T_IS_Ran = null, T_IS_Shaghe = null "
                        "Where Code_BB = ? AND Tahvil_Date > ''",
                        "");
    d.record.deleteQuestion = QStringLiteral("مايل به حذف فرم تحويل شماره ");
    return d;
}

} // namespace

// The nine definitions are built once, on the first call, into a function-local static. Every
// later call returns the same vector, so the lambdas that refer to the Sel_Code_* globals live as
// long as the program.
const QVector<List_Def> &List_Defs_Orders()
{
    static const QVector<List_Def> defs = {serviceInvoices(), serviceOrders(), servicePayments(), ceremonyOrders(),
                                           ceremonyPayments(), sheepOrders(),  sheepPayments(),   slaughters(),
                                           deliveries()};
    return defs;
}
