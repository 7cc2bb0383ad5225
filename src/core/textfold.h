// Folds of typed text: the characters that different keyboards write
// differently for one meaning are brought to one form before they are read
// or compared.
#pragma once
#include <QString>

// The ASCII digit for a Persian (U+06F0..) or Arabic-Indic (U+0660..)
// digit; any other character or key code as it is.
int Ascii_Digit(int c);
// The text with its Persian and Arabic-Indic digits as ASCII digits.
QString Ascii_Digits(const QString &text);

// The two ways the letters yeh and kaf are written: the Persian ی ک
// (U+06CC, U+06A9) and the Arabic ي ك (U+064A, U+0643).
enum class YK_Form { Persian, Arabic };
// The text with every yeh and kaf written in one form: texts typed on a
// Persian and on an Arabic keyboard compare equal once folded. The Persian
// form is the one the database's fold_yk gives.
QString Fold_YK(const QString &text, YK_Form to = YK_Form::Persian);
// The statement that makes fold_yk(text) in the connection's schema: the
// database's side of Fold_YK, for searches that must find either writing.
QString Fold_YK_Function();

// Typed text without the characters that are no text: control characters
// (TAB, 0x01, DEL and the C1 range; line breaks too unless `lines`) and
// the explicit direction controls (LRM, RLM and ALM, the embeddings and
// overrides U+202A..U+202E, the isolates U+2066..U+2069), which make a
// text show other than it reads. The joiners (ZWNJ, ZWJ) stay.
QString Entry_Text(const QString &text, bool lines = false);
// True for a character Entry_Text drops.
bool Entry_Dropped(QChar c, bool lines = false);
