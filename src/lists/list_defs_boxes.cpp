// The lists of the boxes edition: boxes (1), emptyings (2), collectors (3),
// coin entry (4) and exit (5) vouchers, and the program's users (98).
// Each entry is read by the list window; see list_def.h for the marks of
// the query texts.
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/session.h"
#include "lists/list_def.h"

namespace {

// The definitions hold this function rather than a connection, so each list reaches the edition's
// global connection only when it runs.
DbConn *edition() { return &Con_H; }
DbConn *mainDb() { return &Con; }

// PERIOD is spliced by adjacent-literal concatenation inside QStringLiteral, so PERIOD_TEXT_SQL
// must expand to a plain string literal.
#define PERIOD PERIOD_TEXT_SQL("Modat")

// A column with width 0: List_Lay_Columns gives it no share and leaves it out when trimming excess
// width. Every list puts it first, over the key that column 0 carries.
const List_Col_Def hidden{};
// Only a width share of the grid. The font stays as the fill left it, since -1 copies no other
// column.
List_Col_Def col(double width) { return {width, {}, 0, false, -1}; }
// Takes the font that the fill gave column `other`. List_Last_Col stands for the last column,
// whatever the count.
List_Col_Def asCol(double width, int other) { return {width, {}, 0, false, other}; }
// A size of 0 keeps the filled font's point size, because List_Lay_Columns applies only sizes
// above 0.
List_Col_Def font(double width, const char *family, int size = 0) { return {width, QString::fromUtf8(family), size, false, -1}; }
List_Col_Def bold(double width, int size = 0) { return {width, {}, size, true, -1}; }
// Buttons named by their control names; `shown` and `hiddenButton` differ only in the visibility
// flag.
List_Button_Def shown(const char *name) { return {QString::fromUtf8(name), true, {}}; }
List_Button_Def hiddenButton(const char *name) { return {QString::fromUtf8(name), false, {}}; }

// The coin vouchers of one direction: 1 entry, 0 exit.
List_Def coinList(long kind, const char *noe)
{
    List_Def d;
    d.kind = kind;
    d.conn = edition;
    // %1 becomes the direction. {state} becomes "<> 1" or "=1 " on BGN. {filter} sits after
    // HAVING, so the quick search's " AND ..." conditions extend the HAVING clause and can test
    // the Sum alias. There is no {limit}, so every voucher is read.
    d.sql = QStringLiteral(
                "SELECT SP_Pol.Code_SP, Sum(SP_Pol_Dtl.Price * NUM) AS \"جمع كل\", BABAT AS \"توضيحات\", "
                "Date_SP AS \"تاريخ\", K.Name_ST AS \"نام تحصيلدار\", SP_Pol.Code_ST AS \"كد تحصيلدار\", "
                "SP_Pol.Code_SP AS \"شماره رسيد\", 1 "
                "FROM SP_Pol LEFT JOIN S_Tahsildar K ON SP_Pol.Code_ST = K.Code_ST "
                "INNER JOIN SP_Pol_Dtl ON SP_Pol.Code_SP = SP_Pol_Dtl.Code_SP "
                "WHERE Noe_SP = %1 AND SP_Pol.BGN {state}"
                " GROUP BY SP_Pol.Code_SP, BABAT, K.Name_ST, Date_SP, SP_Pol.Code_ST HAVING SP_Pol.Code_SP > 0 {filter}"
                " ORDER BY SP_Pol.Code_SP")
                .arg(QLatin1String(noe));
    d.archiveToggle = true;
    d.caption = QStringLiteral("ثبت مسكوكات");
    d.windowWidth = 12000;
    // In the order tint, blue, red, trailing, markLast: column 1 (the sum) is the blue money
    // column, there is no red column, the last 3 columns get the digits font, and the last column
    // is greyed.
    d.fill = {true, 1, -1, 3, true};
    d.numberRows = false; // the constant 1 stays on every row
    // There is one entry per selected column (8). The date at index 3 copies the font of column 7,
    // the constant column.
    d.columns = {hidden, col(0.1), col(0.3), asCol(0.1, 7), col(0.21), font(0.1, "H_Traffic"),
                 font(0.1, "H_Traffic"), font(0.06, "H_Traffic")};
    // Each entry is {expression, caption, numeric}. Numeric ones are compared with "=" on the
    // typed number; the others are folded and matched with LIKE on their text. COALESCE lets a
    // voucher with no collector match 0 or the empty name.
    d.search = {{QStringLiteral("SP_Pol.Code_SP"), QStringLiteral("شماره حواله"), true},
                {QStringLiteral("COALESCE(SP_Pol.Code_ST, 0)"), QStringLiteral("كد تحصيلدار"), true},
                {QStringLiteral("COALESCE(K.Name_ST, '')"), QStringLiteral("نام تحصيلدار"), false},
                {QStringLiteral("Date_SP"), QStringLiteral("تاريخ"), false},
                {QStringLiteral("BABAT"), QStringLiteral("توضيحات"), false},
                {QStringLiteral("Sum(SP_Pol_Dtl.Price * NUM)"), QStringLiteral("مبلغ كل"), true}};
    d.buttons = {shown("cmdPrint")};
    // The editing form, its selection name, the delete statement with its key bound to "?", and
    // the caption prefix used when naming a record.
    d.record = {QStringLiteral("frm_S_Pol"), QStringLiteral("Sel_Code_SP"),
                QStringLiteral("Delete from SP_Pol Where Code_SP = ?"), QStringLiteral(" رسيد شماره ")};
    // Direction 1 only for "1" (entry); any other text gives 0.
    d.record.voucherDirection = QLatin1String(noe) == QLatin1String("1") ? 1 : 0;
    d.record.archiveText = QStringLiteral("Select 'قبض شماره ' || Code_SP::text from SP_Pol Where Code_SP = ?");
    // BGN 2 archives a voucher and BGN 1 reactivates it; only BGN 1 passes the "=1 " that {state}
    // becomes for current lists.
    d.record.archiveSql = QStringLiteral("Update SP_Pol Set BGN = 2 Where Code_SP = ?");
    d.record.activateSql = QStringLiteral("Update SP_Pol Set BGN = 1 Where Code_SP = ?");
    return d;
}

// A user may not delete himself, nor the last current user who may define
// users (the right to the users form in this edition's rights column).
QString userDeleteRefusal(long long key)
{
    // Checked first, so the current user is refused even when no user has the right to the users
    // form.
    if (key == ID_U_Active)
        return QStringLiteral("كاربر جاري قابل حذف نمي باشد");
    static const char *const columns[] = {"EN_S", "EN_M", "EN_K", "EN_R"};
    // Noe_Pr 1..4 picks EN_S, EN_M, EN_K or EN_R. For example, 3 gives EN_K. Any other value falls
    // back to EN_S.
    const QString rights = QLatin1String(columns[Noe_Pr >= 1 && Noe_Pr <= 4 ? Noe_Pr - 1 : 0]);
    const long number = Mdl_User_MNU_Number(QStringLiteral("frmTUser"));
    // When the users form has no menu number, there is no right to protect, so the delete is
    // allowed.
    if (number == 0)
        return QString();
    // the rights are numbers of three characters each
    const QString holds = QStringLiteral(
                              "EXISTS (SELECT 1 FROM generate_series(0, length(COALESCE(%1, '')) / 3 - 1) i "
                              "WHERE substr(%1, i * 3 + 1, 3) ~ '^ *[0-9]+ *$' AND trim(substr(%1, i * 3 + 1, 3))::int = ?)")
                              .arg(rights);
    // Binds pair in order: key, key, then the right number in `holds`. The result is true only
    // when this user holds the right and no other current user does. For example, rights "  5 12"
    // split into "  5" and " 12": with number 12, if only this user holds it, the delete is
    // refused. An empty rights text yields no rows and never holds.
    const QVariant last = MDL_Find_Data(
        Con,
        QStringLiteral("SELECT COALESCE(bool_or(ID_U = ?) AND NOT COALESCE(bool_or(ID_U <> ?), false), false) "
                       "FROM PUser WHERE Code_U > 0 AND COALESCE(BGN, 1) = 1 AND ") + holds,
        {key, key, qlonglong(number)});
    // A non-empty text refuses the delete; an empty one allows it.
    if (last.toBool())
        return QStringLiteral("اين كاربر تنها كاربري است كه اجازه تعريف كاربران را دارد و قابل حذف نمي باشد");
    return QString();
}

QVector<List_Def> build()
{
    QVector<List_Def> defs;

    // --- boxes ---------------------------------------------------------------------
    List_Def boxes;
    boxes.kind = 1;
    boxes.conn = edition;
    // {state}, {filter} and {limit} are replaced by List_Query in that order, so the typed filter
    // is never scanned for marks.
    boxes.sql = QStringLiteral(
        "SELECT Code_S, Get_Add(ID_AKx, P_ADD, Pelak) AS \"آدرس\", Mobile AS \"همراه\", Tel AS \"تلفن\", "
        PERIOD " AS \"مدت\", Name_S_N AS \"نوع\", Name_S_M AS \"مسير\", "
        "Name_S || ' ' || Fame_S AS \"نام امين صندوق\", Code_S AS \"كد صندوق\", 0 "
        "FROM S_Dorvik INNER JOIN S_Mantaghe ON S_Dorvik.ID_S_M = S_Mantaghe.ID_S_M "
        "INNER JOIN S_Noe ON S_Dorvik.ID_S_N = S_Noe.ID_S_N "
        "INNER JOIN G_Groh ON S_Dorvik.ID_G_Groh = G_Groh.ID_G_Groh "
        "LEFT JOIN S_X1 ON S_X1.ID_S_X1 = S_Dorvik.ID_S_X1 "
        // the place type, for the search field "محل"
        "LEFT JOIN S_Noe_M ON S_Noe_M.ID_S_NM = S_Dorvik.ID_S_NM "
        "WHERE S_Dorvik.BGN {state}{filter} ORDER BY Code_S{limit}");
    // With `limited` set, {limit} becomes " LIMIT n", where a negative page size becomes 0.
    boxes.limited = true;
    boxes.archiveToggle = true;
    // There is no money column; the last 2 columns (the code and the constant) get the digits
    // font.
    boxes.fill = {true, -1, -1, 2, true};
    // The phone, mobile and period columns copy the last column's filled font.
    boxes.columns = {hidden,
                     col(0.338),
                     asCol(0.1, List_Last_Col),
                     asCol(0.08, List_Last_Col),
                     asCol(0.05, List_Last_Col),
                     col(0.05),
                     col(0.07),
                     col(0.17),
                     font(0.08, "H_Traffic"),
                     font(0.04, "H_Traffic")};
    // The last two entries take their caption from a setting and are left out of the search list
    // when that setting is blank.
    boxes.search = {{QStringLiteral("Code_S"), QStringLiteral("كد صندوق"), true},
                    {QStringLiteral("Name_S || ' ' || Fame_S"), QStringLiteral("نام امين صندوق"), false},
                    {QStringLiteral("Name_S_M"), QStringLiteral("مسير صندوق"), false},
                    {QStringLiteral("Name_S_N"), QStringLiteral("نوع صندوق"), false},
                    {QStringLiteral("Modat"), QStringLiteral("مدت"), false},
                    {QStringLiteral("Tel"), QStringLiteral("تلفن"), false},
                    {QStringLiteral("Get_Add(ID_AKx, P_ADD, Pelak)"), QStringLiteral("آدرس"), false},
                    {QStringLiteral("Name_S_NM"), QStringLiteral("محل"), false},
                    {QStringLiteral("S_Dorvik.Matn"), QStringLiteral("توضيحات"), false},
                    {QStringLiteral("Name_G"), QStringLiteral("گروه"), false},
                    {QStringLiteral("Code_SS"), QStringLiteral("سريال صندوق"), true},
                    {QStringLiteral("Mobile"), QStringLiteral("همراه"), false},
                    {QStringLiteral("S_Dorvik.ID_S_M"), QStringLiteral("كد مسير"), true},
                    {QStringLiteral("S_SM1"), QString(), false, &SXM1},
                    {QStringLiteral("Name_S_X1"), QString(), false, &SX1}};
    boxes.buttons = {shown("cmdSMS")};
    boxes.record = {QStringLiteral("Frm_S_Dorvik"), QStringLiteral("Sel_Code_S"),
                    QStringLiteral("Delete from S_Dorvik Where Code_S = ?"), QStringLiteral("صندوق شماره ")};
    // Boxes have no archiveSql, unlike the vouchers and collectors; archiving goes through the
    // archive-box path instead.
    boxes.record.editArchived = true;
    boxes.record.archiveText = QStringLiteral("Select Name_S || ' ' || Fame_S from S_Dorvik Where Code_S = ?");
    boxes.record.archiveBox = true;
    boxes.record.activateSql = QStringLiteral("Update S_Dorvik Set BGN = 1 Where Code_S = ?");
    // smsKind and the mobile lookup serve the cmdSMS button shown above. The chosen box's code
    // binds to the "?".
    boxes.smsKind = 12;
    boxes.sms.mobileSql = QStringLiteral("Select Mobile From S_Dorvik Where Code_S = ?");
    defs << boxes;

    // --- emptyings -----------------------------------------------------------------
    List_Def emptyings;
    emptyings.kind = 2;
    emptyings.conn = edition;
    // Only collected emptyings: issued turns (0) and posted ones (3) never show.
    emptyings.sql = QStringLiteral(
        "SELECT ID_S_T, Name_Noe_T AS \"عمليات\", ST.Date_T AS \"تاريخ\", Name_ST AS \"نام تحصيلدار\", "
        "Ghabz AS \"شماره قبض\", Price AS \"مبلغ\", Name_S_M AS \"مسير\", " PERIOD " AS \"مدت\", "
        "Name_S || ' ' || Fame_S AS \"نام امين صندوق\", S.Code_S AS \"كد صندوق\", ID_S_T AS \"كد\", 0 AS \"رديف\" "
        "FROM S_Takhlie AS ST INNER JOIN Noe_T ON Noe_T.ID_Noe_T = ST.ID_Noe_T "
        "INNER JOIN S_Dorvik AS S ON S.Code_S = ST.Code_S "
        "INNER JOIN S_Tahsildar ON S_Tahsildar.Code_ST = ST.Code_ST "
        "INNER JOIN S_Mantaghe SM ON SM.ID_S_M = S.ID_S_M "
        "WHERE ST.BGN = 1 {filter} ORDER BY ID_S_T{limit}");
    // There is no {state} in this SQL. BGN = 1 is fixed, and archiveToggle stays off.
    emptyings.limited = true;
    // Column 5, the price, is the blue money column, grouped with "," and rounded to whole units.
    emptyings.fill = {true, 5, -1, 3, true};
    // There are 12 entries for the 12 selected columns. Several copy the font of column 10, the
    // emptying code, which the fill puts in the digits font as one of the last 3 columns.
    emptyings.columns = {hidden,         col(0.06),           asCol(0.1, 10),       col(0.12),
                         asCol(0.05, 10), asCol(0.1, 10),     col(0.1),             asCol(0.06, 10),
                         bold(0.2, 12),  font(0.08, "H_Titr", 11), font(0.05, "H_Traffic"), font(0.05, "H_Traffic")};
    emptyings.search = {{QStringLiteral("ID_S_T"), QStringLiteral("كد تخليه"), true},
                        {QStringLiteral("S.Code_S"), QStringLiteral("كد صندوق"), true},
                        {QStringLiteral("Name_S || ' ' || Fame_S"), QStringLiteral("نام امين صندوق"), false},
                        {QStringLiteral("Modat"), QStringLiteral("مدت"), false},
                        {QStringLiteral("Name_S_M"), QStringLiteral("مسير صندوق"), false},
                        {QStringLiteral("Price"), QStringLiteral("مبلغ"), true},
                        {QStringLiteral("Ghabz"), QStringLiteral("شماره قبض"), true},
                        {QStringLiteral("Name_ST"), QStringLiteral("نام تحصيلدار"), false},
                        {QStringLiteral("ST.Date_T"), QStringLiteral("تاريخ تخليه"), false},
                        {QStringLiteral("Name_Noe_T"), QStringLiteral("نوع عمليات"), false},
                        {QStringLiteral("ST.Code_SS"), QStringLiteral("سريال جديد"), false},
                        {QStringLiteral("S.Code_SS"), QStringLiteral("سريال صندوق"), false},
                        {QStringLiteral("ST.STMX1"), QString(), false, &STMX1}};
    emptyings.buttons = {shown("cmdPrint")};
    emptyings.printTemplates = {QStringLiteral("رسيد نوع 1"), QStringLiteral("رسيد نوع 2")};
    emptyings.print.routine = List_Print_Def::Routine::Show;
    emptyings.print.templates = {QStringLiteral("S_Fish"), QStringLiteral("S_Fish2"), QStringLiteral("S_Fish3")};
    emptyings.print.title = QStringLiteral("رسيد تخليه صندوق");
    emptyings.print.selection = QStringLiteral("{S_Takhlie.ID_S_T} =");
    // Selected with the chosen emptying's key; it tests that the emptying still exists before it
    // is printed.
    emptyings.print.existsSql = QStringLiteral("Select 1 From S_Takhlie Where ID_S_T = ?");
    emptyings.record = {QStringLiteral("Frm_S_Takhlie"), QStringLiteral("Sel_ID_S_T"),
                        QStringLiteral("Delete from S_Takhlie Where ID_S_T = ?"), QStringLiteral("تخليه سند شماره ")};
    emptyings.record.formRight = true;
    defs << emptyings;

    // --- collectors ----------------------------------------------------------------
    List_Def collectors;
    collectors.kind = 3;
    collectors.conn = edition;
    // The constant 1 in the last column keeps that column present for the grey mark and the
    // trailing digits font.
    collectors.sql = QStringLiteral(
        "SELECT Code_ST, Mobile AS \"همراه\", Tel AS \"تلفن\", Name_ST AS \"نام تحصيلدار\", "
        "Code_ST AS \"كد تحصيلدار\", 1 AS \"رديف\" FROM S_Tahsildar "
        "WHERE BGN {state}{filter} ORDER BY Code_ST");
    collectors.windowWidth = 10000;
    collectors.fill = {true, -1, -1, 2, true};
    // The mobile and phone columns copy the font of column 5, the last one.
    collectors.columns = {hidden, asCol(0.2, 5), asCol(0.15, 5), bold(0.4), font(0.1, "H_Traffic"),
                          font(0.11, "H_Traffic")};
    collectors.search = {{QStringLiteral("Code_ST"), QStringLiteral("كد تحصيلدار"), true},
                         {QStringLiteral("Name_ST"), QStringLiteral("نام تحصيلدار"), false},
                         {QStringLiteral("Tel"), QStringLiteral("تلفن"), false},
                         {QStringLiteral("Mobile"), QStringLiteral("همراه"), false}};
    collectors.buttons = {shown("cmdPrint")};
    collectors.record = {QStringLiteral("Frm_S_Tahsildar"), QStringLiteral("Sel_Code_ST"),
                         QStringLiteral("Delete from S_Tahsildar Where Code_ST = ?"), QStringLiteral("تحصيلدار كد ")};
    // Collectors, like vouchers, both archive (BGN 2) and reactivate (BGN 1).
    collectors.record.archiveText = QStringLiteral("Select Name_ST from S_Tahsildar Where Code_ST = ?");
    collectors.record.archiveSql = QStringLiteral("Update S_Tahsildar Set BGN = 2 Where Code_ST = ?");
    collectors.record.activateSql = QStringLiteral("Update S_Tahsildar Set BGN = 1 Where Code_ST = ?");
    defs << collectors;

    // --- coin vouchers -------------------------------------------------------------
    defs << coinList(4, "1") << coinList(5, "0");

    // --- users (main database) -----------------------------------------------------
    List_Def users;
    users.kind = 98;
    // Users are read from the main database, not the edition's, so the "?" statements below run on
    // Con.
    users.conn = mainDb;
    // Users whose code is 0 or less never show, whatever the filter holds.
    users.sql = QStringLiteral(
        "SELECT ID_U, Name_U AS \"نام كاربر\", Code_U AS \"كد كاربر\", 0 AS \"رديف\" FROM PUser "
        "WHERE Code_U > 0 AND (TRUE{filter}) AND BGN {state} ORDER BY Code_U");
    users.archiveToggle = true;
    // Wide enough for the top row (the search, the archive box, the page
    // size and the advanced search) in the program's fonts: at 10000 twips
    // the advanced search ran over the export button.
    users.windowWidth = 11000;
    users.fill = {true, -1, -1, 2, true};
    users.pickColumn = 2; // a pick returns the user code
    // Name in bold, code and the constant column in the digits font.
    users.columns = {hidden, bold(0.5), font(0.3, "H_Traffic"), font(0.15, "H_Traffic")};
    users.search = {{QStringLiteral("Code_U"), QStringLiteral("كد كاربر"), true},
                    {QStringLiteral("Name_U"), QStringLiteral("نام كاربر"), false}};
    // Present but hidden, unlike the boxes list where cmdSMS shows.
    users.buttons = {hiddenButton("cmdSMS")};
    users.record = {QStringLiteral("frmTUser"), QStringLiteral("Sel_ID_U"),
                    QStringLiteral("Delete from PUser Where ID_U = ?"), QString(), 1};
    users.record.formRight = true;
    // no archive dialog saves a user: only reactivation is offered
    users.record.activateSql = QStringLiteral("Update PUser Set BGN = 1 Where ID_U = ?");
    // Asked before deleting; see userDeleteRefusal for the two refusals.
    users.record.deleteRefusal = userDeleteRefusal;
    defs << users;
    return defs;
}

} // namespace

const QVector<List_Def> &List_Defs_Boxes()
{
    // Built once on first call. A function-local static is initialised once even under concurrent
    // calls. Find_List_Def and List_Defs return pointers into this vector, which stay valid for
    // the program's life. Registered definitions of the same kind take precedence over these.
    static const QVector<List_Def> defs = build();
    return defs;
}
