// The text cipher: deterministic (the same text and key give the same
// output) and decipherable with the same key.
#pragma once
#include <QString>

QString Mdl_Encipher(const QString &text, const QString &key);
// Returns false when the text was not made by Mdl_Encipher with this key.
bool Mdl_Decipher(const QString &cipher, const QString &key, QString *plain);

// The three keys; each is a machine-wide setting whose default is the
// original key.
QString Key_Settings_File();   // Morlen
QString Key_Computer_Names();  // Pavlon
QString Key_User_Passwords();  // Lw%4Rk!p9X
