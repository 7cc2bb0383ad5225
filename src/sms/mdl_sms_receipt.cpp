/*
 * Builds and offers the message a person gets once a transaction with them is saved.
 * Mdl_SMS_Receipt finds the case in the Cases table and reads that case's template and switch from
 * the settings row of ID_SH. It then opens the person's query, assembled from the case's first
 * piece, payment column and body. The row's columns pass through SMS_Value_Text and SMS_Fill into
 * the template. If a valid mobile was found and the filled text fits SMS_Max_Text, the text goes
 * to a frm_SMS_Send window together with the mobile, the person's code and the case's record kind.
 */
#include "sms/mdl_sms_receipt.h"
#include "sms/frm_sms_send.h"
#include "sms/smslink.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/paymentid.h"
#include "ui/form.h"
#include <QRegularExpression>
#include <cmath>

// A Null or invalid value gives empty text. A whole double or float below 1e15 in magnitude prints
// as an integer, so 350.0 gives "350". Any other double is written with four decimals and its
// trailing zeros and dot cut: 12.5 becomes "12.5000" and then "12.5".
QString SMS_Value_Text(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const double d = value.toDouble();
        // The 1e15 bound keeps the value well inside qint64 and inside the range where a double
        // holds every integer exactly.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        QString t = QString::number(d, 'f', 4);
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
        return t;
    }
    // Other types go through toString. Only text shaped as digits, dot, digits is trimmed:
    // "350.0000" gives "350" and "-0.50" gives "-0.5", while "12" and "1e5" stay as they are.
    QString t = value.toString();
    // A decimal as the server writes it ("350.0000"): without its trailing zeros.
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+\\.[0-9]+$"));
    if (decimal.match(t).hasMatch()) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

// Each replacement runs over the text as already changed by the earlier ones. So a value that
// contains a later placeholder is filled as well: if @NAME's value holds "@TEL", the @TEL step
// replaces it too.
QString SMS_Fill(QString text, const QList<QPair<QString, QString>> &values)
{
    for (const auto &[placeholder, value] : values)
        text.replace(placeholder, value, Qt::CaseSensitive);
    return text;
}

// Only the string form is tested, with no check that the other nine characters are digits. A
// number-typed value would lose its leading zero in toString and fail.
bool SMS_Valid_Mobile(const QVariant &mobile)
{
    if (!mobile.isValid() || mobile.isNull())
        return false;
    const QString m = mobile.toString();
    return m.size() == 11 && m.startsWith(QStringLiteral("09"));
}

namespace {

// One transaction case: where its template and switch are, the person's
// query in its pieces, and the record kind the message is about.
struct Receipt_Case
{
    short kase;
    const char *settings;   // the template and the switch of the settings row ID_SH = ?
    const char *first;      // the person's query: the first piece,
    QString (*payment)();   // the payment identifier column,
    const char *body;       // and the rest, ending where the record code is bound
    // Handed to frm_SMS_Send as Noe_Software; the box, donor and group-donor kinds here are the
    // ones used by the per-kind views.
    qint32 kind;
};

QString paymentBox() { return Mdl_PaymentId_17(false, QStringLiteral("K.")); }
QString paymentDonor() { return Mdl_PaymentId_10(false, QStringLiteral("K.")); }
QString paymentDonorM() { return Mdl_PaymentId_11(false, QStringLiteral("K.")); }
// A receipt's identifier is the receipt's own, not one of the donor's rows:
// it is computed from the receipt number, bound as the query's first value.
QString paymentReceipt() { return QStringLiteral(",PaymentId_Meli(12,CAST(? AS bigint),0) as Payment_ID_Meli "); }

// Each body ends in "Having ... = ?", which takes the person's code as the last bound value.
// Sum_Price totals all of the person's joined rows, not only this transaction. The cash cases 2
// and 4 share the K_Setting columns SMS_Matn_K/SMS_K, and the goods cases 5 and 6 share
// SMS_Matn_KA/SMS_KA.
const Receipt_Case Cases[] = {
    {SMS_Case_Box, "Select SMS_Matn_S,SMS_S From S_Setting Where ID_SH = ?", "SELECT K.Code_S AS Code_S ", paymentBox,
     ", K.Mobile, K.Name_S || ' ' || K.Fame_S AS Name_S, K.Tel, SUM(N.Price) AS Sum_Price,Jens(Jens) as Onvan,"
     "Get_ADD(ID_AKx,P_ADD,Pelak) As ADD_P FROM S_Dorvik K INNER JOIN S_Takhlie N ON K.Code_S = N.Code_S "
     "GROUP BY K.Code_S, K.Name_S || ' ' || K.Fame_S, K.Tel, K.Mobile,ID_AKx,P_ADD,Jens,Pelak Having K.Code_S = ?",
     SMS_Kind_Box},
    {SMS_Case_Donor_Cash, "Select SMS_Matn_K,SMS_K From K_Setting Where ID_SH = ?", "SELECT K.Code_K AS Code_S ",
     paymentDonor,
     ",Mobile , K.Name_K || ' ' || K.Fame_K AS Name_S, K.Tel, SUM(N.Price) AS Sum_Price,Jens(Jens) as Onvan,"
     "Get_ADD(ID_AKx,P_ADD) As ADD_P FROM K_Nemar K INNER JOIN B_Naghd N ON K.Code_K = N.Code_K "
     "GROUP BY K.Code_K, K.Name_K || ' ' || K.Fame_K, K.Tel,Mobile,K.Jens,ID_AKx,P_ADD Having K.Code_K = ?",
     SMS_Kind_Donor},
    {SMS_Case_Donor_M_Cash, "Select SMS_Matn_K,SMS_K From K_Setting Where ID_SH = ?", "SELECT K.Code_KM AS Code_S ",
     paymentDonorM,
     ",Mobile , K.Name_KM || ' ' || K.Fame_KM AS Name_S, K.Tel, SUM(N.Price) AS Sum_Price,Jens(Jens) as Onvan,"
     "Get_ADD(ID_AKx,P_ADD) As ADD_P FROM K_Nemar_M K INNER JOIN B_Naghd N ON K.Code_KM = N.Code_KM "
     "GROUP BY K.Code_KM, K.Name_KM || ' ' || K.Fame_KM, K.Tel,K.Jens,Mobile,ID_AKx,P_ADD Having K.Code_KM = ?",
     SMS_Kind_Donor_M},
    {SMS_Case_Donor_Goods, "Select SMS_Matn_KA,SMS_KA From K_Setting Where ID_SH = ?", "SELECT K.Code_K AS Code_S ",
     paymentDonor,
     ",Mobile , K.Name_K || ' ' || K.Fame_K AS Name_S, K.Tel, SUM(FF.Price * Num_K) AS Sum_Price,Jens(Jens) as Onvan,"
     "Get_ADD(ID_AKx,P_ADD) As ADD_P FROM K_Nemar K INNER JOIN A_Faktor F ON K.Code_K = F.Code_K "
     "INNER JOIN A_FFaktor FF ON F.Code_F = FF.Code_F "
     "GROUP BY K.Code_K, K.Name_K || ' ' || K.Fame_K, K.Tel,Mobile,K.Jens,ID_AKx,P_ADD Having K.Code_K = ?",
     SMS_Kind_Donor},
    {SMS_Case_Donor_M_Goods, "Select SMS_Matn_KA,SMS_KA From K_Setting Where ID_SH = ?", "SELECT K.Code_KM AS Code_S ",
     paymentDonorM,
     ",Mobile , K.Name_KM || ' ' || K.Fame_KM AS Name_S, K.Tel, SUM(FF.Price * Num_K) AS Sum_Price,Jens(Jens) as Onvan,"
     "Get_ADD(ID_AKx,P_ADD) As ADD_P FROM K_Nemar_M K INNER JOIN A_Faktor F ON K.Code_KM = F.Code_KM "
     "INNER JOIN A_FFaktor FF ON F.Code_F = FF.Code_F "
     "GROUP BY K.Code_KM, K.Name_KM || ' ' || K.Fame_KM, K.Tel,Mobile,K.Jens,ID_AKx,P_ADD Having K.Code_KM = ?",
     SMS_Kind_Group_Donor},
    {SMS_Case_Donor_M_Receipt, "Select SMS_Matn_KG,SMS_KG From K_Setting Where ID_SH = ?",
     "SELECT K.Code_KM AS Code_S ", paymentReceipt,
     ",Mobile, K.Name_KM || ' ' || K.Fame_KM AS Name_S, K.Tel, SUM(G.Price) AS Sum_Price,Jens(Jens) as Onvan,"
     "Get_ADD(ID_AKx,P_ADD) As ADD_P FROM K_Nemar_M K INNER JOIN K_KM_Ghabz G ON K.Code_KM = G.Code_KM "
     "GROUP BY K.Code_KM, K.Name_KM || ' ' || K.Fame_KM, K.Tel,K.Jens,Mobile,ID_AKx,P_ADD Having K.Code_KM = ?",
     SMS_Kind_Donor_M},
};

// Linear search over Cases; an unknown kase gives null, and Mdl_SMS_Receipt then returns without
// doing anything.
const Receipt_Case *findCase(short kase)
{
    for (const Receipt_Case &c : Cases)
        if (c.kase == kase)
            return &c;
    return nullptr;
}

// A whole amount in its digits; a fraction in plain decimal digits.
QString amountText(double amount)
{
    // Wrapping the amount in a QVariant routes it through SMS_Value_Text's double branch: 150000.0
    // gives "150000" and 2.25 gives "2.25".
    return SMS_Value_Text(QVariant(amount));
}

} // namespace

void Mdl_SMS_Receipt(QWidget *owner, qint32 receipt, QString &reason, double amount, const QString &date,
                     qint32 code, short kase)
{
    const Receipt_Case *c = findCase(kase);
    if (!c)
        return;

    // The template and the switch; a missing row gives neither.
    QVariant sw, unused;
    // The template is the call's result and the switch arrives in sw; the other output slots are
    // passed but never read.
    const QString templ = MDL_Find_DualData(Con_H, QString::fromUtf8(c->settings), sw, unused, unused, unused,
                                            unused, {qlonglong(ID_SH)})
                              .toString();
    // A Null or zero switch, or a template of blanks only, means the edition sends no message for
    // this case.
    if (sw.isNull() || sw.toInt() == 0 || templ.trimmed().isEmpty())
        return;

    // Binds follow the order of the ? marks. In case 7 the payment column's CAST(? AS bigint)
    // comes before the Having ?, so the receipt number is bound first and the person's code
    // second.
    QVariantList binds;
    if (kase == SMS_Case_Donor_M_Receipt)
        binds << qlonglong(receipt);
    binds << qlonglong(code);
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con_H, QString::fromUtf8(c->first) + c->payment() + QString::fromUtf8(c->body), 0,
                            binds))
        return;
    // No row means the person has no joined transaction rows, since the inner join and Having
    // remove them.
    if (rs.EOF_() || !SMS_Valid_Mobile(rs[QStringLiteral("Mobile")]))
        return;

    // Only case 7 overwrites the caller's reason with the receipt's Babat; the other cases keep
    // the reason they were given.
    if (kase == SMS_Case_Donor_M_Receipt)
        reason = MDL_Find_Data(Con_H, QStringLiteral("Select Babat From K_KM_Ghabz Where ID_K_MG = ?"),
                               {qlonglong(receipt)})
                     .toString();

    // A Null column fills its placeholder with empty text rather than "0" or a null marker.
    const auto field = [&rs](const char *name) { return SMS_Value_Text(rs[QLatin1String(name)]); };
    // The order matches SMS_Placeholders. @GHABZ, @BABAT, @DATE and @PRICE come from the arguments
    // and the rest from the row; @PRICE is this transaction's amount, while @SUM is the person's
    // total.
    const QString text = SMS_Fill(templ, {
                                             {QStringLiteral("@ONVAN"), field("Onvan")},
                                             {QStringLiteral("@CODE"), field("Code_S")},
                                             {QStringLiteral("@GHABZ"), QString::number(receipt)},
                                             {QStringLiteral("@BABAT"), reason},
                                             {QStringLiteral("@DATE"), date},
                                             {QStringLiteral("@PRICE"), amountText(amount)},
                                             {QStringLiteral("@NAME"), field("Name_S")},
                                             {QStringLiteral("@TEL"), field("Tel")},
                                             {QStringLiteral("@SUM"), field("Sum_Price")},
                                             {QStringLiteral("@ADD"), field("ADD_P")},
                                             {QStringLiteral("@PAY_MELI"), field("Payment_ID_Meli")},
                                         });
    if (text.trimmed().isEmpty())
        return;
    // The length is checked after filling, so a short template can still be refused once long
    // names or addresses are filled in.
    if (text.size() > SMS_Max_Text) {
        Mdl_MsgBox(QStringLiteral("متن پيامك بيش از ") + QString::number(SMS_Max_Text)
                       + QStringLiteral(" حرف است و ارسال نمي شود؛ لطفاً الگوي پيامك را كوتاه تر كنيد"),
                   1, QStringLiteral("ارسال پيامك"));
        return;
    }

    // The window deletes itself when closed; the person's code is handed over as a double.
    auto *form = new frm_SMS_Send(owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->SMS_Number = rs[QStringLiteral("Mobile")].toString();
    form->SMS_Matn = text;
    form->SMS_Code_S = rs[QStringLiteral("Code_S")].toDouble();
    form->Noe_Software = c->kind;
    Mdl_Show_Form(form, owner, true, false);
}
