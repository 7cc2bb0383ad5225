// Rows the SMS tests share in the edition database.
#pragma once
#include <QString>

// The code rows a box holder needs: a region and its street, a route, the
// box and place types and a collector.
inline const QString Sms_Box_Codes = QStringLiteral(
    "SET search_path TO e_dorvik, public;"
    "INSERT INTO AD_Mantaghe VALUES (1, 'مركز');"
    "INSERT INTO AD_Koche (ID_AK, Name_AK, ID_AM) VALUES (1, 'آزادي', 1);"
    "INSERT INTO S_Mantaghe VALUES (1, 'مسير يك');"
    "INSERT INTO S_Noe VALUES (1, 'فلزي') ON CONFLICT (ID_S_N) DO UPDATE SET Name_S_N = EXCLUDED.Name_S_N;"
    "INSERT INTO S_Noe_M VALUES (1, 'منزل') ON CONFLICT (ID_S_NM) DO UPDATE SET Name_S_NM = EXCLUDED.Name_S_NM;"
    "INSERT INTO S_Tahsildar (Code_ST, Name_ST) VALUES (1, 'تحصيلدار');");
