#include "controls/z_meli.h"
#include "ui/keys.h"
#include "ui/numformat.h"
#include <QLabel>

namespace {

const int LIMITS[3] = {3, 6, 1};

// The parts of a code: split at "-" when it has two of them, else ten digits
// read as 3, 6 and 1, else by position (the first three characters, six from
// the fifth, the last one).
void Split_Code(const QString &s, QString parts[3])
{
    const QStringList split = s.split(QLatin1Char('-'));
    if (split.size() == 3) {
        for (int i = 0; i < 3; ++i)
            parts[i] = split[i];
    } else if (s.size() == 10 && Is_Digits(s)) {
        parts[0] = s.left(3), parts[1] = s.mid(3, 6), parts[2] = s.right(1);
    } else {
        parts[0] = s.left(3), parts[1] = s.mid(4, 6), parts[2] = s.right(1);
    }
}

} // namespace

Z_Meli::Z_Meli(QWidget *parent) : Z_ThreeBox(QStringLiteral("-"), LIMITS, parent)
{
    QFont f(QStringLiteral("B Traffic"));
    f.setPointSizeF(11.25);
    f.setBold(true);
    setFont(f);
    for (int i = 0; i < 3; ++i)
        TxT(i)->setLayoutDirection(Qt::LeftToRight);
    for (int i = 0; i < 2; ++i) {
        Label1(i)->setLayoutDirection(Qt::RightToLeft);
        Label1(i)->setGeometry(0, 0, 8, 27); // 120 x 405 twips
    }
    // A new control holds blanks (three, six and one), which read as "".
    for (int i = 0; i < 3; ++i)
        TxT(i)->Put_Text(QString(LIMITS[i], QLatin1Char(' ')));
    resize(sizeHint());
    Place_Boxes();
}

QString Z_Meli::Text() const
{
    double sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += Leading_Number(TxT(i)->text());
    if (sum == 0)
        return {};
    return TxT(0)->text() + QLatin1Char('-') + TxT(1)->text() + QLatin1Char('-') + TxT(2)->text();
}

void Z_Meli::setText(const QString &text)
{
    const QString s = Ascii_Digits(text).trimmed();
    QString parts[3];
    if (!s.isEmpty())
        Split_Code(s, parts);
    for (int i = 0; i < 3; ++i) {
        QString p = parts[i].trimmed();
        // A part of digits keeps its leading zeros; anything else goes in as it is.
        if (!p.isEmpty() && Is_Digits(p))
            p = p.rightJustified(LIMITS[i], QLatin1Char('0'));
        TxT(i)->Put_Text(p);
    }
}

void Z_Meli::Select_On_Enter(int box)
{
    TxT(box)->selectAll();
}

void Z_Meli::Place_Boxes()
{
    const int w = width(), h = height();
    TxT(0)->setGeometry(0, 0, w / 5, h);
    QLabel *l0 = Label1(0), *l1 = Label1(1);
    l0->move(TxT(0)->width(), l0->y());
    TxT(1)->setGeometry(l0->x() + l0->width(), 0, w / 2, h);
    l1->move(TxT(1)->x() + TxT(1)->width(), l1->y());
    TxT(2)->setGeometry(l1->x() + l1->width(), 0, w / 7, h);
}
