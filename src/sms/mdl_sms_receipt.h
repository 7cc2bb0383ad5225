// The placeholders of message texts, and the message offered to a person
// after a transaction with them was saved (in the boxes edition: the
// thank-you to a box holder after an emptying).
#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QWidget;

// The placeholders, in the order they are filled.
inline const QStringList SMS_Placeholders = {
    QStringLiteral("@ONVAN"), QStringLiteral("@CODE"), QStringLiteral("@GHABZ"), QStringLiteral("@BABAT"),
    QStringLiteral("@DATE"),  QStringLiteral("@PRICE"), QStringLiteral("@NAME"), QStringLiteral("@TEL"),
    QStringLiteral("@SUM"),   QStringLiteral("@ADD"),  QStringLiteral("@PAY_MELI"),
};

// The longest text the message queue and the message boxes take.
constexpr int SMS_Max_Text = 500;

// A value as it stands in a message: Null or missing as the empty text, a
// number in plain digits (no group separators, no trailing zeros).
QString SMS_Value_Text(const QVariant &value);
// Fills the placeholders one after another in the order given, each over
// the whole current text and matching case exactly; a placeholder not
// given stays as typed.
QString SMS_Fill(QString text, const QList<QPair<QString, QString>> &values);
// A mobile number messages may go to: 11 characters beginning "09".
bool SMS_Valid_Mobile(const QVariant &mobile);

// The transaction cases; case 1 (the emptying of a box) is the boxes
// edition's, the others read the donors edition's tables.
enum SMS_Receipt_Case : short {
    SMS_Case_Box = 1,
    SMS_Case_Donor_Cash = 2,
    SMS_Case_Donor_M_Cash = 4,
    SMS_Case_Donor_Goods = 5,
    SMS_Case_Donor_M_Goods = 6,
    SMS_Case_Donor_M_Receipt = 7,
};

// Offers the message of a saved transaction: reads the edition's template
// and its switch, the person's row and running total, fills every
// placeholder and opens the single-message window over `owner`; returns when
// it has closed, or at once when no message is offered (switch off, blank
// template, no row, no valid mobile, nothing left after filling). A filled
// text longer than the queue takes is refused with a message. Case 7
// writes the receipt's reason back into `reason`.
void Mdl_SMS_Receipt(QWidget *owner, qint32 receipt, QString &reason, double amount, const QString &date,
                     qint32 code, short kase);
