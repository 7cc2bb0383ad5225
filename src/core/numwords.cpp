#include "core/numwords.h"
#include "core/textfold.h"
#include <memory>
#include <unicode/locid.h>
#include <unicode/rbnf.h>
#include <unicode/unistr.h>

namespace {

constexpr int MAX_DIGITS = 18; // ICU spells out below 10^18, digits above

// One speller for the whole run, made on first use; null when ICU cannot
// make it.
icu::RuleBasedNumberFormat *Speller()
{
    static std::unique_ptr<icu::RuleBasedNumberFormat> speller = [] {
        UErrorCode status = U_ZERO_ERROR;
        auto f = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT, icu::Locale("fa"), status);
        if (U_FAILURE(status))
            f.reset();
        return f;
    }();
    return speller.get();
}

// Reads "[blanks][sign]digits[.zeros][blanks]"; false for anything else.
bool Read_Whole(const QString &number, bool *negative, qint64 *value)
{
    QString s = Ascii_Digits(number).trimmed();
    *negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        *negative = s.front() == QLatin1Char('-');
        s.remove(0, 1);
    }
    const qsizetype point = s.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        const QString fraction = s.mid(point + 1);
        for (QChar c : fraction)
            if (c != QLatin1Char('0'))
                return false;
        s.truncate(point);
    }
    while (s.size() > 1 && s.front() == QLatin1Char('0'))
        s.remove(0, 1);
    if (s.isEmpty() || s.size() > MAX_DIGITS)
        return false;
    qint64 v = 0;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    *value = v;
    return true;
}

} // namespace

QString NumberWords(const QString &number, int mode)
{
    Q_UNUSED(mode)
    bool negative = false;
    qint64 value = 0;
    if (!Read_Whole(number, &negative, &value))
        return {};
    icu::RuleBasedNumberFormat *f = Speller();
    if (!f)
        return {};
    icu::UnicodeString out;
    f->format(static_cast<int64_t>(negative ? -value : value), out);
    const QString words = QString::fromUtf16(reinterpret_cast<const char16_t *>(out.getBuffer()), out.length());
    // ICU writes the Persian yeh and kaf; the interface's texts use the Arabic forms.
    return Fold_YK(words, YK_Form::Arabic);
}
