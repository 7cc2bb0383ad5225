// The chart kinds as data. Kinds 3, 5, 6 and 7 chart the boxes edition's
// reports and spell their groupings out; the other kinds chart the record
// kinds of the donors and aid-recipients editions, whose views live in
// those editions' databases: their sources are written as joins and their
// groupings as captions, whose expressions the caption table gives.
//
// Marks inside the texts, filled when a statement is built:
//   {main}  the main database's schema (the archive-state texts live there)
//   {n}     this station's number (per-station views)
//   {year}  the current Persian year
// Expressions written month:X, year:X or age:X follow the shared patterns
// of groupings by the month or the year of the date X, or by age from it.
#include "reports/chart_kinds.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include <QMap>
#include <algorithm>
#include <vector>

namespace {

// The PERIOD_TEXT_SQL expression over the column Modat. It is the grouping of kinds 3, 5 and 6 and
// the expression of the "شيوه پرداخت" row of the caption table.
const char *const Period = PERIOD_TEXT_SQL("Modat");

// Builds a grouping from UTF-8 literals: caption, group expression and date key. The date defaults
// to empty, which makes Chart_Select_Sql use '' as the sort key and keep the group alone in GROUP
// BY, so such groupings are ordered by their label text.
Chart_Grouping by(const char *caption, const char *group, const char *date = "")
{
    return {QString::fromUtf8(caption), QString::fromUtf8(group), QString::fromUtf8(date)};
}

// A grouping by the month of the date column X: "(1402/05) مرداد1402".
Chart_Grouping byMonth(const char *caption, const char *column)
{
    const QString x = QString::fromUtf8(column);
    // The date key left(X, 7) keeps year and month, e.g. "1402/05" from "1402/05/12", and as
    // fixed-width text it orders months by calendar. Each %1 receives the same column because arg
    // fills every occurrence of the lowest mark.
    return {QString::fromUtf8(caption), QStringLiteral("'(' || left(%1, 7) || ') ' || Get_Mah(%1)").arg(x),
            QStringLiteral("left(%1, 7)").arg(x)};
}

// --- the kinds of the boxes edition ---------------------------------------------------

const char *const Boxes_Joins =
    "V_S_SMA S_Dorvik INNER JOIN K_Jazb ON S_Dorvik.ID_K_Jazb = K_Jazb.ID_K_Jazb "
    "INNER JOIN G_Groh ON S_Dorvik.ID_G_Groh = G_Groh.ID_G_Groh "
    "INNER JOIN AD_Koche ON S_Dorvik.ID_AKx = AD_Koche.ID_AKx "
    "INNER JOIN AD_Mantaghe ON AD_Koche.ID_AM = AD_Mantaghe.ID_AM ";

// Builds the four boxes kinds directly. Each has a full source ending in a WHERE condition and a
// trailing space, and its groupings in the order written.
QList<Chart_Kind_Def> boxesKinds()
{
    // Kind 3 counts rows, since its sum is empty, and appends its condition to the shared joins,
    // keeping rows whose Code_S is above -1. Boxes_Joins ends in a space, so the WHERE can follow
    // it directly.
    Chart_Kind_Def boxes{3, QString::fromUtf8(Boxes_Joins) + QStringLiteral("WHERE Code_S > -1 "),
                         QStringLiteral(" صندوق"), {},
                         {by("نوع صندوق", "Name_S_N"), by("مدت تخليه", Period), by("منطقه", "Name_S_M"),
                          by("محل صندوق", "Name_S_NM"), by("بايگاني", "{main}.Get_BGN(BGN)"), by("خيابان", "Name_AM"),
                          byMonth("تاريخ تحويل", "Date_S"), byMonth("آخرين تغيير", "Date_T"),
                          byMonth("تاريخ تولد", "Date_TV"), by("مهارت", "Name_S_Maharat"), by("صنف", "Name_S_Senf"),
                          by("گروه", "G_Groh.Name_G"), by("جذب كننده", "K_Jazb.Name_K_Jazb")}};

    // Kind 5 adds the emptyings view, the collectors and the operation types to the shared joins.
    // It sums Price, so each group's figure is an amount rather than a row count. Its month
    // grouping names V_tmp_Takhlie.Date_T explicitly.
    Chart_Kind_Def emptyings{5,
                             QString::fromUtf8(Boxes_Joins)
                                 + QStringLiteral("INNER JOIN V_tmp_Takhlie ON S_Dorvik.Code_S = V_tmp_Takhlie.Code_S "
                                                  "INNER JOIN S_Tahsildar ON V_tmp_Takhlie.Code_ST = S_Tahsildar.Code_ST "
                                                  "INNER JOIN Noe_T ON V_tmp_Takhlie.ID_Noe_T = Noe_T.ID_Noe_T "
                                                  "WHERE S_Dorvik.Code_S > -1 "),
                             QStringLiteral(" ريال"), QStringLiteral("Price"),
                             {by("نوع صندوق", "Name_S_N"), by("محل صندوق", "Name_S_NM"), by("مدت تخليه", Period),
                              by("منطقه", "Name_S_M"), by("تحصيلدار", "Name_ST"), by("خيابان", "Name_AM"),
                              byMonth("تاريخ تخليه", "V_tmp_Takhlie.Date_T"), by("گروه", "G_Groh.Name_G"),
                              by("عمليات", "Name_Noe_T"), by("جذب كننده", "K_Jazb.Name_K_Jazb")}};

    // Kind 6 starts from V_S_Takhlie_Not instead of Boxes_Joins, joins the type, area and place
    // tables itself, and counts rows.
    Chart_Kind_Def overdue{6,
                           QStringLiteral("V_S_Takhlie_Not INNER JOIN K_Jazb ON V_S_Takhlie_Not.ID_K_Jazb = K_Jazb.ID_K_Jazb "
                                          "INNER JOIN G_Groh ON V_S_Takhlie_Not.ID_G_Groh = G_Groh.ID_G_Groh "
                                          "INNER JOIN AD_Koche ON V_S_Takhlie_Not.ID_AKx = AD_Koche.ID_AKx "
                                          "INNER JOIN AD_Mantaghe ON AD_Koche.ID_AM = AD_Mantaghe.ID_AM "
                                          "INNER JOIN S_Noe ON V_S_Takhlie_Not.ID_S_N = S_Noe.ID_S_N "
                                          "INNER JOIN S_Mantaghe ON V_S_Takhlie_Not.ID_S_M = S_Mantaghe.ID_S_M "
                                          "INNER JOIN S_Noe_M ON V_S_Takhlie_Not.ID_S_NM = S_Noe_M.ID_S_NM "
                                          "WHERE V_S_Takhlie_Not.Code_S > -1 "),
                           QStringLiteral(" صندوق"), {},
                           {by("نوع صندوق", "Name_S_N"), by("محل صندوق", "Name_S_NM"), by("مدت تخليه", Period),
                            by("منطقه", "Name_S_M"), by("خيابان", "Name_AM"), byMonth("آخرين تخليه", "Date_Max"),
                            byMonth("موعد تخليه", "Date_Next"), by("گروه", "G_Groh.Name_G"),
                            by("جذب كننده", "K_Jazb.Name_K_Jazb")}};

    // Kind 7 starts from V_tmp_Maly and reaches the box through S_Dorvik, so its period grouping
    // names S_Dorvik.Modat rather than the shared Period. The "تعداد تخليه" grouping labels rows
    // by the first five characters of C_Price followed by a fixed word.
    Chart_Kind_Def finances{7,
                            QStringLiteral("V_tmp_Maly INNER JOIN K_Jazb ON V_tmp_Maly.ID_K_Jazb = K_Jazb.ID_K_Jazb "
                                           "INNER JOIN G_Groh ON V_tmp_Maly.ID_G_Groh = G_Groh.ID_G_Groh "
                                           "INNER JOIN S_Dorvik ON S_Dorvik.Code_S = V_tmp_Maly.Code_S "
                                           "INNER JOIN AD_Koche ON S_Dorvik.ID_AKx = AD_Koche.ID_AKx "
                                           "INNER JOIN AD_Mantaghe ON AD_Koche.ID_AM = AD_Mantaghe.ID_AM "
                                           "INNER JOIN S_Noe_M ON S_Dorvik.ID_S_NM = S_Noe_M.ID_S_NM "
                                           "INNER JOIN S_Tahsildar ON V_tmp_Maly.Code_ST = S_Tahsildar.Code_ST "
                                           "INNER JOIN S_Noe ON S_Dorvik.ID_S_N = S_Noe.ID_S_N "
                                           "INNER JOIN S_Mantaghe ON S_Dorvik.ID_S_M = S_Mantaghe.ID_S_M "
                                           "WHERE S_Dorvik.Code_S > -1 "),
                            QStringLiteral(" صندوق"), {},
                            {by("نوع صندوق", "Name_S_N"), by("محل صندوق", "Name_S_NM"),
                             by("مدت تخليه", PERIOD_TEXT_SQL("S_Dorvik.Modat")),
                             by("منطقه", "Name_S_M"), by("تحصيلدار", "Name_ST"), by("خيابان", "Name_AM"),
                             by("تعداد تخليه", "left(C_Price::text, 5) || 'مرتبه'"), by("گروه", "G_Groh.Name_G"),
                             by("جذب كننده", "K_Jazb.Name_K_Jazb")}};
    // The braced list builds a QList in kind order 3, 5, 6, 7; table() orders all kinds by number
    // anyway.
    return {boxes, emptyings, overdue, finances};
}

// --- the kinds of the sister editions ---------------------------------------------------

// A source written as joins: the main object ("Object" or "Object Alias"),
// then each joined object as "[left ]Object[ Alias]:key[:taken from]", joined
// on the same key column on both sides, then the condition.
QString joins(const char *main, std::initializer_list<const char *> joined, const char *condition)
{
    // Splits "Object Alias" on blanks into its FROM text and the name the ON clauses use, the last
    // word being that name either way. "V_tmp_Khadamat KTT" gives ("V_tmp_Khadamat AS KTT",
    // "KTT"); "K_Jazb" gives ("K_Jazb", "K_Jazb").
    const auto named = [](const QString &object) {
        const QStringList p = object.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return std::make_pair(p.size() > 1 ? p[0] + QStringLiteral(" AS ") + p[1] : p[0], p.last());
    };
    // mainName is the default left side of every ON. A main object with an alias, like kind 18's
    // "V_tmp_Nemar_TG K_Nemar", therefore makes later joins compare against K_Nemar.
    const auto [mainText, mainName] = named(QString::fromUtf8(main));
    QString s = mainText;
    for (const char *j : joined) {
        QString text = QString::fromUtf8(j);
        // A "left " prefix selects LEFT JOIN, and mid(5) then drops exactly those five characters,
        // so "left K_X1:ID_K_X1" continues as "K_X1:ID_K_X1".
        const bool outer = text.startsWith(QLatin1String("left "));
        if (outer)
            text = text.mid(5);
        // The fields are object, key and optional source. Each entry needs at least the key after
        // a colon, and fields past the third are ignored.
        const QStringList p = text.split(QLatin1Char(':'));
        const auto [object, name] = named(p[0]);
        // Without a third field the key is taken from the main object. Under main "K_Nemar",
        // "K_Jazb:ID_K_Jazb" gives " INNER JOIN K_Jazb ON K_Nemar.ID_K_Jazb = K_Jazb.ID_K_Jazb",
        // while "AD_Mantaghe:ID_AM:AD_Koche" gives " INNER JOIN AD_Mantaghe ON AD_Koche.ID_AM =
        // AD_Mantaghe.ID_AM".
        const QString from = p.size() > 2 ? p[2] : mainName;
        // Both sides name the same key column, and the right side uses the alias when the joined
        // object has one. For example, "KT_Marasem KT:Code_TJ" under main "V_tmp_Khadamat KTT"
        // gives " INNER JOIN KT_Marasem AS KT ON KTT.Code_TJ = KT.Code_TJ".
        s += (outer ? QStringLiteral(" LEFT JOIN ") : QStringLiteral(" INNER JOIN ")) + object + QStringLiteral(" ON ")
             + from + QLatin1Char('.') + p[1] + QStringLiteral(" = ") + name + QLatin1Char('.') + p[1];
    }
    // Wraps the condition as " WHERE <condition> " with a trailing space, matching the boxes
    // sources, so a filter follows any joins() source the same way.
    return s + QStringLiteral(" WHERE ") + QString::fromUtf8(condition) + QLatin1Char(' ');
}

// A sister kind before its captions are resolved.
struct Sister_Kind
{
    // The kind number, unique among the sister kinds, and later the map key in table().
    int kind;
    // The finished source text: joins already expanded, but marks such as {n} and {main} still
    // unfilled.
    QString source;
    const char *unit;
    // Kept as a UTF-8 literal until table() converts it; an empty sum makes the chart figure a row
    // count.
    const char *sum;
    // Captions in the order their groupings are appended; resolve() looks each one up in
    // Caption_Table for this kind.
    std::vector<const char *> captions;
};

// Captions used by several kinds are named once, so the kind lists and the caption table spell
// them alike. resolve() compares text with qstrcmp, so a caption written inline, like "سال پوشش",
// matches just as well when both places spell it the same.
const char *const Jop = "شغل خير", *const Sex = "جنسيت", *const Archive = "بايگاني", *const Street = "خيابان",
                  *const Group = "گروه", *const Recruiter = "جذب كننده", *const Help = "نوع كمك",
                  *const Heading = "سرفصل كمك", *const HelpDate = "تاريخ كمك", *const Cashier = "صندوقدار",
                  *const Collector = "تحصيلدار", *const Elat = "علت تحت پوشش", *const Sahm = "سهم",
                  *const Khadamat = "نوع خدمات", *const Poshesh = "تحت پوشش", *const Maskan = "وضعيت مسكن",
                  *const Parvandeh = "وضعيت پرونده", *const Natije = "نتيجه تحقيق", *const Family = "عائله",
                  *const Nesbat = "نسبت", *const Tahsilat = "تحصيلات", *const Status = "وضعيت",
                  *const Health = "وضعيت سلامتي", *const Tahol = "وضعيت تاهل", *const Din = "دين",
                  *const Meliat = "مليت", *const AidHeading = "سرفصل كمك به مددجو";

// Lists the sister kinds before their captions are resolved. joins() runs for each entry whenever
// this is called, and table() calls it inside its one-time initialiser.
QList<Sister_Kind> sisterKinds()
{
    // Unit texts shared by many kinds, each starting with a blank.
    const char *people = " نفر", *rials = " ريال";
    // Kinds 1, 2, 12 and 13 name their views directly, with the station mark {n}. Kinds 12 and 13
    // end at the view name with no WHERE, unlike every other source in this list.
    return {
        {1, QStringLiteral("V_Tmp_Halvo_Chart_{n} WHERE Code_M > -1 "), " پرونده", "",
         {Elat, Sahm, Khadamat, Poshesh, Maskan, Parvandeh, Natije, Street, Archive, Family, "سال پوشش", "تاريخ پوشش",
          "تاريخ اعتبار", "تاريخ تحقيق"}},
        {2, QStringLiteral("V_M_Afrad M_Afrad INNER JOIN V_tmp_Halvo{n} AS M ON M_Afrad.Code_M = M.Code_M "
                           "INNER JOIN AD_Koche ON M.ID_AKx = AD_Koche.ID_AKx WHERE Code_AM > -1 "),
         people, "", {Nesbat, Sahm, Tahsilat, Status, Sex, Health, Tahol, Din, Meliat, "سال تولد", "تاريخ تولد", "سن مددجو"}},
        {4, joins("K_Nemar", {"K_Jazb:ID_K_Jazb", "G_Groh:ID_G_Groh", "AD_Koche:ID_AKx", "K_Jop:ID_K_Jop",
                              "AD_Mantaghe:ID_AM:AD_Koche"}, "Code_K > -1"),
         people, "", {Jop, Sex, Archive, Street, "تاريخ عضويت", Group, Recruiter}},
        {8, joins("V_tmp_Nemar_M", {"K_Jazb:ID_K_Jazb", "G_Groh:ID_G_Groh", "AD_Koche:ID_AKx", "K_Jop:ID_K_Jop",
                                    "AD_Mantaghe:ID_AM:AD_Koche", "K_SetN:ID_K_SetN", "K_Mantaghe:ID_K_M"},
                  "V_tmp_Nemar_M.Code_KM > -1"),
         people, "", {Jop, Sex, Archive, "مسير", Street, Heading, "شيوه پرداخت", "مبلغ", "تاريخ عضويت",
                      "تاريخ اتمام عضويت", Group, Recruiter}},
        {9, joins("K_Nemar", {"K_Jazb:ID_K_Jazb", "G_Groh:ID_G_Groh", "V_tmp_Kol:Code_K", "AD_Koche:ID_AKx",
                              "K_Jop:ID_K_Jop", "AD_Mantaghe:ID_AM:AD_Koche"}, "V_tmp_Kol.Code_K > -1"),
         rials, "Price", {Jop, Sex, Archive, Street, Help, Heading, HelpDate, Group, Recruiter}},
        {10, joins("V_tmp_Ghabz", {"K_Jazb:ID_K_Jazb", "G_Groh:ID_G_Groh", "K_Jop:ID_K_Jop", "AD_Mantaghe:ID_AM",
                                   "K_Tahsildar:Code_KT", "K_Mantaghe:ID_K_M"}, "V_tmp_Ghabz.BGN > 0"),
         rials, "Price", {Jop, Sex, "مسير", Street, Heading, "شيوه پرداخت", Collector, "نوع قبض", "تاريخ صدور",
                          "تاريخ وصول", Group, Recruiter}},
        {11, joins("V_tmp_Kol", {"V_M_Halvo:Code_M", "AD_Koche:ID_AKx:V_M_Halvo"}, "V_M_Halvo.Code_M > -1"),
         rials, "Price", {Help, Heading, Elat, Sahm, Khadamat, Poshesh, Maskan, Parvandeh, Natije, Street, Archive,
                          Family, HelpDate}},
        {12, QStringLiteral("V_tmp_Darman_Amar{n} "), rials, "Price",
         {"تخصص", "سرفصل درآمد از پزشك", AidHeading, Nesbat, Sahm, Tahsilat, Status, Sex, Health, Tahol, Din,
          Meliat, "تاريخ درمان", "سن بيمار"}},
        {13, QStringLiteral("V_tmp_Moarefi_Amar{n} "), rials, "",
         {"زمينه فعاليت", "سرفصل درآمد از نهادها", AidHeading, Nesbat, Sahm, Tahsilat, Status, Sex, Health, Tahol,
          Din, Meliat, "تاريخ معرفي", "سن مددجو"}},
        {14, joins("K_Nemar", {"K_Jazb:ID_K_Jazb", "G_Groh:ID_G_Groh", "V_tmp_Naghd:Code_K", "AD_Koche:ID_AKx",
                               "K_Jop:ID_K_Jop", "AD_Mantaghe:ID_AM:AD_Koche", "B_Dorvik:Code_SN:V_tmp_Naghd",
                               "left K_X1:ID_K_X1"}, "V_tmp_Naghd.Code_K > -1"),
         rials, "Price", {Jop, Sex, Archive, Street, Help, Cashier, HelpDate, Group, Recruiter}},
        {15, joins("V_tmp_K_Ghabz", {"K_Jazb:ID_K_Jazb", "G_Groh:ID_G_Groh", "B_Dorvik:Code_SN", "K_NG:ID_K_NG",
                                     "left K_Tahsildar:Code_KT", "left K_SetN:ID_K_SetN"},
                   "V_tmp_K_Ghabz.ID_K_D_Ghabz > -1"),
         " برگه", "", {"عنوان دسته قبض", "نوع قبض", Cashier, Collector, "حساب", "وضعيت قبض"}},
        {16, joins("K_Nemar_M", {"K_Jazb:ID_K_Jazb", "G_Groh:ID_G_Groh", "V_tmp_Naghd:Code_KM", "AD_Koche:ID_AKx",
                                 "K_Jop:ID_K_Jop", "AD_Mantaghe:ID_AM:AD_Koche", "B_Dorvik:Code_SN:V_tmp_Naghd",
                                 "left KM_X1:ID_KM_X1"}, "V_tmp_Naghd.Code_KM > -1"),
         rials, "V_tmp_Naghd.Price", {Jop, Sex, Archive, Street, Help, Cashier, HelpDate, Group, Recruiter}},
        {17, joins("K_Nemar_M", {"K_Jazb:ID_K_Jazb", "G_Groh:ID_G_Groh", "V_tmp_Kol:Code_KM", "AD_Koche:ID_AKx",
                                 "K_Jop:ID_K_Jop", "AD_Mantaghe:ID_AM:AD_Koche"}, "V_tmp_Kol.Code_KM > -1"),
         rials, "V_tmp_Kol.Price", {Jop, Sex, Archive, Street, Help, Heading, HelpDate, Group, Recruiter}},
        {18, joins("V_tmp_Nemar_TG K_Nemar", {"K_Jazb:ID_K_Jazb", "G_Groh:ID_G_Groh", "AD_Koche:ID_AKx",
                                              "K_Jop:ID_K_Jop", "AD_Mantaghe:ID_AM:AD_Koche"}, "Code_K > -1"),
         people, "", {"نوع خير", Jop, Sex, Archive, Street, "تاريخ عضويت", Group, "سن خير", Recruiter}},
        {19, joins("V_tmp_Kol", {"K_Jazb:ID_K_Jazb"}, "V_tmp_Kol.Code_S > -1"), rials, "V_tmp_Kol.Price",
         {Jop, Sex, Archive, Street, Help, Heading, HelpDate, Group, "نوع خير", Recruiter}},
        {20, joins("V_tmp_Naghd", {"K_Jazb:ID_K_Jazb", "B_Dorvik:Code_SN"}, "V_tmp_Naghd.Code_N > -1"), rials,
         "V_tmp_Naghd.Price", {Jop, Sex, Archive, Street, Help, Cashier, HelpDate, Group, "نوع خير", Recruiter}},
        {21, joins("V_tmp_Khadamat KTT", {"KT_Marasem KT:Code_TJ", "AD_Koche:ID_AKx:KT", "AD_Mantaghe:ID_AM:AD_Koche",
                                          "KT_Taj:ID_KT_Taj:KT", "K_SetN:ID_K_SetN:KT", "KT_Noe:ID_KT_Noe:KT"},
                   "KT.Code_TJ > -1"),
         rials, "KTT.Price", {"مرحوم/مرحومه", "تاريخ ثبت", "تاريخ مراسم", "تاريخ برگشت", Street, "حساب درآمد", "نوع سفارش"}},
        {22, joins("V_tmp_Khadamat_P KTT", {"KT_Marasem KT:Code_TJ", "AD_Koche:ID_AKx:KT", "AD_Mantaghe:ID_AM:AD_Koche",
                                            "KT_Taj:ID_KT_Taj:KT", "K_SetN:ID_K_SetN:KT", "KT_Noe:ID_KT_Noe:KT",
                                            "B_Dorvik:Code_SN"}, "KT.Code_TJ > -1"),
         rials, "KTT.Price", {"مرحوم/مرحومه", "تاريخ ثبت", "تاريخ مراسم", "تاريخ برگشت", Street, "حساب درآمد",
                              "نوع سفارش", "تاريخ پرداخت", Cashier}},
        {23, joins("V_tmp_Nemar_M", {"K_Jazb:ID_K_Jazb", "G_Groh:ID_G_Groh", "AD_Koche:ID_AKx", "K_Jop:ID_K_Jop",
                                     "AD_Mantaghe:ID_AM:AD_Koche", "K_SetN:ID_K_SetN", "K_Mantaghe:ID_K_M"},
                   "V_tmp_Nemar_M.Code_KM > -1"),
         rials, "Price", {Jop, Sex, Archive, "مسير", Street, Heading, "شيوه پرداخت", "مبلغ", "تاريخ عضويت",
                          "تاريخ اتمام عضويت", Group, Recruiter}},
        {24, joins("K_Nemar", {"K_Jazb:ID_K_Jazb", "G_Groh:ID_G_Groh", "V_tmp_Bedehi:Code_K", "AD_Koche:ID_AKx",
                               "K_Jop:ID_K_Jop", "AD_Mantaghe:ID_AM:AD_Koche", "K_NBedehi:ID_K_NBedehi:V_tmp_Bedehi",
                               "K_Tahsildar:Code_KT:V_tmp_Bedehi"}, "V_tmp_Bedehi.Code_K > -1"),
         rials, "V_tmp_Bedehi.Price", {Jop, Sex, Archive, Street, Help, "نوع تعهد", "تاريخ تعهد", Group, Recruiter,
                                       Collector, Status}},
        {25, joins("K_Nemar_M", {"K_Jazb:ID_K_Jazb", "G_Groh:ID_G_Groh", "V_tmp_Bedehi:Code_KM", "AD_Koche:ID_AKx",
                                 "K_Jop:ID_K_Jop", "AD_Mantaghe:ID_AM:AD_Koche", "K_NBedehi:ID_K_NBedehi:V_tmp_Bedehi",
                                 "K_Tahsildar:Code_KT:V_tmp_Bedehi"}, "V_tmp_Bedehi.Code_KM > -1"),
         rials, "V_tmp_Bedehi.Price", {Jop, Sex, Archive, Street, Help, "نوع تعهد", "تاريخ تعهد", Group, Recruiter,
                                       Collector, Status}},
        {26, joins("V_tmp_Bedehi", {"K_Jazb:ID_K_Jazb", "K_NBedehi:ID_K_NBedehi", "K_Tahsildar:Code_KT"},
                   "V_tmp_Bedehi.Code_B > -1"),
         rials, "V_tmp_Bedehi.Price", {Jop, Sex, Archive, Street, Help, "نوع تعهد", "تاريخ تعهد", Group, "نوع خير",
                                       Recruiter, Collector, Status}},
        {29, joins("V_tmp_Darkhast", {"V_M_Afrad:Code_AM", "V_M_Halvo:Code_M", "AD_Koche:ID_AKx:V_M_Halvo"},
                   "V_M_Halvo.Code_M > -1"),
         rials, "Price", {"نوع", "نتيجه", "نوع پرداخت", Elat, Nesbat, Sahm, Khadamat, Poshesh, Maskan, Parvandeh,
                          Natije, Street, Archive, Family, "تاريخ مصوبه"}},
        {30, joins("V_tmp_Faktor", {"V_M_Halvo:Code_M", "AD_Koche:ID_AKx:V_M_Halvo"}, "V_M_Halvo.Code_M > -1"),
         rials, "Price", {Heading, HelpDate, Elat, Sahm, Khadamat, Poshesh, Maskan, Parvandeh, Natije, Street, Archive,
                          Family, "وضعيت حواله"}},
    };
}

// The caption table: a caption's expression for the kinds listed.
struct Caption_Row
{
    // Matched against a kind's caption by text, not by pointer.
    const char *caption;
    // Either a plain SQL expression or one of month:, year:, age: followed by a date column. Marks
    // such as {main} stay until Chart_Select_Sql fills them.
    const char *expression;
    // The kinds this row applies to. A caption listed by a kind that no row covers keeps an empty
    // group expression.
    std::vector<int> kinds;
};

// Rows sharing a caption give different expressions per kind: Street is Name_KM for kinds 1, 11,
// 29 and 30 and Name_AM for the others. resolve() takes the first row listing the kind, so row
// order matters only where two such rows list the same kind.
const std::vector<Caption_Row> Caption_Table = {
    {Elat, "Name_M_Elat", {1, 11, 29, 30}},
    {Sahm, "Name_M_Sahm", {1, 2, 11, 12, 13, 30}},
    {Sahm, "V_M_Afrad.Name_M_Sahm", {29}},
    {Khadamat, "Name_M_Khadamat", {1, 11, 29, 30}},
    {Poshesh, "Name_M_Poshesh", {1, 11, 29, 30}},
    {Maskan, "Name_M_Maskan", {1, 11, 29, 30}},
    {Parvandeh, "Name_M_Parvandeh", {1, 11, 29, 30}},
    {Natije, "Name_M_Natije", {1, 11, 29, 30}},
    {Street, "Name_KM", {1, 11, 29, 30}},
    {Street, "Name_AM", {4, 8, 9, 10, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}},
    {Archive, "{main}.Get_BGN(BGN)", {1, 4, 8, 18, 23}},
    {Archive, "{main}.Get_BGN(K_Nemar.BGN)", {9, 14, 24}},
    {Archive, "{main}.Get_BGN(V_M_Halvo.BGN)", {11, 29, 30}},
    {Archive, "{main}.Get_BGN(K_Nemar_M.BGN)", {16, 17, 25}},
    {Archive, "{main}.Get_BGN(K_BGN)", {19, 20, 26}},
    {Family, "left(Num_Afrad(Code_M, 1)::text, 5) || 'نفره'", {1}},
    {Family, "left(Num_Afrad(V_M_Halvo.Code_M, 1)::text, 5) || 'نفره'", {11, 29, 30}},
    {"سال پوشش", "year:Date_P", {1}},
    {"تاريخ پوشش", "month:Date_P", {1}},
    {"تاريخ اعتبار", "month:Date_E", {1}},
    {"تاريخ تحقيق", "month:Date_T", {1}},
    {Nesbat, "Name_M_Nesbat", {2, 12, 13, 29}},
    {Tahsilat, "Name_M_Tahsilat", {2, 12, 13}},
    {Status, "Name_M_Vaziat", {2, 12, 13}},
    {Status, "Vaziat", {24, 25, 26}},
    {Sex, "Name_Jens", {2, 12, 13}},
    {Sex, "Jens(Jens)", {4, 8, 10, 18, 19, 20, 23, 26}},
    {Sex, "Jens(K_Nemar.Jens)", {9, 14, 24}},
    {Sex, "Jens(K_Nemar_M.Jens)", {16, 17, 25}},
    {Health, "Name_M_Jesm", {2, 12, 13}},
    {Tahol, "Name_M_Tahol", {2, 12, 13}},
    {Din, "Name_M_Din", {2, 12, 13}},
    {Meliat, "Name_M_Meliat", {2, 12, 13}},
    {"سال تولد", "year:M_Afrad.Date_T", {2}},
    {"تاريخ تولد", "month:M_Afrad.Date_T", {2}},
    {"سن مددجو", "age:M_Afrad.Date_T", {2}},
    {"سن مددجو", "age:Date_T", {13}},
    {Jop, "Name_K_Jop", {4, 8, 9, 10, 14, 16, 17, 18, 19, 20, 23, 24, 25, 26}},
    {"تاريخ عضويت", "month:Date_S", {4, 8, 18, 23}},
    {Group, "G_Groh.Name_G", {4, 8, 9, 10, 14, 16, 17, 18, 23, 24, 25}},
    {Group, "Name_G", {19, 20, 26}},
    {Recruiter, "K_Jazb.Name_K_Jazb", {4, 8, 9, 10, 14, 16, 17, 18, 19, 20, 23, 24, 25, 26}},
    {"مسير", "Name_K_M", {8, 10, 23}},
    {Heading, "Name_K_SetN", {8, 10, 23}},
    {Heading, "Name_K_Set", {9, 17, 19}},
    {Heading, "Name_M_Set", {11}},
    {Heading, "Name_M_SetK", {30}},
    {"شيوه پرداخت", Period, {8, 10, 23}},
    {"مبلغ", "left(CAST(Price AS bigint)::text, 10) || 'ريالي'", {8, 23}},
    {"تاريخ اتمام عضويت", "month:Date_E", {8, 23}},
    {Help, "Noe_Komak", {9, 17, 19}},
    {Help, "Name_Noe", {11}},
    {Help, "Name_K_SetN", {14, 16, 20, 24, 25, 26}},
    {HelpDate, "month:V_tmp_Kol.Date_S", {9, 11, 17, 19}},
    {HelpDate, "month:V_tmp_Naghd.Date_N", {14, 16, 20}},
    {HelpDate, "month:V_tmp_Faktor.Date_F", {30}},
    {Collector, "Name_KT", {10, 15}},
    {Collector, "K_Tahsildar.Name_KT", {24, 25, 26}},
    {"نوع قبض", "Noe_Ghabz", {10}},
    {"نوع قبض", "Name_K_NG", {15}},
    {"تاريخ صدور", "month:V_tmp_Ghabz.Date_S", {10}},
    {"تاريخ وصول", "month:V_tmp_Ghabz.Date_V", {10}},
    {"تخصص", "Name_D_Takhasos", {12}},
    {"سرفصل درآمد از پزشك", "Name_M_SetN", {12}},
    {AidHeading, "Name_M_SetNP", {12, 13}},
    {"تاريخ درمان", "month:Date_DM", {12}},
    {"سن بيمار", "age:Date_T", {12}},
    {"زمينه فعاليت", "Name_M_Nahad", {13}},
    {"سرفصل درآمد از نهادها", "Name_M_SetN", {13}},
    {"تاريخ معرفي", "month:Date_MR", {13}},
    {Cashier, "Name_SN || ' ' || Fame_SN", {14, 15, 16, 20}},
    {Cashier, "Name_SN", {22}},
    {"عنوان دسته قبض", "Name_K_D_Ghabz", {15}},
    {"حساب", "Name_K_SetN", {15}},
    {"وضعيت قبض", "Noe_PGhabz(V_tmp_K_Ghabz.BGN)", {15}},
    {"نوع خير", "Noe_Nemar", {18, 19, 20, 26}},
    {"سن خير", "age:Date_T", {18}},
    {"مرحوم/مرحومه", "Name_KT_Taj", {21, 22}},
    {"تاريخ ثبت", "month:Date_TJ", {21, 22}},
    {"تاريخ مراسم", "month:Date_M", {21, 22}},
    {"تاريخ برگشت", "month:Date_B", {21, 22}},
    {"حساب درآمد", "Name_K_SetN", {21, 22}},
    {"نوع سفارش", "Name_KT_Noe", {21, 22}},
    {"تاريخ پرداخت", "month:Date_TP", {22}},
    {"نوع تعهد", "Name_K_NBedehi", {24, 25, 26}},
    {"تاريخ تعهد", "month:V_tmp_Bedehi.Date_B", {24, 25, 26}},
    {"نوع", "Name_M_MG", {29}},
    {"نتيجه", "Name_M_SNatije", {29}},
    {"نوع پرداخت", "Name_M_SPardakht", {29}},
    {"تاريخ مصوبه", "month:V_tmp_Darkhast.Date_ED", {29}},
    {"وضعيت حواله", "Vaziat_H", {30}},
};

// The grouping of a caption in a kind; an empty group when the table has none.
Chart_Grouping resolve(const char *caption, int kind)
{
    // Linear scan: the first row with the same caption text whose kind list holds this kind
    // decides the grouping.
    for (const Caption_Row &row : Caption_Table) {
        if (qstrcmp(row.caption, caption) != 0 || std::find(row.kinds.begin(), row.kinds.end(), kind) == row.kinds.end())
            continue;
        const QString e = QString::fromUtf8(row.expression);
        // section(':', 1) takes everything after the first colon, so "month:V_tmp_Kol.Date_S"
        // gives "V_tmp_Kol.Date_S". For a plain expression the result is computed but unused.
        const QString x = e.section(QLatin1Char(':'), 1);
        if (e.startsWith(QLatin1String("month:")))
            return byMonth(caption, x.toUtf8().constData());
        if (e.startsWith(QLatin1String("year:"))) {
            // The year label is also the date key, so year groups are ordered by that text. Every
            // label shares the same prefix and a four-digit year, which keeps them in calendar
            // order.
            const QString g = QStringLiteral("'سال' || left(%1, 4)").arg(x);
            return {QString::fromUtf8(caption), g, g};
        }
        if (e.startsWith(QLatin1String("age:")))
            return {QString::fromUtf8(caption),
                    QStringLiteral("'ساله' || left(({year} - CAST(left(%1, 4) AS integer))::text, 15)").arg(x), {}};
        // Any other expression goes through by() unchanged, as its original UTF-8 literal, with no
        // date key.
        return by(caption, row.expression);
    }
    // No row for this caption and kind: the grouping keeps its caption, with empty group and date
    // texts.
    return {QString::fromUtf8(caption), {}, {}};
}

const QList<Chart_Kind_Def> &table()
{
    // Built once, on first use. Both lists are merged into a QMap keyed by kind, so a sister kind
    // with a boxes number would replace the boxes kind, but 3, 5, 6 and 7 do not occur among the
    // sister kinds.
    static const QList<Chart_Kind_Def> all = [] {
        QMap<int, Chart_Kind_Def> byKind;
        for (const Chart_Kind_Def &k : boxesKinds())
            byKind.insert(k.kind, k);
        for (const Sister_Kind &s : sisterKinds()) {
            // Unit and sum become QStrings here; the groupings start empty and are filled caption
            // by caption, in the listed order.
            Chart_Kind_Def k{s.kind, s.source, QString::fromUtf8(s.unit), QString::fromUtf8(s.sum), {}};
            for (const char *caption : s.captions)
                k.groupings.append(resolve(caption, s.kind));
            byKind.insert(k.kind, k);
        }
        // values() returns the entries sorted by key, so the table is in ascending kind order.
        return byKind.values();
    }();
    return all;
}

} // namespace

// Linear search of the merged table. An unknown kind yields a definition carrying only that
// number, with empty source, unit, sum and groupings.
Chart_Kind_Def Chart_Kind_Find(int kind)
{
    for (const Chart_Kind_Def &k : table())
        if (k.kind == kind)
            return k;
    return Chart_Kind_Def{kind, {}, {}, {}, {}};
}

// Returns a copy of the merged table, in ascending kind order.
QList<Chart_Kind_Def> Chart_Kinds() { return table(); }

QString Chart_Select_Sql(const Chart_Kind_Def &kind, const Chart_Grouping &grouping, const QString &filter)
{
    // fill() resolves the marks in each text taken from the definition: the group, the date key
    // and the source. The filter is used as given.
    const auto fill = [](QString s) {
        // {main} becomes the connection's schema, or a fixed default schema name when the
        // connection reports none.
        s.replace(QLatin1String("{main}"), Con.schema().isEmpty() ? QStringLiteral("e_sumtara") : Con.schema());
        // {n} becomes the station number ID_Sys, which selects per-station views such as
        // V_tmp_Halvo{n}.
        s.replace(QLatin1String("{n}"), QString::number(ID_Sys));
        // {year} becomes the first four characters of Date_Today, passed through Sql_Num; the age
        // groupings subtract birth years from it.
        s.replace(QLatin1String("{year}"), Sql_Num(Date_Today.left(4)));
        return s;
    };
    // The filled group expression is used four times: as Onvan, inside COUNT, in GROUP BY and in
    // HAVING.
    const QString g = fill(grouping.group);
    // Without a date, the key is the literal '', so CDate is the same on every row and ordering
    // falls to Onvan.
    const QString dateKey = grouping.date.isEmpty() ? QStringLiteral("''") : fill(grouping.date);
    // An empty sum makes the figure a count of non-null group values, the same as CJame. Otherwise
    // the sum column is cast to bigint and added, e.g. Sum(CAST(Price AS bigint)) for kind 9.
    const QString figure = kind.sum.isEmpty() ? QStringLiteral("COUNT(%1)").arg(g)
                                              : QStringLiteral("Sum(CAST(%1 AS bigint))").arg(kind.sum);
    // The multi-argument arg fills %1 to %6 in one pass, so a percent sign inside an inserted text
    // is not substituted again. The filter lands right after the source, which ends in a WHERE
    // condition except for kinds 12 and 13. A date key joins GROUP BY because it is selected
    // unaggregated, and HAVING drops the group whose label is NULL.
    return QStringLiteral("SELECT %1 AS Onvan, %2 AS Jame, COUNT(%1) AS CJame, %3 AS CDate FROM %4 %5 GROUP BY %1%6 "
                          "HAVING (NOT (%1 IS NULL)) ORDER BY CDate, Onvan, Jame")
        .arg(g, figure, dateKey, fill(kind.source), filter,
             grouping.date.isEmpty() ? QString() : QStringLiteral(", ") + dateKey);
}
