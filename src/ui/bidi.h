// Left-to-right runs inside right-to-left text. A path, a code, a signed
// number or a name typed in Latin letters shown inside a Persian sentence
// is reordered by the bidirectional algorithm: "/home/user/a.BAK" reads
// "home/user/a.BAK/", "-1" reads "1-". Wrapping each such run in a
// left-to-right isolate keeps it as typed, wherever it stands.
#pragma once
#include <QString>

// The text with every left-to-right run wrapped in U+2066 ... U+2069. A run
// is one or more blank-separated words that hold a Latin letter or a digit
// and no Persian letter; punctuation closing a sentence after a run stays
// outside it. Text already holding isolates is returned as it is.
QString Isolate_LTR_Runs(const QString &text);
// Whether a right-to-left paragraph shows the text otherwise than the
// routine above makes it show: false for Persian text alone, numbers,
// dates and amounts within it, and Latin words that begin with a letter and
// end in a letter or a digit; true for a signed number, a path, a phone
// number with a dash, a word ending in a bracket.
bool LTR_Runs_Need_Isolation(const QString &text);
// The text with the isolate marks the routine above adds taken out.
QString Strip_Isolates(const QString &text);
