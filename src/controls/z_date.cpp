#include "controls/z_date.h"
#include "core/persiandate.h"
#include "ui/keys.h"
#include "ui/numformat.h"
#include <QLabel>
#include <algorithm>

namespace {

const int LIMITS[3] = {4, 2, 2};
const QString DEFAULT_YEAR = QStringLiteral("1390");
constexpr int FIRST_YEAR = 1250; // years below it are no years of this calendar's use

// Year, month and day parts of a date text: split at "/" when it has two of
// them, else eight digits read as yyyymmdd, else by position (the first four
// characters, the sixth and seventh, the last two).
void Split_Date(const QString &text, QString parts[3])
{
    const QString s = Ascii_Digits(text).trimmed();
    const QStringList split = s.split(QLatin1Char('/'));
    const bool allDigits = !s.isEmpty() && Is_Digits(s);
    if (split.size() == 3) {
        for (int i = 0; i < 3; ++i)
            parts[i] = split[i].trimmed();
    } else if (allDigits && s.size() == 8) {
        parts[0] = s.left(4), parts[1] = s.mid(4, 2), parts[2] = s.mid(6, 2);
    } else {
        parts[0] = s.left(4), parts[1] = s.mid(5, 2), parts[2] = s.length() >= 2 ? s.right(2) : QString();
    }
}

// A part written with at least `width` digits; the number is read from its
// leading digits. An empty part stays empty.
QString Pad_Part(const QString &part, int width)
{
    if (part.isEmpty())
        return {};
    qsizetype n = 0;
    while (n < part.size() && part[n] >= QLatin1Char('0') && part[n] <= QLatin1Char('9'))
        ++n;
    QString digits = part.left(n);
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits.remove(0, 1);
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    return digits.rightJustified(width, QLatin1Char('0'));
}

} // namespace

Z_Date::Z_Date(QWidget *parent) : Z_ThreeBox(QStringLiteral("/"), LIMITS, parent)
{
    Set_RightToLeft(true);
    // Separator positions of the design: 5 px wide, 16 px high.
    for (int i = 0; i < 2; ++i)
        Label1(i)->setGeometry(0, 0, 5, 16);
    TxT(0)->Put_Text(QStringLiteral("1390"));
    TxT(1)->Put_Text(QStringLiteral("01"));
    TxT(2)->Put_Text(QStringLiteral("01"));
    resize(sizeHint());
    Place_Boxes();
}

QString Z_Date::Text() const
{
    return TxT(0)->text() + QLatin1Char('/') + TxT(1)->text() + QLatin1Char('/') + TxT(2)->text();
}

void Z_Date::setText(const QString &text)
{
    // No part is repaired here, though the year, month and day rules of
    // typing could: the text is a record's stored date (or a default), and
    // saving the record untouched must write back what it read.
    QString parts[3];
    Split_Date(text, parts);
    for (int i = 0; i < 3; ++i) {
        typed_[i] = false;
        TxT(i)->Put_Text(Pad_Part(parts[i], LIMITS[i]));
    }
}

bool Z_Date::Day_In_Month() const
{
    if (!typed_[0] && !typed_[1] && !typed_[2])
        return true;
    return Leading_Number(TxT(2)->text()) <= Day_Limit();
}

int Z_Date::Day_Limit() const
{
    const int month = int(Leading_Number(TxT(1)->text()));
    if (month < 1 || month > 12)
        return 31;
    // Without a whole year (hidden, or still being typed) the twelfth month
    // may have its leap day.
    const QString year = TxT(0)->text();
    if (!isSal_ || year.size() != LIMITS[0] || Leading_Number(year) < FIRST_YEAR)
        return month <= 6 ? 31 : 30;
    return Persian_Month_Days(int(Leading_Number(year)), month);
}

bool Z_Date::Enabled() const
{
    return TxT(1)->isEnabled();
}

void Z_Date::Set_IS_Sal(bool on)
{
    isSal_ = on;
    TxT(0)->setVisible(on);
    setFocusProxy(on ? TxT(0) : TxT(1));
}

bool Z_Date::RightToLeft() const
{
    return TxT(0)->layoutDirection() == Qt::RightToLeft;
}

void Z_Date::Set_RightToLeft(bool on)
{
    for (int i = 0; i < 3; ++i)
        TxT(i)->setLayoutDirection(on ? Qt::RightToLeft : Qt::LeftToRight);
}

void Z_Date::Repair_On_Change(int box)
{
    Z_DigitBox *b = TxT(box);
    if (b->Is_Putting())
        return; // a text set as it is, or a repair on leaving
    typed_[box] = true;
    const double v = Leading_Number(b->text());
    QString repaired;
    // A day its month does not have (the 31st of the seventh month) stays
    // as typed: repaired to 01 it would quietly move a report's bound to the
    // month's start; a record's date is refused at saving instead.
    if (box == 1 && v > 12)
        repaired = QStringLiteral("12");
    else if (box == 2 && v > 31)
        repaired = QStringLiteral("01");
    else
        return;
    b->Put_Text(repaired);
    b->selectAll(); // the next digits typed replace it
}

void Z_Date::Select_On_Enter(int box)
{
    if (box == 0)
        TxT(0)->setSelection(2, 4); // typing two digits replaces the decade and year
    else
        TxT(box)->selectAll();
}

void Z_Date::Repair_On_Leave(int box)
{
    // A box passed through without typing keeps what was set (a stored
    // date of 00 days, say).
    if (!typed_[box])
        return;
    Z_DigitBox *b = TxT(box);
    QString t = b->text();
    if (box == 0) {
        switch (t.size()) {
        case 0: t = DEFAULT_YEAR; break;
        case 1: t = QStringLiteral("139") + t; break;
        case 2: t = QStringLiteral("13") + t; break;
        case 3: t = QStringLiteral("1") + t; break;
        default: break;
        }
        if (Leading_Number(t) < FIRST_YEAR)
            t = DEFAULT_YEAR;
    } else {
        if (t.size() < 2) {
            t.prepend(QLatin1Char('0'));
            if (t.size() < 2)
                t.append(QLatin1Char('1'));
        }
        if (Leading_Number(t) == 0)
            t = QStringLiteral("01");
    }
    if (t != b->text())
        b->Put_Text(t);
}

void Z_Date::Full_Box_Typed(int box)
{
    // A click placed the caret and took the selection away: the digit
    // replaces what entering the box selects, as it would have then.
    Select_On_Enter(box);
}

QSize Z_Date::sizeHint() const
{
    // A box's own least size holds its widest character in its frame and
    // padding; the day and month boxes take a fifth of the width and hold
    // two digits, the year box two fifths and four.
    TxT(0)->ensurePolished();
    const QSize least = TxT(0)->minimumSizeHint();
    const int pad = std::max(0, least.width() - TxT(0)->fontMetrics().maxWidth()) + 2;
    const int digit = TxT(0)->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int wide = std::max({86, 5 * (pad + 2 * digit), int(2.5 * (pad + 4 * digit))});
    return {wide + 2 * Label1(0)->width(), std::max(20, least.height())};
}

void Z_Date::Place_Boxes()
{
    const int w = width(), h = height();
    TxT(0)->setGeometry(0, 0, int(w / 2.5), h);
    QLabel *l0 = Label1(0), *l1 = Label1(1);
    l0->move(TxT(0)->width(), l0->y());
    TxT(1)->setGeometry(l0->x() + l0->width(), 0, w / 5, h);
    l1->move(TxT(1)->x() + TxT(1)->width(), l1->y());
    TxT(2)->setGeometry(l1->x() + l1->width(), 0, w / 5, h);
}
