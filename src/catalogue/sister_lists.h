// The lists of the two sister editions (donors, aid recipients): their
// kinds as list definitions read by the one list window, over the tables
// those editions keep in the database the edition connection reaches.
#pragma once
#include "lists/list_def.h"
#include <QColor>
#include <QString>

// Captions of the sister editions' custom fields. Nothing in this program
// sets them; a search field over a custom field is offered under its
// caption, blank while the caption is.
inline QString KXM1, KX1, KMXM1, KMX1, KNX1;
inline QString MX1, MX2, MXM1, MXM2, MAX2; // the aid edition's

// The donors edition's list definitions (list_defs_donors.cpp).
const QVector<List_Def> &List_Defs_Donors();

// The donors edition's money and gift lists (list_defs_donations.cpp).
const QVector<List_Def> &List_Defs_Donations();
// The row colour of a pledge by the text of its state.
QColor Pledge_State_Colour(const QString &state);

// The aid-recipients edition's files, members, researchers, research,
// credits, services, cheques, cash and goods aid, requests and
// distributions (list_defs_aid.cpp).
const QVector<List_Def> &List_Defs_Aid();
// The aid-recipients edition's doctors, institutions, referrals, loans,
// sponsors, admissions and pensions (list_defs_care.cpp).
const QVector<List_Def> &List_Defs_Care();
// The working tables the last members' list window made for its file's
// diabetes records and attachments (temporary tables of this session).
inline QString Tmp_Diabet_Table, Tmp_Peyvast_Table;
// The donors edition's service, ceremony and sheep orders (list_defs_orders.cpp).
const QVector<List_Def> &List_Defs_Orders();

// Makes every sister-edition list known to the list window.
void Register_Sister_Lists();

// The payment identifier as a search expression: no identifier (null, so
// no match) when the code it is made of has a character other than a digit
// or a blank, which the identifier function cannot read. `first` and
// `second` are the columns the identifier takes its code from.
QString Payment_Id_Search(const QString &call, const QString &first, const QString &second);
