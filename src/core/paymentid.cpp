/*
 * Builds SQL text that calls the server function PaymentId_Meli for each record kind. call
 * assembles the call from the kind number, the prefixed column and a second argument, and shape
 * returns it either alone or as a SELECT-list column named Payment_ID_Meli.
 */
#include "core/paymentid.h"

namespace {

// "PaymentId_Meli(" kind "," prefix code "," second ")" and the trailing blanks.
QString call(int kind, const QString &prefix, const QString &code, const QString &second, const QString &tail)
{
    // call(17, "s.", "Code_S", "0", " ") gives "PaymentId_Meli(17,s.Code_S,0) ".
    return QStringLiteral("PaymentId_Meli(") + QString::number(kind) + QLatin1Char(',') + prefix + code + QLatin1Char(',')
           + second + QLatin1Char(')') + tail;
}

QString shape(bool bare, const QString &callText)
{
    // The leading comma lets the column be appended after the last column of an existing SELECT
    // list.
    return bare ? callText : QLatin1Char(',') + callText + QStringLiteral(" as Payment_ID_Meli ");
}

} // namespace

QString Mdl_PaymentId_10(bool bare, const QString &p)
{
    // Only kinds 10 and 11 pass a second column, the prefixed Tel; the other kinds pass the
    // constant 0.
    return shape(bare, call(10, p, QStringLiteral("Mobile"), p + QStringLiteral("Tel"), QStringLiteral(" ")));
}

QString Mdl_PaymentId_11(bool bare, const QString &p)
{
    return shape(bare, call(11, p, QStringLiteral("Mobile"), p + QStringLiteral("Tel"), QString()));
}

QString Mdl_PaymentId_12(bool bare, const QString &p)
{
    return shape(bare, call(12, p, QStringLiteral("ID_K_MG"), QStringLiteral("0"), QString()));
}

QString Mdl_PaymentId_13(bool bare, const QString &p)
{
    return shape(bare, call(13, p, QStringLiteral("Code_B"), QStringLiteral("0"), QStringLiteral(" ")));
}

QString Mdl_PaymentId_14(bool bare, const QString &p)
{
    return shape(bare, call(14, p, QStringLiteral("Code_TJ"), QStringLiteral("0"), QStringLiteral(" ")));
}

QString Mdl_PaymentId_15(bool bare, const QString &p)
{
    return shape(bare, call(15, p, QStringLiteral("Code_BB"), QStringLiteral("0"), QStringLiteral(" ")));
}

QString Mdl_PaymentId_17(bool bare, const QString &p)
{
    return shape(bare, call(17, p, QStringLiteral("Code_S"), QStringLiteral("0"), QStringLiteral(" ")));
}

QString Mdl_PaymentId_18(bool bare, const QString &p)
{
    return shape(bare, call(18, p, QStringLiteral("Code_MH"), QStringLiteral("0"), QStringLiteral("  ")));
}

QString Mdl_PaymentId_None(bool bare, const QString &)
{
    // No function call: an empty SQL text literal, so the non-bare form still yields a
    // Payment_ID_Meli column.
    return shape(bare, QStringLiteral("'' "));
}
