/*
 * Checks the fields a save needs, reads numbers out of texts and formats amounts for display.
 * Mdl_Format_Number and Mdl_Round_Number both go through amountOf, which reads a text whole with
 * Text_To_Number and falls back to Leading_Number. Mdl_File_Open turns a pipe-style filter into
 * Qt's form and hands it to Mdl_File_Dialog.
 */
#include "ui/numformat.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "ui/modal.h"
#include "core/msgbox.h"
#include "ui/form.h"
#include <QComboBox>
#include <QLocale>
#include <QWidget>
#include <cmath>

bool Mdl_Check_Input(QWidget *ctl, long mode)
{
    const QString text = Ctl_Text(ctl);
    QString message;
    switch (mode) {
    case 0: if (text.isEmpty()) message = Msg_Input_Empty; break;
    // Only the leading number counts: "12abc" passes as 12, while "0.0005" and "abc" fail.
    case 1: if (Leading_Number(text) < 0.001) message = Msg_Input_Below; break;
    case 2: if (text.isEmpty()) message = Msg_Input_Choose; break;
    default: break;
    }
    if (message.isEmpty())
        return true;
    // An empty field is named on a line after the sentence, so that the
    // user knows which one it is; the sentence alone named none.
    if (mode == 0)
        if (const QString caption = Ctl_Caption(ctl); !caption.isEmpty())
            message += QLatin1Char('\n') + caption;
    Mdl_MsgBox(message, 0, ctl ? ctl->window()->windowTitle() : QString());
    if (ctl && Ctl_Enabled(ctl))
        Ctl_Focus(ctl);
    // The list opens only when the combo box really took the focus.
    if (mode == 2)
        if (auto *c = qobject_cast<QComboBox *>(ctl); c && c->hasFocus())
            c->showPopup();
    return false;
}

double Leading_Number(const QString &text)
{
    // Digits other than ASCII are read only through Ascii_Digits, because the loop below takes
    // ASCII digits alone.
    const QString t = Ascii_Digits(text).trimmed();
    int i = 0;
    QString num;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        num += t[i++];
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
            num += c;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            num += c;
        } else {
            // The first other character ends the number: "1,500" reads as 1, and "1.2.3" as 1.2.
            break;
        }
    }
    // A sign or a point with no digit reads as 0. The C locale keeps "." as the point whatever the
    // system locale is.
    return digits ? QLocale::c().toDouble(num) : 0.0;
}

bool Text_To_Number(const QString &text, double *out)
{
    QString t = Ascii_Digits(text).trimmed();
    // Every comma is removed wherever it stands, so "1,500" and "1,5,00" both read as 1500.
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (ok && out)
        *out = v;
    return ok && std::isfinite(v);
}

// The value as a number: numbers as they are; texts by their whole text
// when it is a number, else by their leading number. False for Null and for
// values whose leading number is 0.
static bool amountOf(const QVariant &value, double *out)
{
    if (!value.isValid() || value.isNull())
        return false;
    double x = 0;
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const QString s = value.toString();
        // A text whose leading number is 0 is refused here. "0.4" still passes and rounds to 0,
        // which the callers check.
        if (Leading_Number(s) == 0)
            return false;
        // When the whole text is no number, its start is used: "12abc" gives 12. "1,500" was
        // already read whole as 1500.
        if (!Text_To_Number(s, &x))
            x = Leading_Number(s);
    } else {
        bool ok = false;
        x = value.toDouble(&ok);
        if (!ok || x == 0 || !std::isfinite(x))
            return false;
    }
    *out = std::round(x);   // halves away from zero
    return true;
}

QString Mdl_Format_Number(const QVariant &value, const QString &separator)
{
    double x = 0;
    // x == 0 catches amounts that rounded to zero, such as "0.4".
    if (!amountOf(value, &x) || x == 0)
        return QString();
    QString digits = QString::number(std::fabs(x), 'f', 0);
    // Separators go in from the right, every three digits: "1234568" gets one at 4 and then at 1,
    // giving "1,234,568". The sign is added afterwards so it is never separated from the digits.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, separator);
    return x < 0 ? QLatin1Char('-') + digits : digits;
}

qint64 Mdl_Round_Number(const QVariant &value)
{
    double x = 0;
    // 9.2e18 stays under the largest qint64, which is about 9.22e18, so the cast below cannot
    // overflow.
    if (!amountOf(value, &x) || std::fabs(x) >= 9.2e18)
        return 0;
    return qint64(x);
}

qint64 Mdl_Round_Number(const QWidget *ctl)
{
    return Mdl_Round_Number(QVariant(Ctl_Text(ctl)));
}

// "Text files|*.txt|All|*.*" -> "Text files (*.txt);;All (*.*)".
static QString qtFilter(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Descriptions and patterns go in pairs, and a last description without a pattern is dropped.
    // "Pictures|*.jpg;*.png" becomes "Pictures (*.jpg *.png)".
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '))
                   + QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

QString Mdl_File_Open(QWidget *owner, const QString &fileName, const QString &filter, QString &title,
                      const QString &folder)
{
    if (title.isEmpty())
        title = Program_Title;
    return Mdl_File_Dialog(owner, title, folder + fileName, qtFilter(filter), false);
}
