// SQL text of the bank payment identifier of a record kind, computed on the
// server by PaymentId_Meli.
#pragma once
#include <QString>

// bare: the call alone (an expression); otherwise an extra column of a
// SELECT list named Payment_ID_Meli. prefix: a table alias with its dot, or
// empty, written before every column name of the call.
QString Mdl_PaymentId_10(bool bare, const QString &prefix); // donors: mobile, else phone
QString Mdl_PaymentId_11(bool bare, const QString &prefix); // participating donors: mobile, else phone
QString Mdl_PaymentId_12(bool bare, const QString &prefix); // participating donors' receipts
QString Mdl_PaymentId_13(bool bare, const QString &prefix); // donor pledges
QString Mdl_PaymentId_14(bool bare, const QString &prefix); // wreath and ceremony orders
QString Mdl_PaymentId_15(bool bare, const QString &prefix); // slaughter orders
QString Mdl_PaymentId_17(bool bare, const QString &prefix); // charity boxes
QString Mdl_PaymentId_18(bool bare, const QString &prefix); // orphan sponsors
// Record kinds without an identifier: an empty text constant.
QString Mdl_PaymentId_None(bool bare, const QString &unused = QString());
