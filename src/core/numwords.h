// Whole numbers in Persian words.
#pragma once
#include <QString>

// The number written as decimal text, in Persian words, with the letters
// the interface uses (Arabic yeh ي and kaf ك): "25" -> "بيست و پنج".
//
// The text may carry blanks around it, a sign, Persian or Arabic-Indic
// digits and a fraction made of zeros only ("1500000.0"); a negative number
// begins with "منفي". `mode` is accepted for the callers' sake: every mode
// gives the same cardinal words.
//
// Returns "" for a text that is not a whole number (letters, a real
// fraction, group separators) or that has more than 18 digits; a caller
// never gets a wrong number's words.
QString NumberWords(const QString &number, int mode = 0);
