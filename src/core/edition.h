// Edition identity, the edition settings row and the institution row.
#pragma once
#include <QString>

inline QString Back_Dir;
inline QString Emza1, Emza2;
inline QString Kartex;
inline QString SXM1, SX1, STMX1;
inline bool IS_Code_S_BigInt = false;
inline QString Company_Name;

void Mdl_Edition_Setting();
bool Mdl_Company_Setting();
void Mdl_Load_Setting();
