// The station's recipients view V_tmp_SMS_<n> that the group composer
// reads, the per-kind views built for one person, the part counter of a
// message, and the queue rows written from the recipients.
#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

// "V_tmp_SMS_" followed by the station number.
QString SMS_View_Name();
// The condition a row's Mobile meets to be a recipient.
extern const QString SMS_Valid_Mobile_Sql;

// Drops this station's view (errors reported, the result not looked at),
// then creates it as a session view "CREATE TEMP VIEW V_tmp_SMS_<n> " +
// `selectText` (" As Select ..."). True when it was created; a failure is
// reported by the access layer.
bool SMS_Build_View(const QString &selectText);
// Only drops the view.
void SMS_Drop_View();

// The recipients view of one record kind: its select piece, the payment
// identifier column, the from piece; the kinds whose view holds one person
// alone end with the person's code.
struct SMS_Kind_View
{
    qint32 kind;
    const char *select;
    QString (*payment)(bool bare, const QString &prefix);
    const char *prefix;
    const char *from;
    bool onePerson;
};
// Every kind with a view (10 to 18 and 100), in kind order.
const QList<SMS_Kind_View> &SMS_Kind_Views();
// The view's text after its name for `kind` and the person `code`; empty
// for a kind without a view.
QString SMS_Kind_View_Sql(qint32 kind, double code);
// The holders born on a month/day ("mm/dd"): the box holders' view without
// the payment column.
QString SMS_Birthday_View_Sql(const QString &monthDay);

// The part counter of a message: its length, the parts it takes (160
// characters a part, or 70 once any character stands above 200 in the
// Windows-1256 code page, or cannot be written in it at all) and the
// characters still free in the last part.
struct SMS_Parts
{
    int length = 0, parts = 0, free = 0;
};
SMS_Parts SMS_Count_Parts(const QString &text);

// One queue row: the filled text, the mobile, the box code (Code_S; Null
// when the kind writes none) and at most one key column of the sister
// editions (name empty when none).
struct SMS_Queue_Row
{
    QString text, mobile;
    QVariant codeS;
    QString keyName;
    QVariant keyValue;
};
// What every row of one save shares.
struct SMS_Queue_Head
{
    QString date, title;
    qint32 kindId = 1;
    bool withCodeS = true; // the queue table of this edition has Code_S
};
// Writes the rows as waiting queue rows (BGN 1), in order, in one
// transaction: all or none. `progress`, when set, hears (rows written, all
// rows) after each chunk. False when a statement failed (reported).
bool SMS_Queue_Write(const SMS_Queue_Head &head, const QList<SMS_Queue_Row> &rows,
                     const std::function<void(int, int)> &progress = {});
// A list of texts or numbers as one bound array value ('{"a","b"}').
QString SMS_Array_Literal(const QVariantList &values);
