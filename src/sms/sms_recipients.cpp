/*
 * Holds the SQL pieces and helpers that group messaging builds on. Recipients are read through one
 * temporary view per station, named from ID_Sys, and SMS_Build_View always drops that view before
 * creating it again. The per-kind table joins a select piece, a payment column and a from piece
 * into the view's text; kinds that hold one person end that text with a literal code.
 * SMS_Count_Parts sizes a message into parts, and SMS_Queue_Write inserts queue rows into SMS_Send
 * in chunks of bound arrays under one transaction guard.
 */
#include "sms/sms_recipients.h"
#include "sms/smslink.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/paymentid.h"
#include "core/winsock.h"
#include <QSqlError>
#include <algorithm>
#include <QSqlQuery>

// The SQL form of SMS_Valid_Mobile's test, for use inside a WHERE clause.
const QString SMS_Valid_Mobile_Sql = QStringLiteral("length(Mobile) = 11 And left(Mobile,2) = '09'");

QString SMS_View_Name()
{
    return QStringLiteral("V_tmp_SMS_") + QString::number(ID_Sys);
}

void SMS_Drop_View()
{
    // A procedure call takes no bound values: the name goes in quoted.
    MDL_Command_Recordset(Con_H, QStringLiteral("CALL Del_Filde(") + Sql_Text(SMS_View_Name()) + QLatin1Char(')'), true);
}

// Dropping first lets the view be redefined with another column list; CREATE VIEW fails while a
// view of that name still exists. selectText must begin with the " As Select" part, since it is
// appended straight after the name.
bool SMS_Build_View(const QString &selectText)
{
    SMS_Drop_View();
    return MDL_Command_Recordset(Con_H, QStringLiteral("CREATE TEMP VIEW ") + SMS_View_Name() + selectText, true);
}

// --- the kinds' views ------------------------------------------------------------------

namespace {

// Each select piece stops after its last column, because SMS_Kind_View_Sql puts the payment column
// right after it. Donor_Select serves both the donor kind and the group donor kind.
const char *const Donor_Select = " As Select Code_K, Code_K as Code_S,Mobile,Tel,Name_K || ' ' || Fame_K As Name_S,"
                                 "Get_Add(ID_AKx,P_ADD) as P_ADD,Jens(Jens) as Onvan ";
const char *const Box_Select = " As Select Code_S,Code_S as Code_SS,Mobile,Name_S || ' ' || Fame_S As Name_S,Tel,"
                               "Get_Add(S_DORVIK.ID_AKx,P_ADD,Pelak) as P_ADD,jens(Jens) as Onvan ";
const char *const Box_From = " From S_DORVIK INNER JOIN AD_Koche ON S_DORVIK.ID_AKx = AD_Koche.ID_AKx "
                             "INNER JOIN  AD_Mantaghe ON AD_Koche.ID_AM = AD_Mantaghe.ID_AM ";
// The person of a sheep order: its donor, else its participating donor.
#define SHEEP_PERSON                                                                                                 \
    ",COALESCE(Jens(K.Jens),Jens(KM.Jens)) as Onvan ,COALESCE(K.Tel,KM.Tel) as Tel,"                                  \
    "COALESCE(K.Mobile,KM.Mobile) as Mobile,"                                                                        \
    "COALESCE(K.Name_K || ' ' || K.Fame_K,KM.Name_KM || ' ' || KM.Fame_KM) as Name_S,"                               \
    "COALESCE(Get_Add(K.ID_AKx,K.P_ADD),Get_Add(KM.ID_AKx,KM.P_ADD)) as P_ADD "

// Gives the recipient kind a payment column through Mdl_PaymentId_None, called with the same two
// arguments as the other kinds' builders.
QString noPayment(bool bare, const QString &prefix)
{
    return Mdl_PaymentId_None(bare, prefix);
}

// The prefix is the alias of the payment column's table in the from piece, such as "T." for
// ceremony payments and "BP." for sheep payments, and is empty where the table has no alias. Only
// the recipient and sponsor kinds set onePerson, and their from pieces end in "= ", waiting for
// the code. A sheep order's price uses Vazn when Zebh_Vazn is 0, else Zebh_Vazn, times the price,
// cast to bigint.
const QList<SMS_Kind_View> Kind_Views = {
    {SMS_Kind_Donor, Donor_Select, Mdl_PaymentId_10, "", " From K_Nemar ", false},
    {SMS_Kind_Donor_M,
     " As Select Code_KM, Code_KM as Code_S,Mobile,Tel,Name_KM || ' ' || Fame_KM As Name_S,"
     "Get_Add(ID_AKx,P_ADD) as P_ADD,Jens(Jens) as Onvan ",
     Mdl_PaymentId_11, "", " From K_Nemar_M ", false},
    {SMS_Kind_Box, Box_Select, Mdl_PaymentId_17, "", Box_From, false},
    {SMS_Kind_Recipient,
     " As Select Distinct M_Halvo.Code_M as Code_S,M_Halvo.Code_M,Mobile,Name_Halvo(M_Halvo.Code_M) AS Name_S,Tel,"
     "Get_Add(M_Halvo.ID_AKx,P_ADD) as P_ADD,Onvan(Jens) as Onvan ",
     noPayment, "",
     "  From M_Halvo INNER JOIN M_Afrad ON M_Halvo.Code_M = M_Afrad.Code_M "
     "INNER JOIN AD_Koche ON M_Halvo.ID_AKx = AD_Koche.ID_AKx Left Join MM_Emkan On MM_Emkan.Code_M = M_Halvo.Code_M "
     "Left Join MM_MXM On MM_MXM.Code_M = M_Halvo.Code_M Where M_Halvo.Code_M = ",
     true},
    {SMS_Kind_Sponsor,
     " As SELECT Code_MH AS Code_S, Code_MH, Mobile, Name_MH || ' ' || Fame_MH AS Name_S, Tel, "
     "Get_Add(ID_AKx, P_ADD) AS P_ADD, Jens_MH(Jensiat) AS Onvan ",
     Mdl_PaymentId_18, "", " FROM M_Hami Where Code_MH = ", true},
    {SMS_Kind_Ceremony,
     " As Select Code_TJ, Code_TJ as Code_S,Mobile,Price,Date_TJ as Date_S,Tel,Name_TJ As Name_S,"
     "Get_Add(ID_AKx,P_ADD) as P_ADD,'' as Onvan ",
     Mdl_PaymentId_14, "", " From KT_Marasem ", false},
    {SMS_Kind_Ceremony_Pay,
     " As Select Code_TP, Code_TP as Code_S,Mobile,P.Price,Date_TP as Date_S,Tel,Name_TJ As Name_S,"
     "Get_Add(ID_AKx,P_ADD) as P_ADD,'' as Onvan ",
     Mdl_PaymentId_14, "T.", "  From KT_Pardakht P Inner Join KT_Marasem T On P.Code_TJ = T.Code_TJ", false},
    {SMS_Kind_Sheep,
     " As Select Code_BB, Code_BB as Code_S,case Zebh_Vazn when 0 then "
     "cast((BB.Price*cast(Vazn as numeric(19,4))) as bigint) else "
     "cast((BB.Price*cast(Zebh_Vazn as numeric(19,4))) as bigint) end as Price,Date_BB as Date_S " SHEEP_PERSON,
     Mdl_PaymentId_15, "",
     " From BB_Sefaresh BB Left JOIN K_Nemar K ON BB.Code_K = K.Code_K Left JOIN K_Nemar_M KM ON BB.Code_KM = KM.Code_KM ",
     false},
    {SMS_Kind_Sheep_Pay, " As Select Code_BBP, Code_BBP as Code_S,BP.Price,Date_BBP as Date_S " SHEEP_PERSON,
     Mdl_PaymentId_15, "BP.",
     " From BB_Pardakht BP Inner Join BB_Sefaresh BB On BP.Code_BB = BB.Code_BB Left JOIN K_Nemar K ON "
     "BB.Code_K = K.Code_K Left JOIN K_Nemar_M KM ON BB.Code_KM = KM.Code_KM",
     false},
    {SMS_Kind_Group_Donor, Donor_Select, Mdl_PaymentId_10, "", " From K_Nemar", false},
};
#undef SHEEP_PERSON

} // namespace

const QList<SMS_Kind_View> &SMS_Kind_Views()
{
    return Kind_Views;
}

// The first entry of the kind wins. For one-person kinds the code is written into the text by
// Sql_Num: kind SMS_Kind_Sponsor with code 25 ends in "Where Code_MH = " followed by 25. An
// unlisted kind gives empty text.
QString SMS_Kind_View_Sql(qint32 kind, double code)
{
    for (const SMS_Kind_View &v : Kind_Views) {
        if (v.kind != kind)
            continue;
        QString sql = QString::fromUtf8(v.select) + v.payment(false, QString::fromUtf8(v.prefix)) + QString::fromUtf8(v.from);
        if (v.onePerson)
            sql += Sql_Num(code);
        return sql;
    }
    return QString();
}

// Compares the last five characters of Date_TV with monthDay, such as "05/12". Unlike the box
// kind, no payment column is added.
QString SMS_Birthday_View_Sql(const QString &monthDay)
{
    return QString::fromUtf8(Box_Select) + QString::fromUtf8(Box_From) + QStringLiteral(" WHERE right(Date_TV,5) = ")
           + Sql_Text(monthDay);
}

// --- the part counter -------------------------------------------------------------------

SMS_Parts SMS_Count_Parts(const QString &text)
{
    SMS_Parts p;
    p.length = int(text.size());
    bool wide = false;
    // Characters below 0x80 never change the part size. A character that maps to more than one
    // byte, to '?', or to a byte above 200 switches to 70-character parts and ends the scan.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            continue;
        // The code page's own byte, or its closest form; a character it
        // cannot hold at all goes out in the wide encoding.
        const QByteArray b = Ansi_Bytes(QString(c));
        if (b.size() != 1 || b[0] == '?' || uchar(b[0]) > 200) {
            wide = true;
            break;
        }
    }
    // With 160: length 0 gives d 1, e 160, so 0 parts and 0 free. Length 150 gives 1 part, 10
    // free. Length 160 gives d 2, e 160, so 1 part, 0 free. Length 161 gives 2 parts, 159 free.
    const int size = wide ? 70 : 160;
    const int d = p.length / size + 1;
    const int e = d * size - p.length;
    p.parts = e == size ? d - 1 : d;
    p.free = e == size ? 0 : e;
    return p;
}

// --- the queue --------------------------------------------------------------------------

QString SMS_Array_Literal(const QVariantList &values)
{
    // Quotes every element, escaping backslash and double quote with a backslash; Null becomes
    // bare NULL. The values a"b, Null and 12 give {"a\"b",NULL,"12"}, and an empty list gives {}.
    QString out = QStringLiteral("{");
    for (int i = 0; i < values.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        const QVariant &v = values[i];
        if (!v.isValid() || v.isNull()) {
            out += QStringLiteral("NULL");
            continue;
        }
        QString t = v.toString();
        t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        out += QLatin1Char('"') + t + QLatin1Char('"');
    }
    return out + QLatin1Char('}');
}

bool SMS_Queue_Write(const SMS_Queue_Head &head, const QList<SMS_Queue_Row> &rows,
                     const std::function<void(int, int)> &progress)
{
    // No rows: nothing is written and the call counts as a success.
    if (rows.isEmpty())
        return true;
    // The sister editions' key columns the rows use, in first-use order.
    QStringList keys;
    // Names compare case-insensitively, so Code_K and code_k share one column; the spelling met
    // first is the one written.
    for (const SMS_Queue_Row &r : rows)
        if (!r.keyName.isEmpty() && !keys.contains(r.keyName, Qt::CaseInsensitive))
            keys << r.keyName;

    QString columns = QStringLiteral("Date_Send,Onvan,ID_S_SMS,BGN,Matn_SMS,Mobile");
    QString picks = QStringLiteral("r.t,r.m");
    QString arrays = QStringLiteral("CAST(? AS text[]),CAST(? AS text[])");
    QString names = QStringLiteral("t,m");
    if (head.withCodeS) {
        columns += QStringLiteral(",Code_S");
        picks += QStringLiteral(",r.c");
        arrays += QStringLiteral(",CAST(? AS numeric[])");
        names += QStringLiteral(",c");
    }
    for (int k = 0; k < keys.size(); ++k) {
        columns += QLatin1Char(',') + keys[k];
        picks += QStringLiteral(",r.k%1").arg(k);
        arrays += QStringLiteral(",CAST(? AS numeric[])");
        names += QStringLiteral(",k%1").arg(k);
    }
    // Date, title and kind id are single bound values and BGN is the constant 1. Every per-row
    // column comes from arrays unnested side by side, and WITH ORDINALITY with ORDER BY r.o keeps
    // the rows' order. With Code_S and two keys, the names become t,m,c,k0,k1,o.
    const QString sql = QStringLiteral("INSERT INTO SMS_Send (") + columns + QStringLiteral(") SELECT ?,?,?,1,") + picks
                        + QStringLiteral(" FROM unnest(") + arrays + QStringLiteral(") WITH ORDINALITY AS r(") + names
                        + QStringLiteral(",o) ORDER BY r.o");

    Transaction_Guard tx(Con_H);
    // 12001 rows go as three statements of 5000, 5000 and 2001 rows, and progress hears
    // (5000,12001), (10000,12001) and (12001,12001).
    constexpr int chunk = 5000;
    const int total = int(rows.size());
    for (int first = 0; first < total; first += chunk) {
        const int last = std::min(total, first + chunk);
        QVariantList texts, mobiles, codes;
        QList<QVariantList> keyValues(keys.size());
        for (int i = first; i < last; ++i) {
            const SMS_Queue_Row &r = rows[i];
            texts << r.text;
            mobiles << r.mobile;
            codes << r.codeS;
            for (int k = 0; k < keys.size(); ++k)
                keyValues[k] << (r.keyName.compare(keys[k], Qt::CaseInsensitive) == 0 ? r.keyValue : QVariant());
        }
        // The order matches the ? marks: the three head values, then the arrays in column order.
        QVariantList binds{head.date, head.title, head.kindId, SMS_Array_Literal(texts), SMS_Array_Literal(mobiles)};
        if (head.withCodeS)
            binds << SMS_Array_Literal(codes);
        for (const QVariantList &k : keyValues)
            binds << SMS_Array_Literal(k);
        // A failed chunk returns false at once, and progress is not called for it.
        if (!MDL_Command_Recordset(Con_H, sql, true, binds))
            return false;
        if (progress)
            progress(last, total);
    }
    QSqlError err;
    // The commit happens once, after every chunk was inserted; its error text is shown in a
    // message box.
    if (tx.ok() && !tx.Commit(&err)) {
        Mdl_MsgBox(err.text(), 4);
        return false;
    }
    return true;
}
