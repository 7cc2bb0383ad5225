// Edition identity, the edition settings row and the institution row.
#pragma once
#include <QString>
#include <QVariant>

class QWidget;

// Globals loaded from the edition settings row (S_Setting, ID_SH).
inline QString Back_Dir;
inline QString Emza1, Emza2;
inline QString Kartex;
inline QString SXM1, SX1, STMX1;
// True when the box code column S_Dorvik.Code_S is an 8-byte integer.
inline bool IS_Code_S_BigInt = false;
// The institution's name from the main database's Setting row.
inline QString Company_Name;

// The emptying period `col` (a box's Modat) as the windows show it:
// "نامشخص" for 13 (not stated), else the number of months directly
// followed by "ماهه". A macro, so that it joins the query literals.
#define PERIOD_TEXT_SQL(col) "CASE " col " WHEN 13 THEN 'نامشخص' ELSE left(" col "::text, 5) || 'ماهه' END"

// The host name written into ServerName of a new institution row.
inline const QString Default_Company_Server = QStringLiteral("(Local)");

// Sets the edition number, the edition database and the titles.
void Mdl_Edition_Setting();
// Reads the institution row, adding an empty one to an empty table; false
// when the table cannot be opened.
bool Mdl_Company_Setting();
// Loads the edition settings row into the globals and probes Code_S.
void Mdl_Load_Setting();

