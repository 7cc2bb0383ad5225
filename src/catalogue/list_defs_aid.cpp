// The aid-recipients edition's lists: files (10) and the members of one
// file (11), researchers (12), research records (20), credits (26),
// services (27), cheques paid (28), cash aid (23), goods remittances (21;
// the archived ones read-only, 33), goods baskets (22), requests (29) and
// distributions (32). Each entry is read by the list window; see
// list_def.h for the marks of the query texts.
//
// Enter on a file copies its members into this run's working copy
// (Ins_Afrad, by the run's number ID_Sys_Tmp) and opens the members' list
// over that copy; the members' list makes, once per window, a session's
// working tables of the file's diabetes records and attachments.
#include "catalogue/sister_def_parts.h"
#include "catalogue/sister_lists.h"
#include "core/database.h"
#include "core/globals.h"
#include "lists/frm_z_sh.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>

namespace {

using namespace Sister_Parts;

// Every list in this file reads through Con_H; this plain function returns its address for each
// definition's conn.
DbConn *aidDb() { return &Con_H; }

// Pasted as a literal into query texts and search expressions, so it joins the neighbouring
// strings at compile time; under PostgreSQL's ||, a null Name_AM or Fame_AM makes the whole name
// null.
#define HEAD_NAME "Name_AM || ' ' || Fame_AM"

// The research records of the row's file, in a list of their own.
List_Extra_Def research(int fileColumn, List_Extra_Def::Requery requery)
{
    // The research button shared by the files and requests lists. keyColumn picks the column of
    // the selected row that supplies the file code, and listFilter is the condition on
    // M_Tahghigh.Code_M handed to list 20, the research records defined below.
    List_Extra_Def x;
    x.button = QStringLiteral("cmdTahghigh");
    x.keyColumn = fileColumn;
    x.list = 20;
    x.listFilter = QStringLiteral(" AND M_Tahghigh.Code_M = ");
    x.requery = requery;
    return x;
}

// The message to the file's mobile (kind 13), the file's code in `column`.
List_Sms_Def fileMobile(int column) { return mobileBy("Select Mobile From M_Halvo Where Code_M = ?", column); }

List_Def files()
{
    List_Def d;
    d.kind = 10;
    d.conn = aidDb;
    // The four lookup tables are inner joined, so a file lacking any of them is not listed. M_X1
    // and M_X2 are left joined and used only in searches. The {state}, {filter} and {limit} marks
    // stand where the list window's texts go.
    d.sql = QStringLiteral(
        "SELECT M.Code_M, M.Matn AS \"توضيحات\", Get_Add(M.ID_AKx, M.P_ADD) AS \"آدرس\", "
        "Num_Afrad(M.Code_M, 1) AS \"عائله\", P.Name_M_Parvandeh AS \"پرونده\", K.Name_M_Khadamat AS \"خدمات\", "
        "E.Name_M_Elat AS \"علت\", N.Name_M_Sahm AS \"سهم\", Name_Halvo(M.Code_M) AS \"نام سرپرست\", "
        "M.Code_M AS \"كد پرونده\", 1 AS \"رديف\" "
        "FROM M_Halvo M INNER JOIN M_Khadamat K ON M.ID_M_Khadamat = K.ID_M_Khadamat "
        "INNER JOIN M_Sahm N ON M.ID_M_Sahm = N.ID_M_Sahm "
        "INNER JOIN M_Parvandeh P ON M.ID_M_Parvandeh = P.ID_M_Parvandeh "
        "INNER JOIN M_Elat E ON M.ID_M_Elat = E.ID_M_Elat "
        "LEFT JOIN M_X1 ON M.ID_M_X1 = M_X1.ID_M_X1 LEFT JOIN M_X2 ON M.ID_M_X2 = M_X2.ID_M_X2 "
        "WHERE M.BGN {state}{filter} ORDER BY M.Code_M{limit}");
    // limited goes with the {limit} mark: every list here whose query ends in {limit} sets it, and
    // the others leave it unset.
    d.limited = true;
    d.archiveToggle = true;
    d.fill = {true, -1, -1, 2, true};
    // Eleven entries, one per selected column in select order with the key first; the description
    // column gets width 0 and the head's name the heavy style.
    d.columns = {key,        width(0),   width(0.338), digits(0.04), width(0.09), width(0.09),
                 width(0.1), width(0.05), heavy(0.17), digits(0.06), width(0.04)};
    // the custom fields' tables are joined, so each searches once its caption is set
    d.search = {number("M.Code_M", "كد پرونده"),
                text("Name_Halvo(M.Code_M)", "نام سرپرست"),
                text("N.Name_M_Sahm", "سهم"),
                text("E.Name_M_Elat", "علت تحت پوشش"),
                text("K.Name_M_Khadamat", "نوع خدمات"),
                text("P.Name_M_Parvandeh", "نوع پرونده"),
                text("Num_Afrad(M.Code_M, 1)", "تعداد عائله"),
                text("Get_Add(M.ID_AKx, M.P_ADD)", "آدرس"),
                text("M.Matn", "توضيحات"),
                customIfNamed("M_X1.Name_M_X1", MX1),
                customIfNamed("M_X2.Name_M_X2", MX2),
                customIfNamed("M.M_XM1", MXM1)};
    // cmdTahghigh is shown with its caption here; its action comes from extraButtons below.
    d.buttons = {show("cmdSMS"), show("cmdPrint"), {QStringLiteral("cmdTahghigh"), true, QStringLiteral("تحقيقات")}};
    // COALESCE keeps the file's label when Name_Halvo gives null, since || with a null would blank
    // the whole text.
    d.record = stateRegister("M_Halvo", "Code_M", "پرونده شماره ",
                         "'پرونده ' || Code_M || ' ' || COALESCE(Name_Halvo(Code_M), '')", "BGM = 1, BGN = 1");
    d.smsKind = 13; // the SMS server's kind of an aid-recipient file
    // Column 0 is the file code, which the message lookup binds to M_Halvo's Mobile.
    d.sms = fileMobile(0);
    // the file card: the file with its members, the member count as Matn
    d.print = printing({QStringLiteral("M_Kardex")}, "كارتكس مشخصات مددجويان", "{V_tmp_Halvo.Code_M} =",
                       "Select 1 From M_Halvo Where Code_M = ?");
    d.print.matnSql = QStringLiteral("Select Count(*) From M_Afrad Where Code_M = ?");
    d.print.view = QStringLiteral("V_tmp_Halvo");
    // Left joins keep a file on its card when it has no members or a lookup row is missing. Only
    // members with Code_AM above 0 join, and DISTINCT drops any repeated rows the joins produce.
    d.print.viewSql = QStringLiteral(
        "SELECT DISTINCT M.Code_M, M.Matn, M.Mobile, Get_Add(M.ID_AKx, M.P_ADD) AS Address, "
        "Name_Halvo(M.Code_M) AS Name_Halvo, P.Name_M_Parvandeh, K.Name_M_Khadamat, E.Name_M_Elat, N.Name_M_Sahm, "
        "A.Code_AM, A.Name_AM, A.Fame_AM, A.Date_T, A.Name_M_Nesbat, A.ID_M_Nesbat, A.Name_Jens, A.Name_M_Tahsilat, "
        "A.Name_M_Jesm, A.Name_M_Vaziat "
        "FROM M_Halvo M LEFT JOIN M_Khadamat K ON M.ID_M_Khadamat = K.ID_M_Khadamat "
        "LEFT JOIN M_Sahm N ON M.ID_M_Sahm = N.ID_M_Sahm LEFT JOIN M_Parvandeh P ON M.ID_M_Parvandeh = P.ID_M_Parvandeh "
        "LEFT JOIN M_Elat E ON M.ID_M_Elat = E.ID_M_Elat LEFT JOIN V_M_Afrad A ON A.Code_M = M.Code_M AND A.Code_AM > 0 "
        "WHERE M.Code_M = {key}");
    // Column 0 is the file's own code, so the research list is opened for that file; the requests
    // list passes Requery::Always instead of Never.
    d.extraButtons = {research(0, List_Extra_Def::Requery::Never)};
    return d;
}

// The members' working tables of the window's file: made once per window,
// named by the station and a random number, filled from the file's rows.
void memberWorkingTables(frm_Z_SH *w, bool)
{
    // Nothing is made while Combox0 already holds items; this check keeps the tables to one set
    // per window.
    if (w->Combox0->count() > 0)
        return;
    // bounded(10000001) gives 0 to 10000000, so ID_Sys 3 with a draw of 42 names the tables
    // tmp_Diabet_3_42 and tmp_Peyvast_3_42.
    const QString suffix = QStringLiteral("_%1_%2").arg(ID_Sys).arg(QRandomGenerator::global()->bounded(10000001));
    Tmp_Diabet_Table = QStringLiteral("tmp_Diabet") + suffix;
    Tmp_Peyvast_Table = QStringLiteral("tmp_Peyvast") + suffix;
    // Both copies are filtered by the Sel_Code_M read at this moment.
    const QVariantList file{QVariant::fromValue(qlonglong(Sel_Code_M))};
    const QString diabetes = QStringLiteral(
        "Code_M, Code_AM, Sale_Et, ID_M_Bime, Sale_Ozv, Mobtala, Avarez, Daro, Bimary, Olaviat, Control, Price, Code_D, Matn, BGN");
    const QString attachments = QStringLiteral("Code_M, Code_AM, Noe_P, Dir_P, Matn");
    // each statement reports its own failure; the next one runs regardless
    MDL_Command_Recordset(Con_H, QStringLiteral(
        "CREATE TEMPORARY TABLE %1 (ID_DAM integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, Code_M bigint, "
        "Code_AM bigint NOT NULL, Sale_Et smallint NOT NULL, ID_M_Bime smallint NOT NULL, Sale_Ozv smallint NOT NULL, "
        "Mobtala varchar(15) NOT NULL, Avarez varchar(10) NOT NULL, Daro varchar(10) NOT NULL, Bimary varchar(20) NOT NULL, "
        "Olaviat smallint NOT NULL, Control smallint NOT NULL, Price integer NOT NULL, Code_D integer NOT NULL, "
        "Matn varchar(250) NOT NULL, BGN smallint NOT NULL)").arg(Tmp_Diabet_Table), true);
    // The same column list serves INSERT and SELECT, so values land by name. ID_DAM is left out,
    // so its identity numbers the copied rows afresh. If the CREATE failed, this statement fails
    // too and reports on its own.
    MDL_Command_Recordset(Con_H, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM M_Dyabet WHERE Code_M = ?")
                                     .arg(Tmp_Diabet_Table, diabetes), true, file);
    // Temporary tables exist only in the Con_H session and are dropped when it ends.
    MDL_Command_Recordset(Con_H, QStringLiteral(
        "CREATE TEMPORARY TABLE %1 (ID_PAM integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, Code_M bigint, "
        "Code_AM bigint NOT NULL, Noe_P smallint NOT NULL, Dir_P varchar(150) NOT NULL, Matn varchar(250) NOT NULL)")
                                     .arg(Tmp_Peyvast_Table), true);
    // ID_PAM is likewise left out and renumbered by its identity.
    MDL_Command_Recordset(Con_H, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM M_Peyvast WHERE Code_M = ?")
                                     .arg(Tmp_Peyvast_Table, attachments), true, file);
}

// The members: this run's copy of one file's, or every file's while picking.
QString membersQuery(const char *from, const char *run)
{
    // %1 is the view and %2 an extra condition placed before {filter}. Example: members() reads
    // FROM V_M_tmp_Afrad WHERE Code_AM > 0 AND ID_SYS = ?{filter}, and its pick query reads the
    // same from V_M_Afrad with no run condition.
    return QStringLiteral(
               "SELECT Code_AM, Matn AS \"توضيحات\", Name_M_Vaziat AS \"وضعيت\", Name_M_Tahsilat AS \"تحصيلات\", "
               "Name_M_Jesm AS \"سلامت\", Name_M_Sahm AS \"سهم\", Name_Jens AS \"جنسيت\", Name_M_Nesbat AS \"نسبت\", "
               "Date_T AS \"تاريخ تولد\", " HEAD_NAME " AS \"نام و نام خانوادگي\", Code_M AS \"پرونده\", 1 AS \"رديف\" "
               "FROM %1 WHERE Code_AM > 0%2{filter} ORDER BY Code_AM, ID_M_Nesbat{limit}")
        .arg(QString::fromUtf8(from), QString::fromUtf8(run));
}

List_Def members()
{
    List_Def d;
    d.kind = 11;
    d.conn = aidDb;
    // The run's copy is read through V_M_tmp_Afrad and narrowed to this run by ID_SYS.
    d.sql = membersQuery("V_M_tmp_Afrad", " AND ID_SYS = ?");
    d.pickSql = membersQuery("V_M_Afrad", "");
    // The window's query carries one placeholder, for ID_Sys_Tmp; the pick query has none, so
    // nothing is bound while picking.
    d.queryBinds = [](bool pick) { return pick ? QVariantList() : QVariantList{QVariant::fromValue(qlonglong(ID_Sys_Tmp))}; };
    d.limited = true;
    d.windowWidth = 13000;
    d.windowHeight = 7500;
    d.fill = {true, -1, -1, 2, true};
    d.columns = {key,         width(0.19), width(0.08), width(0.08),  width(0.08), width(0.08),
                 width(0.05), width(0.08), digits(0.09), width(0.15), width(0.05), width(0.04)};
    // Every search runs on the view's own columns, so none needs a table prefix.
    d.search = {number("Code_M", "كد پرونده"),
                text(HEAD_NAME, "نام و نام خانوادگي"),
                text("Date_T", "تاريخ تولد"),
                text("Name_M_Nesbat", "نسبت"),
                text("Name_Jens", "جنسيت"),
                text("Name_M_Sahm", "سهم"),
                text("Name_M_Jesm", "سلامت"),
                text("Name_M_Tahsilat", "تحصيلات"),
                text("Name_M_Vaziat", "وضعيت"),
                text("Matn", "توضيحات"),
                customIfNamed("M_XM2", MXM2),
                customIfNamed("Name_M_X2", MAX2)};
    d.buttons = {show("cmdDiabet"), show("cmdPeyvast")};
    // a member leaves this run's copy only, never the file
    d.record.deleteSql = QStringLiteral("Delete from Tmp_Afrad Where Code_AM = ? AND ID_SYS = ?");
    d.record.deleteBinds = [] { return QVariantList{QVariant::fromValue(qlonglong(ID_Sys_Tmp))}; };
    // Column 9 is the full name built from HEAD_NAME (0 is Code_AM, 8 Date_T), so the delete names
    // the member by it.
    d.record.deleteItemColumn = 9;
    d.record.pickKeeps = true;
    // memberWorkingTables runs with the window to make the working tables.
    d.extra = memberWorkingTables;
    return d;
}

List_Def researchers()
{
    List_Def d;
    d.kind = 12;
    d.conn = aidDb;
    d.sql = QStringLiteral(
        "SELECT Code_MH, Mobile AS \"تلفن همراه\", Tel AS \"تلفن\", Name_MH AS \"نام محقق\", Code_MH AS \"كد محقق\", "
        "1 AS \"رديف\" FROM M_Mohaghegh WHERE BGN {state}{filter} ORDER BY Code_MH");
    d.archiveToggle = true;
    d.windowWidth = 10000;
    d.windowHeight = 7500;
    d.fill = {true, -1, -1, 2, true};
    d.columns = {key, digits(0.2), digits(0.15), heavy(0.4), width(0.1), width(0.11)};
    // The code is searched as a number; Tel and Mobile are searched as text.
    d.search = {number("Code_MH", "كد محقق"), text("Name_MH", "نام محقق"), text("Tel", "تلفن"), text("Mobile", "همراه")};
    // no message kind belongs to a researcher: no SMS button
    d.buttons = {hide("cmdSMS")};
    d.record = stateRegister("M_Mohaghegh", "Code_MH", "محقق كد ", "Name_MH", "BGN = 1");
    // Each triple gives a table, its column holding the researcher's code, and a caption; a
    // researcher still referenced in any of the five tables is refused deletion.
    d.record.deleteRefusal = usedBy({{"M_Tahghigh", "Code_MH", "تحقيقات پرونده"},
                                     {"M_Etebar", "Code_MH", "اعتبار تخصيصي"},
                                     {"M_Darkhast", "Code_MH", "درخواست"},
                                     {"MP_Paziresh", "Code_MH", "پذيرش"},
                                     {"MP_Tahghigh", "Code_MH", "تحقيقات اوليه"}});
    // The item expression given to stateRegister is cleared, so the researcher is named from
    // column 3, Name_MH, of the selected row.
    d.record.deleteItem.clear();
    d.record.deleteItemColumn = 3;
    return d;
}

List_Def researchRecords()
{
    List_Def d;
    d.kind = 20;
    d.conn = aidDb;
    // Inner joins to M_Mohaghegh, M_Afrad and M_MG list only records whose researcher, member and
    // type all exist. The last column is empty text here, where most lists select 1.
    d.sql = QStringLiteral(
        "SELECT Code_MG, Tahghigh AS \"توضيحات\", " HEAD_NAME " AS \"نام مددجو\", M_Tahghigh.Code_M AS \"پرونده مددجو\", "
        "Date_MG AS \"تاريخ\", Name_M_MG AS \"نوع\", Name_MH AS \"محقق\", Code_MG AS \"شماره\", '' AS \"رديف\" "
        "FROM M_Tahghigh INNER JOIN M_Mohaghegh ON M_Tahghigh.Code_MH = M_Mohaghegh.Code_MH "
        "INNER JOIN M_Afrad ON M_Tahghigh.Code_AM = M_Afrad.Code_AM INNER JOIN M_MG ON M_Tahghigh.ID_M_MG = M_MG.ID_M_MG "
        "WHERE M_Tahghigh.BGN {state}{filter} ORDER BY Code_MG");
    d.windowWidth = 12000;
    d.fill = {true, -1, -1, 2, true};
    d.columns = {key, width(0.25), width(0.19), digits(0.06), digits(0.1), heavy(0.13), width(0.13), width(0.06), width(0.05)};
    d.search = {number("Code_MG", "شماره"),
                text("Name_MH", "نام محقق"),
                text("Name_M_MG", "نوع"),
                text("Date_MG", "تاريخ"),
                number("M_Tahghigh.Code_M", "پرونده مددجو"),
                text(HEAD_NAME, "نام مددجو"),
                text("Tahghigh", "توضيحات")};
    d.buttons = {hide("cmdBGN")};
    d.record = deleting("M_Tahghigh", "Code_MG", " تحقيقات شماره ");
    return d;
}

List_Def credits()
{
    List_Def d;
    d.kind = 26;
    d.conn = aidDb;
    d.sql = QStringLiteral(
        "SELECT Code_ET, M_Etebar.Matn AS \"توضيحات\", " HEAD_NAME " AS \"نام مددجو\", M_Etebar.Code_M AS \"پرونده مددجو\", "
        "Date_ET AS \"تاريخ\", Price AS \"مبلغ تخصيصي\", Name_MH AS \"محقق\", Code_ET AS \"شماره\", '' AS \"رديف\" "
        "FROM M_Etebar INNER JOIN M_Mohaghegh ON M_Etebar.Code_MH = M_Mohaghegh.Code_MH "
        "INNER JOIN M_Afrad ON M_Etebar.Code_AM = M_Afrad.Code_AM "
        "WHERE M_Etebar.BGN {state}{filter} ORDER BY Code_ET");
    d.windowWidth = 12000;
    // The second fill number is the amount column's index: 5 is Price here, 4 is the total in
    // services and the amount in cheques, 3 is the amount in cash aid and 2 in requests. Lists
    // with no amount put -1.
    d.fill = {true, 5, -1, 2, true};
    // The heavy style falls on the recipient's name, column 2.
    d.columns = {key, width(0.25), heavy(0.19), digits(0.06), digits(0.1), width(0.13), width(0.13), width(0.06), width(0.05)};
    d.search = {number("Code_ET", "شماره رسيد"),
                text("Name_MH", "نام محقق"),
                number("Price", "مبلغ تخصيصي"),
                text("Date_ET", "تاريخ"),
                number("M_Etebar.Code_M", "كد پرونده"),
                text(HEAD_NAME, "نام مددجو"),
                text("M_Etebar.Matn", "توضيحات")};
    d.buttons = {hide("cmdBGN")};
    d.record = deleting("M_Etebar", "Code_ET", "اعتبار شماره ");
    return d;
}

List_Def services()
{
    // Inner joins to the lines and to M_SetN drop invoices with no lines or no account. GROUP BY
    // lists Name_AM and Fame_AM because HEAD_NAME uses them.
    List_Def d;
    d.kind = 27;
    d.conn = aidDb;
    // one row per invoice with the total of its lines; every condition
    // stands after HAVING, over grouped columns or the total
    d.sql = QStringLiteral(
        "SELECT KH_Khadamat.Code_KH AS \"كد\", BABAT AS \"توضيحات\", Date_KH AS \"تاريخ\", Name_M_SetN AS \"حساب\", "
        "Sum(KH_Khadamat_DTL.Price * KH_Khadamat_DTL.NUM) AS \"مبلغ كل/ريال\", " HEAD_NAME " AS \"نام مددجو\", "
        "KH_Khadamat.Code_M AS \"كد مددجو\", KH_Khadamat.Code_KH AS \"شماره رسيد\", 1 AS \"رديف\" "
        "FROM KH_Khadamat INNER JOIN M_Afrad ON KH_Khadamat.Code_AM = M_Afrad.Code_AM "
        "INNER JOIN KH_Khadamat_DTL ON KH_Khadamat.Code_KH = KH_Khadamat_DTL.Code_KH "
        "INNER JOIN M_SetN ON KH_Khadamat.ID_M_SetN = M_SetN.ID_M_SetN "
        "GROUP BY KH_Khadamat.Code_KH, BABAT, Name_AM, Fame_AM, Date_KH, KH_Khadamat.Code_M, Name_M_SetN "
        "HAVING KH_Khadamat.Code_KH > 0 {filter} ORDER BY KH_Khadamat.Code_KH");
    // Only this list sets its own caption.
    d.caption = QStringLiteral("ثبت فاكتور خدمات");
    d.windowWidth = 14000;
    d.fill = {true, 4, -1, 3, true};
    d.columns = {key, width(0.34), {0.1, {}, 0, false, 8}, width(0.09), width(0.12), width(0.165), width(0.06),
                 width(0.06), width(0.04)};
    // Searching the total puts the aggregate itself into the HAVING condition.
    d.search = {number("KH_Khadamat.Code_KH", "شماره رسيد"),
                number("KH_Khadamat.Code_M", "كد مددجو"),
                text(HEAD_NAME, "نام مددجو"),
                number("Sum(KH_Khadamat_DTL.Price * KH_Khadamat_DTL.NUM)", "مبلغ كل"),
                text("Name_M_SetN", "حساب"),
                text("Date_KH", "تاريخ"),
                text("BABAT", "توضيحات")};
    // no printout belongs to an invoice; a message goes to the recipient's file
    d.buttons = {hide("cmdBGN"), hide("cmdActive"), hide("cmdPrint"), show("cmdSMS")};
    d.record = deleting("KH_Khadamat", "Code_KH", "خدمات شماره ");
    // Messages use kind 13, as in the files list, with the file's mobile found through column 6,
    // KH_Khadamat.Code_M.
    d.smsKind = 13;
    d.sms = fileMobile(6);
    return d;
}

List_Def chequesPaid()
{
    List_Def d;
    d.kind = 28;
    d.conn = aidDb;
    // The inner join to M_SetN lists only cheques with an account, though no M_SetN column is
    // selected.
    d.sql = QStringLiteral(
        "SELECT M_Check.Code_Ch, M_Check.Matn AS \"توضيحات\", Date_SC AS \"سررسيد\", SN_Ch AS \"سريال چك\", "
        "Price AS \"مبلغ\", Date_Ch AS \"تاريخ\", Name_Halvo(Code_M) AS \"نام سرپرست\", Code_M AS \"كد پرونده\", "
        "M_Check.Code_Ch AS \"رسيد\", 1 AS \"رديف\" "
        "FROM M_Check INNER JOIN M_SetN ON M_Check.ID_M_SetN = M_SetN.ID_M_SetN "
        "WHERE M_Check.BGN {state}{filter} ORDER BY M_Check.Code_Ch{limit}");
    d.limited = true;
    d.fill = {true, 4, -1, 3, true};
    // Ten entries for the ten selected columns, with the head's name at index 6 in the heavy
    // style.
    d.columns = {key, width(0.19), digits(0.1), digits(0.1), width(0.1), digits(0.1), heavy(0.15), width(0.09),
                 width(0.09), width(0.05)};
    d.search = {number("M_Check.Code_Ch", "كد رسيد"),
                text("Code_M", "كد پرونده"),
                text("Name_Halvo(Code_M)", "نام سرپرست"),
                text("Date_Ch", "تاريخ"),
                number("Price", "مبلغ"),
                number("SN_Ch", "سريال چك"),
                text("Date_SC", "تاريخ سررسيد"),
                text("M_Check.Matn", "توضيحات")};
    d.buttons = {show("cmdPrint")};
    d.record = deleting("M_Check", "Code_Ch", "چك شماره ");
    // The formula prefix and the Select 1 check both work on Code_Ch, the list's key.
    d.print = printing({QStringLiteral("M_R_Check")}, "رسيد پرداخت چك", "{M_Check.Code_Ch} =",
                       "Select 1 From M_Check Where Code_Ch = ?");
    return d;
}

List_Def cashAid()
{
    List_Def d;
    d.kind = 23;
    d.conn = aidDb;
    // Rows come from the view V_M_Naghd, while deleting and printing go by B_Naghd and its Code_N.
    d.sql = QStringLiteral(
        "SELECT Code_N, Matn AS \"توضيحات\", Name_M_SetN AS \"حساب\", Price AS \"مبلغ\", Date_N AS \"تاريخ\", "
        "Name_Halvo AS \"نام سرپرست\", Code_M AS \"كد مددجو\", Code_N AS \"رسيد\", 1 AS \"رديف\" "
        "FROM V_M_Naghd WHERE BGN {state}{filter} ORDER BY Code_N{limit}");
    d.limited = true;
    d.fill = {true, 3, -1, 3, true};
    d.columns = {key, width(0.23), width(0.15), width(0.12), digits(0.1), heavy(0.2), width(0.07), width(0.05), width(0.05)};
    d.search = {number("Code_N", "شماره رسيد"),
                number("Code_M", "كد پرونده"),
                text("Name_Halvo", "نام سرپرست"),
                text("Date_N", "تاريخ"),
                number("Price", "مبلغ"),
                text("Name_M_SetN", "حساب"),
                text("Matn", "توضيحات")};
    d.buttons = {show("cmdPrint")};
    d.record = deleting("B_Naghd", "Code_N", " رسيد نقدي شماره ");
    d.print = printing({QStringLiteral("M_R_Naghd")}, "پرداخت كمك نقدي به مددجويان", "{B_Naghd.Code_N} =",
                       "Select 1 From B_Naghd Where Code_N = ?");
    return d;
}

// Remittances with at least one item, one row each; every condition stands
// after HAVING, so the item count searches too.
QString remittancesQuery(const char *state)
{
    // %1 is the state test: remittances() keeps the {state} mark, and remittancesNotCurrent()
    // gives HAVING A_Faktor.BGN <> 1{filter}. COUNT(A_FFaktor.ID_FF) is the item count both shown
    // and searched.
    return QStringLiteral(
               "SELECT A_Faktor.Code_F, Matn AS \"توضيحات\", COUNT(A_FFaktor.ID_FF) AS \"تعداد اقلام\", Date_F AS \"تاريخ\", "
               "Num_Afrad(Code_M, 1) AS \"عائله\", Name_Halvo(Code_M) AS \"نام سرپرست\", Code_M AS \"كد مددجو\", "
               "A_Faktor.Code_F AS \"حواله\", 1 AS \"رديف\" "
               "FROM A_Faktor INNER JOIN A_FFaktor ON A_Faktor.Code_F = A_FFaktor.Code_F "
               "GROUP BY A_Faktor.Code_F HAVING A_Faktor.BGN %1{filter} ORDER BY A_Faktor.Code_F{limit}")
        .arg(QString::fromUtf8(state));
}

// Shared base of kinds 21 and 33; each adds its own buttons, and 21 also adds deleting, printing
// and the button handler.
List_Def remittanceBase(long kind, const char *state)
{
    List_Def d;
    d.kind = kind;
    d.conn = aidDb;
    d.sql = remittancesQuery(state);
    d.limited = true;
    d.windowWidth = 13000;
    d.fill = {true, -1, -1, 3, true};
    d.columns = {key, width(0.355), digits(0.06), digits(0.11), digits(0.06), heavy(0.2), width(0.075), width(0.05), width(0.06)};
    // COUNT and Num_Afrad search as numbers, which HAVING allows over aggregates.
    d.search = {number("A_Faktor.Code_F", "شماره حواله"),
                number("Code_M", "كد پرونده"),
                text("Name_Halvo(Code_M)", "نام سرپرست"),
                number("Num_Afrad(Code_M, 1)", "عائله"),
                text("Date_F", "تاريخ"),
                number("COUNT(A_FFaktor.ID_FF)", "تعداد اقلام"),
                text("Matn", "توضيحات")};
    return d;
}

// Remittances are neither archived nor reactivated here; archived ones
// are only looked at.
void remittanceButtons(frm_Z_SH *w, bool)
{
    // Both state buttons are disabled whatever the state; edit, new and delete are shown only
    // while CheBox0 is unchecked.
    w->cmdBGN->setEnabled(false);
    w->cmdActive->setEnabled(false);
    const bool archived = w->CheBox0->isChecked();
    for (QPushButton *b : {w->cmdEdit, w->cmdNew, w->cmdDelete})
        b->setVisible(!archived);
}

List_Def remittances()
{
    List_Def d = remittanceBase(21, "{state}");
    d.archiveToggle = true;
    d.buttons = {show("cmdPrint"), hide("cmdBGN")};
    // Three template names matching the three reports given to printing, in the same order.
    d.printTemplates = {QStringLiteral("حواله نمونه 1"), QStringLiteral("حواله نمونه 2"), QStringLiteral("حواله نمونه 3")};
    d.record = deleting("A_Faktor", "Code_F", "حواله شماره ");
    d.print = printing({QStringLiteral("M_Faktor"), QStringLiteral("M_Faktor1"), QStringLiteral("M_Faktor2")},
                       "حواله كمك غير نقدي به مددجويان", "{V_A_Faktor.Code_F} = ", "Select 1 From A_Faktor Where Code_F = ?");
    // remittanceButtons sets the buttons from the archive check box.
    d.extra = remittanceButtons;
    return d;
}

List_Def remittancesNotCurrent()
{
    // The state test <> 1 lists every remittance not in state 1, and all six action buttons are
    // hidden, so nothing here edits, prints or deletes.
    List_Def d = remittanceBase(33, "<> 1");
    d.buttons = {hide("cmdPrint"), hide("cmdBGN"), hide("cmdActive"), hide("cmdEdit"), hide("cmdNew"), hide("cmdDelete")};
    return d;
}

List_Def baskets()
{
    List_Def d;
    d.kind = 22;
    d.conn = aidDb;
    // Neither limited nor archive-toggled, though the query still carries the {state} mark.
    d.sql = QStringLiteral(
        "SELECT Code_Sb, Matn AS \"توضيحات\", ID_U AS \"كاربر\", Date_Sb AS \"تاريخ\", Name_Sb AS \"عنوان سبد\", "
        "Code_Sb AS \"كد سبد\", 1 AS \"رديف\" FROM A_Sabad WHERE BGN {state}{filter} ORDER BY Code_Sb");
    d.windowWidth = 10000;
    d.fill = {true, -1, -1, 3, true};
    // Seven entries for seven columns, with the basket title in the heavy style.
    d.columns = {key, width(0.375), digits(0.12), digits(0.15), heavy(0.2), width(0.075), width(0.05)};
    d.search = {number("Code_Sb", "كد سبد"), text("Name_Sb", "عنوان سبد"), text("Date_Sb", "تاريخ"), text("Matn", "توضيحات")};
    d.record = deleting("A_Sabad", "Code_Sb", "سبد كالا كد ");
    return d;
}

// The print-template chooser without its caption.

List_Def requests()
{
    List_Def d;
    d.kind = 29;
    d.conn = aidDb;
    // Four inner joins: a request is listed only when its researcher, member, type and
    // review-result rows all exist.
    d.sql = QStringLiteral(
        "SELECT Code_ED, M_Darkhast.Matn AS \"توضيحات\", Price AS \"مبلغ تخصيصي\", Name_M_SNatije AS \"نتيجه بررسي\", "
        "Name_M_MG AS \"نوع درخواست\", Date_ED AS \"تاريخ بررسي\", M_Darkhast.Code_M AS \"كد پرونده\", "
        HEAD_NAME " AS \"نام مددجو\", Code_ED AS \"شماره\", '' AS \"رديف\" "
        "FROM M_Darkhast INNER JOIN M_Mohaghegh ON M_Darkhast.Code_MH = M_Mohaghegh.Code_MH "
        "INNER JOIN M_Afrad ON M_Darkhast.Code_AM = M_Afrad.Code_AM INNER JOIN M_MG ON M_Darkhast.ID_M_MG = M_MG.ID_M_MG "
        "INNER JOIN M_SNatije ON M_Darkhast.ID_M_SNatije = M_SNatije.ID_M_SNatije "
        "WHERE M_Darkhast.BGN {state}{filter} ORDER BY Code_ED");
    d.fill = {true, 2, -1, 2, true};
    // Ten entries for ten columns, with the heavy style on the name at index 7.
    d.columns = {key, width(0.25), width(0.1), width(0.11), width(0.11), digits(0.09), digits(0.06), heavy(0.16),
                 width(0.05), width(0.05)};
    d.search = {number("Code_ED", "شماره رسيد"),
                text(HEAD_NAME, "نام مددجو"),
                number("M_Darkhast.Code_M", "كد پرونده"),
                text("Date_ED", "تاريخ بررسي"),
                text("Name_M_MG", "نوع درخواست"),
                text("Name_M_SNatije", "نتيجه بررسي"),
                number("Price", "مبلغ تخصيصي"),
                text("M_Darkhast.Matn", "توضيحات")};
    // The archive button is hidden while print and the research button are shown; the three
    // printTemplates names line up with the three reports below.
    d.buttons = {hide("cmdBGN"), show("cmdPrint"), {QStringLiteral("cmdTahghigh"), true, QStringLiteral("تحقيقات")}};
    d.printTemplates = {QStringLiteral("فرم نمونه 1"), QStringLiteral("فرم نمونه 2"), QStringLiteral("فرم نمونه 3")};
    d.record = deleting("M_Darkhast", "Code_ED", "درخواست شماره ");
    d.print = printing({QStringLiteral("M_Darkhast_R1"), QStringLiteral("M_Darkhast_R2"), QStringLiteral("M_Darkhast_R3")},
                       "درخواستها و مصوبات مددجويان", "{M_Darkhast.Code_ED} = ", "Select 1 From M_Darkhast Where Code_ED = ?");
    // Column 6 is M_Darkhast.Code_M, the request's file; Requery::Always differs from the files
    // list's Never.
    d.extraButtons = {research(6, List_Extra_Def::Requery::Always)};
    d.printLabel = false;
    return d;
}

List_Def distributions()
{
    List_Def d;
    d.kind = 32;
    d.conn = aidDb;
    // Date_TG and Date_TZ are each shown and searched as text.
    d.sql = QStringLiteral(
        "SELECT Code_TZ, Matn AS \"توضيحات\", Date_TG AS \"مراجعه\", Date_TZ AS \"تاريخ\", Num_Afrad(Code_M, 1) AS \"عائله\", "
        "Name_Halvo(Code_M) AS \"نام سرپرست\", Code_M AS \"كد مددجو\", Code_TZ AS \"رسيد\", 1 AS \"رديف\" "
        "FROM A_Tozie WHERE BGN {state}{filter} ORDER BY Code_TZ{limit}");
    d.limited = true;
    d.fill = {true, -1, -1, 3, true};
    d.columns = {key, width(0.22), digits(0.13), digits(0.13), digits(0.05), heavy(0.25), width(0.07), width(0.07), width(0.05)};
    d.search = {number("Code_TZ", "شماره رسيد"),
                number("Code_M", "كد پرونده"),
                text("Name_Halvo(Code_M)", "نام سرپرست"),
                text("Num_Afrad(Code_M, 1)", "عائله"),
                text("Date_TZ", "تاريخ"),
                text("Date_TG", "مراجعه"),
                text("Matn", "توضيحات")};
    // Edit is hidden, so distributions are only added, deleted or printed here; the two templates
    // match the two reports.
    d.buttons = {hide("cmdEdit"), show("cmdPrint")};
    d.printTemplates = {QStringLiteral("فرم نمونه 1"), QStringLiteral("فرم نمونه 2")};
    d.record = deleting("A_Tozie", "Code_TZ", " رسيد شماره ");
    d.print = printing({QStringLiteral("M_Tozie1"), QStringLiteral("M_Tozie2")}, "زمان بندي مراجعه مددجويان",
                       "{A_Tozie.Code_TZ} = ", "Select 1 From A_Tozie Where Code_TZ = ?");
    d.printLabel = false;
    return d;
}

} // namespace

// A function-local static: the thirteen definitions are built once, on the first call, and the
// same vector is returned by reference afterwards.
const QVector<List_Def> &List_Defs_Aid()
{
    static const QVector<List_Def> defs = {files(),   members(),   researchers(),           researchRecords(),
                                           credits(), services(),  chequesPaid(),           cashAid(),
                                           remittances(), remittancesNotCurrent(), baskets(), requests(),
                                           distributions()};
    return defs;
}
