// The lists of the donors edition: donors (40), participating donors (42),
// cashiers (24) and collectors (44). Each entry is read by the list window;
// see list_def.h for the marks of the query texts. The archive dialog of
// these kinds archives the record (state 2); reactivation makes it current.
#include "catalogue/sister_def_parts.h"
#include "catalogue/sister_lists.h"
#include "core/database.h"
#include "core/paymentid.h"

namespace {

// d.conn gets this function itself, not its result, and the function returns the address of the
// shared Con_H.
DbConn *sisterDb() { return &Con_H; }

// The default column definition, used for the first, key column of each query.
const List_Col_Def key{};
List_Col_Def width(double w) { return {w, {}, 0, false, -1}; }
// a column in the font the fill gave the last column
List_Col_Def digits(double w) { return {w, {}, 0, false, List_Last_Col}; }

List_Search_Def text(const char *fild, const char *caption) { return {QString::fromUtf8(fild), QString::fromUtf8(caption), false}; }
List_Search_Def number(const char *fild, const char *caption) { return {QString::fromUtf8(fild), QString::fromUtf8(caption), true}; }
// Keeps the address of caption, not a copy, and leaves the text caption empty. The QString that is
// passed must outlive the returned definition, as the globals passed in this file do.
List_Search_Def custom(const char *fild, const QString &caption) { return {QString::fromUtf8(fild), {}, false, &caption, true}; }

// The record actions of a register whose rows have the state column BGN:
// delete by the key, archive (state 2) and reactivate; `named` is the
// grid column whose text the delete confirmation names, `name` the SQL of
// the name the archive dialog shows.
List_Record_Def stateRecord(const char *table, const char *keyColumn, int named, const char *name)
{
    const QString t = QString::fromUtf8(table), k = QString::fromUtf8(keyColumn);
    List_Record_Def r;
    r.deleteSql = QStringLiteral("Delete from %1 Where %2 = ?").arg(t, k);
    r.deleteItemColumn = named;
    r.archiveText = QStringLiteral("Select %1 from %2 Where %3 = ?").arg(QString::fromUtf8(name), t, k);
    r.archiveSql = QStringLiteral("Update %1 Set BGN = 2 Where %2 = ?").arg(t, k);
    r.activateSql = QStringLiteral("Update %1 Set BGN = 1 Where %2 = ?").arg(t, k);
    return r;
}

List_Def donors()
{
    List_Def d;
    d.kind = 40;
    d.conn = sisterDb;
    // The INNER JOIN on K_Jop leaves out a donor without a job row. K_X1 is joined only for the
    // custom search on Name_K_X1.
    d.sql = QStringLiteral(
        "SELECT K.Code_K, K.Matn AS \"توضيحات\", K.Mobile AS \"همراه\", K.Fax AS \"فاكس\", K.Tel AS \"تلفن\", "
        "K_Jop.Name_K_Jop AS \"شغل خير\", K.Date_S AS \"تاريخ شروع\", K.Name_K || ' ' || K.Fame_K AS \"نام خير\", "
        "K.Code_K AS \"كد خير\", 0 AS \"رديف\" "
        "FROM K_Nemar K INNER JOIN K_Jop ON K.ID_K_Jop = K_Jop.ID_K_Jop "
        "LEFT JOIN K_X1 ON K.ID_K_X1 = K_X1.ID_K_X1 "
        "WHERE BGN {state}{filter} ORDER BY K.Code_K{limit}");
    d.limited = true;
    d.archiveToggle = true;
    d.fill = {true, -1, -1, 2, true};
    // Ten entries: the key, then one entry for each shown column in query order.
    d.columns = {key,          width(0.239), digits(0.1),  digits(0.09), digits(0.09),
                 width(0.105), digits(0.1),  width(0.15), width(0.06), width(0.04)};
    d.search = {number("K.Code_K", "كد خير"),
                text("K.Name_K || ' ' || K.Fame_K", "نام خير"),
                text("K.Date_S", "تاريخ شروع"),
                text("K_Jop.Name_K_Jop", "شغل خير"),
                text("K.Tel", "تلفن"),
                text("K.Fax", "فاكس"),
                text("K.Mobile", "همراه"),
                text("K.Matn", "توضيحات"),
                custom("K_SM1", KXM1),
                custom("Name_K_X1", KX1),
                text("ID_G_Groh", "كد گروه"),
                {Payment_Id_Search(Mdl_PaymentId_10(true, QString()), QStringLiteral("Mobile"), QStringLiteral("Tel")),
                 QStringLiteral("كد شناسه بانك ملي"), true}};
    d.buttons = {{QStringLiteral("cmdSMS"), true, {}}};
    // Column 7 is the name: 0 key, 1 Matn, 2 Mobile, 3 Fax, 4 Tel, 5 job, 6 Date_S, 7 name.
    d.record = stateRecord("K_Nemar", "Code_K", 7, "Name_K || ' ' || Fame_K");
    // Each entry names a table, the column in it that holds Code_K, and a caption for the refusal.
    // The donor's code is checked against all seven tables.
    d.record.deleteRefusal = Sister_Parts::usedBy({{"B_Naghd", "Code_K", "كمك نقدي"},
                                                   {"K_Check", "Code_K", "چك دريافتي"},
                                                   {"A_Faktor", "Code_K", "كمك غيرنقدي"},
                                                   {"K_Bedehi", "Code_K", "تعهد"},
                                                   {"KH_Khadamat", "Code_K", "فاكتور خدمات"},
                                                   {"KT_Khadamat", "Code_K", "سفارش خدمات"},
                                                   {"BB_Sefaresh", "Code_K", "سفارش ذبح"}});
    d.smsKind = 10; // the SMS server's kind of a donor
    // Column 2 of the query is K.Mobile.
    d.sms.mobileColumn = 2;
    return d;
}

List_Def participatingDonors()
{
    List_Def d;
    d.kind = 42;
    d.conn = sisterDb;
    // two columns are captioned رديف: the place on the route, and the row number
    d.sql = QStringLiteral(
        "SELECT K.Code_KM, Get_Add(ID_AKx, P_ADD) AS \"آدرس\", Name_K_M AS \"مسير\", Radif AS \"رديف\", "
        "ltrim(K.Modat::text) || ' ماهه' AS \"شيوه پرداخت\", K.Price AS \"مبلغ\", K.Mobile AS \"همراه\", "
        "K.Tel AS \"تلفن\", K.Name_KM || ' ' || K.Fame_KM AS \"نام خير\", K.Code_KM AS \"كد خير\", 0 AS \"رديف\" "
        "FROM K_Nemar_M K INNER JOIN K_Jop ON K.ID_K_Jop = K_Jop.ID_K_Jop "
        "INNER JOIN K_SetN ON K.ID_K_SetN = K_SetN.ID_K_SetN "
        "INNER JOIN K_Mantaghe ON K.ID_K_M = K_Mantaghe.ID_K_M "
        "LEFT OUTER JOIN KM_X1 ON K.ID_KM_X1 = KM_X1.ID_KM_X1 "
        "WHERE BGN {state}{filter} ORDER BY K.Code_KM{limit}");
    d.limited = true;
    d.archiveToggle = true;
    d.windowWidth = 15000;
    d.fill = {true, 5, -1, 2, true};
    List_Col_Def address = width(0.25);
    // Only the address column overrides the size, to 9. Every other column keeps the 0 that width
    // gives.
    address.size = 9;
    d.columns = {key,          address,      width(0.1),  digits(0.05), digits(0.05), width(0.07),
                 digits(0.1), digits(0.07), width(0.18), width(0.06),  width(0.04)};
    d.search = {number("K.Code_KM", "كد خير"),
                text("K.Name_KM || ' ' || K.Fame_KM", "نام خير"),
                text("K.Tel", "تلفن"),
                text("K.Mobile", "همراه"),
                number("K.Price", "مبلغ تعهد"),
                number("K.Modat", "شيوه پرداخت"),
                number("K.Radif", "رديف"),
                text("Name_K_M", "مسير"),
                text("Get_Add(ID_AKx, P_ADD)", "آدرس"),
                text("Name_K_Jop", "شغل خير"),
                text("Name_K_SetN", "حساب"),
                custom("KM_SM1", KMXM1),
                custom("Name_KM_X1", KMX1),
                text("ID_G_Groh", "كد گروه"),
                {Payment_Id_Search(Mdl_PaymentId_11(true, QString()), QStringLiteral("Mobile"), QStringLiteral("Tel")),
                 QStringLiteral("كد شناسه بانك ملي"), true}};
    d.buttons = {{QStringLiteral("cmdSMS"), true, {}}};
    // Column 8 is the name: 0 key, 1 address, 2 route, 3 Radif, 4 Modat, 5 Price, 6 Mobile, 7 Tel,
    // 8 name.
    d.record = stateRecord("K_Nemar_M", "Code_KM", 8, "Name_KM || ' ' || Fame_KM");
    // The same seven tables as for donors, matched on Code_KM instead of Code_K.
    d.record.deleteRefusal = Sister_Parts::usedBy({{"B_Naghd", "Code_KM", "كمك نقدي"},
                                                   {"K_Check", "Code_KM", "چك دريافتي"},
                                                   {"A_Faktor", "Code_KM", "كمك غيرنقدي"},
                                                   {"K_Bedehi", "Code_KM", "تعهد"},
                                                   {"KH_Khadamat", "Code_KM", "فاكتور خدمات"},
                                                   {"KT_Khadamat", "Code_KM", "سفارش خدمات"},
                                                   {"BB_Sefaresh", "Code_KM", "سفارش ذبح"}});
    d.smsKind = 11; // of a participating donor
    // Column 6 of the query is K.Mobile.
    d.sms.mobileColumn = 6;
    return d;
}

List_Def cashiers()
{
    List_Def d;
    d.kind = 24;
    d.conn = sisterDb;
    // every matching cashier: the page size does not apply
    d.sql = QStringLiteral(
        "SELECT Code_SN, Code_SFH AS \"سرفصل حسابداري\", Code_H AS \"كد حسابداري\", "
        "Name_SN || ' ' || Fame_SN AS \"نام و نام خانوادگي\", Code_SN AS \"كد صندوقدار\", 1 AS \"رديف\" "
        "FROM B_Dorvik WHERE BGN {state}{filter} ORDER BY Code_SN");
    d.archiveToggle = true;
    d.windowWidth = 10000;
    d.fill = {true, -1, -1, 2, true};
    d.columns = {key, digits(0.12), digits(0.12), width(0.45), width(0.15), width(0.1)};
    d.search = {number("Code_SN", "كد صندوقدار"), text("Name_SN || ' ' || Fame_SN", "نام صندوقدار"),
                number("Code_H", "كد حسابداري"), number("Code_SFH", "سرفصل حسابداري")};
    // Column 3 is the name: 0 key, 1 Code_SFH, 2 Code_H, 3 name.
    d.record = stateRecord("B_Dorvik", "Code_SN", 3, "Name_SN || ' ' || Fame_SN");
    // A cashier is refused deletion while any of these six tables still holds its Code_SN.
    d.record.deleteRefusal = Sister_Parts::usedBy({{"K_D_Ghabz", "Code_SN", "دسته قبض"},
                                                   {"B_Naghd", "Code_SN", "كمك نقدي"},
                                                   {"B_Tasvie", "Code_SN", "دريافت وجه از تحصيلدار"},
                                                   {"KTH_Pardakht", "Code_SN", "پرداخت سفارش خدمات"},
                                                   {"KT_Pardakht", "Code_SN", "پرداخت سفارش تاج گل"},
                                                   {"BB_Pardakht", "Code_SN", "پرداخت سفارش ذبح"}});
    return d;
}

List_Def collectors()
{
    List_Def d;
    d.kind = 44;
    d.conn = sisterDb;
    d.sql = QStringLiteral(
        "SELECT Code_KT, Mobile AS \"همراه\", Tel AS \"تلفن\", Name_KT AS \"نام تحصيلدار\", "
        "Code_KT AS \"كد تحصيلدار\", 1 AS \"رديف\" FROM K_Tahsildar WHERE BGN {state}{filter} ORDER BY Code_KT");
    d.archiveToggle = true;
    d.windowWidth = 10000;
    d.fill = {true, -1, -1, 2, true};
    d.columns = {key, digits(0.2), digits(0.15), digits(0.4), width(0.1), width(0.11)};
    d.search = {number("Code_KT", "كد تحصيلدار"), text("Name_KT", "نام تحصيلدار"), text("Tel", "تلفن"),
                text("Mobile", "همراه")};
    // no message kind belongs to a collector: no SMS button
    d.buttons = {{QStringLiteral("cmdSMS"), false, {}}};
    // Column 3 is Name_KT: 0 key, 1 Mobile, 2 Tel, 3 Name_KT.
    d.record = stateRecord("K_Tahsildar", "Code_KT", 3, "Name_KT");
    // Checks both the receipts handed to the collector and the cash the collector handed in.
    d.record.deleteRefusal = Sister_Parts::usedBy({{"K_Ghabz", "Code_KT", "قبض تحويلي"},
                                                   {"B_Tasvie", "Code_KT", "دريافت وجه از تحصيلدار"}});
    return d;
}

} // namespace

const QVector<List_Def> &List_Defs_Donors()
{
    // Built once, on the first call, and kept for the program's life, in the order written here.
    static const QVector<List_Def> defs = {donors(), participatingDonors(), cashiers(), collectors()};
    return defs;
}
