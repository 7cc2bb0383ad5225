#include "ui/bidi.h"

static constexpr QChar LRI(0x2066);
static constexpr QChar PDI(0x2069);

namespace {

enum class Word_Kind { Neutral, Ltr, Rtl };

Word_Kind kindOf(QStringView word)
{
    bool ltr = false;
    for (QChar c : word) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
            return Word_Kind::Rtl;
        case QChar::DirL:
        case QChar::DirEN:
        case QChar::DirAN:
            ltr = true;
            break;
        default:
            break;
        }
    }
    return ltr ? Word_Kind::Ltr : Word_Kind::Neutral;
}

// Punctuation that ends a sentence or a clause rather than the run before it.
bool closesSentence(QChar c)
{
    return QStringView(u".,;:!?\u060C\u061B\u061F").contains(c);
}

// A bracket at the edge of a run whose partner lies outside it belongs to
// the right-to-left text around the run: "(صندوق 12)" keeps its ")" with the
// Persian "(" so that both mirror together.
bool unpairedEdge(QStringView run, bool atStart)
{
    static constexpr char16_t open[] = u"([{", close[] = u")]}";
    const QChar c = atStart ? run.front() : run.back();
    for (int k = 0; k < 3; ++k)
        if (c == QChar(atStart ? open[k] : close[k]))
            return run.count(QChar(open[k])) != run.count(QChar(close[k]));
    return false;
}

// Calls `found(start, end)` for every left-to-right run of the text, in
// order; the run is text[start, end).
template <typename Found>
void forEachRun(const QString &text, Found &&found)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (text.at(i).isSpace()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && !text.at(end).isSpace())
            ++end;
        if (kindOf(QStringView(text).mid(i, end - i)) != Word_Kind::Ltr) {
            i = end;
            continue;
        }
        // The run: this word and the left-to-right words after it on the
        // same line, separated by blanks only.
        qsizetype runEnd = end;
        for (;;) {
            qsizetype next = runEnd;
            while (next < n && text.at(next).isSpace() && text.at(next) != QLatin1Char('\n')
                   && text.at(next) != QLatin1Char('\r'))
                ++next;
            if (next == runEnd || next >= n || text.at(next).isSpace())
                break;
            qsizetype wordEnd = next;
            while (wordEnd < n && !text.at(wordEnd).isSpace())
                ++wordEnd;
            if (kindOf(QStringView(text).mid(next, wordEnd - next)) != Word_Kind::Ltr)
                break;
            runEnd = wordEnd;
        }
        qsizetype start = i, inner = runEnd;
        for (bool trimmed = true; trimmed && inner > start + 1;) {
            const QStringView run = QStringView(text).mid(start, inner - start);
            trimmed = true;
            if (closesSentence(text.at(inner - 1)) || unpairedEdge(run, false))
                --inner;
            else if (unpairedEdge(run, true))
                ++start;
            else
                trimmed = false;
        }
        found(start, inner);
        i = runEnd;
    }
}

// A run the bidirectional algorithm keeps as typed without an isolate: a
// number (digits with single separators between them that also join
// numbers after Persian letters), or words that begin with a Latin letter
// and end in one or in a digit (the digits and marks between them then
// follow the letters).
bool readsAsTyped(QStringView run)
{
    const auto digit = [](QChar c) { return c.direction() == QChar::DirEN; };
    const auto separator = [](QChar c) { return QStringView(u",./:").contains(c); };
    bool number = digit(run.front()) && digit(run.back());
    for (qsizetype k = 1; number && k + 1 < run.size(); ++k)
        number = digit(run[k]) || (separator(run[k]) && digit(run[k - 1]) && digit(run[k + 1]));
    if (number)
        return true;
    return run.front().direction() == QChar::DirL
           && (run.back().direction() == QChar::DirL || digit(run.back()));
}

} // namespace

QString Isolate_LTR_Runs(const QString &text)
{
    if (text.contains(LRI))
        return text;
    QString out;
    qsizetype copied = 0;
    forEachRun(text, [&](qsizetype start, qsizetype end) {
        if (out.isEmpty())
            out.reserve(text.size() + 16);
        out += QStringView(text).mid(copied, start - copied);
        out += LRI;
        out += QStringView(text).mid(start, end - start);
        out += PDI;
        copied = end;
    });
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

bool LTR_Runs_Need_Isolation(const QString &text)
{
    if (text.contains(LRI))
        return false;
    bool need = false;
    forEachRun(text, [&](qsizetype start, qsizetype end) {
        need = need || !readsAsTyped(QStringView(text).mid(start, end - start));
    });
    return need;
}

QString Strip_Isolates(const QString &text)
{
    QString out = text;
    out.remove(LRI);
    out.remove(PDI);
    return out;
}
