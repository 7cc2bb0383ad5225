#include "core/textfold.h"

namespace {

constexpr char16_t Persian_Yeh = 0x06CC, Persian_Kaf = 0x06A9;
constexpr char16_t Arabic_Yeh = 0x064A, Arabic_Kaf = 0x0643;

} // namespace

int Ascii_Digit(int c)
{
    if (c >= 0x06F0 && c <= 0x06F9)
        return '0' + (c - 0x06F0);
    if (c >= 0x0660 && c <= 0x0669)
        return '0' + (c - 0x0660);
    return c;
}

QString Ascii_Digits(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = QChar(char16_t(Ascii_Digit(c.unicode())));
    return out;
}

QString Fold_YK(const QString &text, YK_Form to)
{
    const bool persian = to == YK_Form::Persian;
    const QChar yeh(persian ? Persian_Yeh : Arabic_Yeh), kaf(persian ? Persian_Kaf : Arabic_Kaf);
    const QChar otherYeh(persian ? Arabic_Yeh : Persian_Yeh), otherKaf(persian ? Arabic_Kaf : Persian_Kaf);
    QString out = text;
    out.replace(otherYeh, yeh);
    out.replace(otherKaf, kaf);
    return out;
}

QString Fold_YK_Function()
{
    // Written with escapes so that the two look-alike letters of each pair
    // cannot be mistaken for one another; plain SQL and immutable, so the
    // planner inlines it and an index can be built over it.
    return QStringLiteral("CREATE OR REPLACE FUNCTION fold_yk(t text) RETURNS text\n"
                          "LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE\n"
                          "AS $$ SELECT translate(t, U&'\\064A\\0643', U&'\\06CC\\06A9') $$");
}

bool Entry_Dropped(QChar c, bool lines)
{
    const char16_t u = c.unicode();
    if (u < 0x20)
        return !(lines && u == u'\n');
    return (u >= 0x7F && u <= 0x9F) || u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E)
           || (u >= 0x2066 && u <= 0x2069);
}

QString Entry_Text(const QString &text, bool lines)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!Entry_Dropped(c, lines))
            out += c;
    return out;
}
