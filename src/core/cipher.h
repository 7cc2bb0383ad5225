// The text cipher: deterministic (the same text and key give the same
// output) and decipherable with the same key.
#pragma once
#include <QString>

QString Mdl_Encipher(const QString &text, const QString &key);
// Returns false when the text was not made by Mdl_Encipher with this key.
bool Mdl_Decipher(const QString &cipher, const QString &key, QString *plain);

// The key of the secrets in the program folder's settings files: a random
// key of this installation, kept in Setting.Key readable by its owner only
// and made on first use. Empty when it can be neither read nor made.
QString Key_Settings_File();
// The key the settings files were enciphered with before the installation
// key: files written then are still read (and written anew).
QString Key_Settings_File_Shared(); // Morlen
// The other keys: machine-wide settings whose default is the original key
// (every workstation must encipher computer names alike).
QString Key_Computer_Names();  // Pavlon
