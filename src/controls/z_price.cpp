/*
 * Keeps an amount in one digit box that shows it grouped while the box does not have the focus and
 * as plain digits while it does: Entered strips the separators and narrows the length limit, and
 * Left groups the digits with "," and widens the limit again. Every change of the text recomputes
 * price_ through Plain_Form and raises Change, so Price follows typing, setText and Set_Price
 * alike. Typed keys go out as KeyPress first; "+" and "-" then append zeros, other non-digits are
 * zeroed, and Enter raises KeyLost unless IS_Empty refuses a zero amount. Esc is handed to the
 * host window's cmdExit_Click or cmdCancel_Click.
 */
#include "controls/z_price.h"
#include "ui/formnames.h"
#include "core/numwords.h"
#include "ui/keys.h"
#include "ui/numformat.h"
#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <cmath>

QString Z_Price::Plain_Form(const QString &text, const QString &separators)
{
    // A text whose leading number is 0, such as "0", gives "", so a zero amount reads the same as
    // an empty box.
    if (Leading_Number(text) == 0)
        return {};
    QString t = text;
    // Each character of separators is removed, so "1,234,567" with "," becomes "1234567" before it
    // is parsed.
    for (QChar c : separators)
        t.remove(c);
    double v = 0;
    // A text that still does not parse comes back unchanged rather than emptied.
    if (!Text_To_Number(t, &v))
        return text;
    return Mdl_Format_Number(v, QString()); // whole, without separators; "" for 0
}

Z_Price::Z_Price(QWidget *parent) : QWidget(parent), box_(new Z_DigitBox(SHOWING_LIMIT, this))
{
    box_->setObjectName(QStringLiteral("zTxT0"));
    // The characters the box takes besides digits follow SP_CHR; Set_SP_CHR refreshes them
    // whenever SP_CHR changes.
    box_->Filter()->allowSign = true;
    box_->Filter()->extra = Separators();
    box_->setLayoutDirection(Qt::RightToLeft);
    box_->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    QFont f(QStringLiteral("B Traffic"));
    f.setPointSize(12);
    f.setBold(true);
    box_->setFont(f);
    Set_BackColor(Normal_BackColor);
    // Focus given to the control passes on to the box, so Entered and Left run for the control as
    // a whole.
    setFocusProxy(box_);
    connect(box_, &QLineEdit::textChanged, this, &Z_Price::Text_Changed);
    connect(box_, &Z_DigitBox::keyDown, this, &Z_Price::Key_Down);
    connect(box_, &Z_DigitBox::keyAscii, this, &Z_Price::Key_Typed);
    connect(box_, &Z_DigitBox::keyUp, this, [this](int &k, int &s) { Q_EMIT KeyUp(k, s); });
    connect(box_, &Z_DigitBox::clicked, this, &Z_Price::Click);
    connect(box_, &Z_DigitBox::doubleClicked, this, &Z_Price::DblClick);
    connect(box_, &Z_DigitBox::focusEntered, this, &Z_Price::Entered);
    connect(box_, &Z_DigitBox::focusLeft, this, &Z_Price::Left);
    resize(sizeHint());
    setEnabled(false);
}

QSize Z_Price::minimumSizeHint() const
{
    // Width 0 lets a layout squeeze the control sideways; only the height is held at what the box
    // needs.
    return {0, box_->minimumSizeHint().height()};
}

QString Z_Price::Text() const
{
    return box_->text();
}

void Z_Price::setText(const QString &text)
{
    box_->Put_Text(Ascii_Digits(text));
}

void Z_Price::Set_Price(double v)
{
    // NaN or an infinity is stored and shown as 0.
    if (!std::isfinite(v))
        v = 0;
    price_ = v;
    box_->Put_Text(Mdl_Format_Number(v, QString()));
    box_->Put_Text(Mdl_Format_Number(v, spChr_));
}

void Z_Price::Set_SP_CHR(const QString &s)
{
    spChr_ = s;
    box_->Filter()->extra = Separators();
}

QString Z_Price::Horof() const
{
    // The amount is rounded to a whole number and its sign dropped before it is put into words:
    // -1234.6 reads as 1235.
    return NumberWords(QString::number(std::fabs(price_), 'f', 0), 1);
}

void Z_Price::Set_SelLength(int n)
{
    // Selects n characters starting at the cursor.
    box_->setSelection(box_->cursorPosition(), n);
}

long Z_Price::BackColor() const
{
    return Vb_Color_Value(box_->palette().color(QPalette::Base));
}

void Z_Price::Set_BackColor(long color)
{
    Set_Palette_Color(box_, QPalette::Base, Vb_Color(color));
}

long Z_Price::ForeColor() const
{
    return Vb_Color_Value(box_->palette().color(QPalette::Text));
}

void Z_Price::Set_ForeColor(long color)
{
    Set_Palette_Color(box_, QPalette::Text, Vb_Color(color));
}

void Z_Price::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The box always fills the whole control.
    box_->setGeometry(rect());
}

QString Z_Price::Separators() const
{
    // "," is always accepted: SP_CHR "." gives ",.", while SP_CHR "," gives just ",".
    return spChr_ == QLatin1String(",") ? spChr_ : QStringLiteral(",") + spChr_;
}

void Z_Price::Text_Changed()
{
    // "1,500" gives 1500; a text that is no number gives 0. Change is raised even when the amount
    // stays the same.
    const QString plain = Plain_Form(box_->text(), Separators());
    bool ok = false;
    const double v = plain.toDouble(&ok);
    price_ = ok ? v : 0;
    Q_EMIT Change();
}

void Z_Price::Key_Down(int &keyCode, int &shift)
{
    // A KeyDown handler may close the form and delete this control; the guarded pointer shows that
    // before any member is touched again.
    QPointer<Z_Price> self(this);
    Q_EMIT KeyDown(keyCode, shift);
    // Handlers get keyCode by reference, so one that sets it to 0 stops the Esc handling.
    if (!self || keyCode != 27)
        return;
    // Esc: the host's exit when it may exit, else its cancel.
    QWidget *host = window();
    QWidget *exitButton = Form_Control(host, QStringLiteral("cmdExit"));
    // host equals this when the control has no window above it, and then there is no form to send
    // the key to.
    if (!exitButton || host == this)
        return;
    // Exit is preferred; cancel is tried only while the exit button is disabled.
    if (exitButton->isEnabled()) {
        QMetaObject::invokeMethod(host, "cmdExit_Click");
        return;
    }
    QWidget *cancelButton = Form_Control(host, QStringLiteral("cmdCancel"));
    if (cancelButton && cancelButton->isEnabled())
        QMetaObject::invokeMethod(host, "cmdCancel_Click");
}

void Z_Price::Key_Typed(int &code)
{
    Q_EMIT KeyPress(code);
    // Codes up to 26 (Enter, 13, among them) pass untouched.
    if (code > 26) {
        if (code == '+')
            Append_Zeros(QStringLiteral("000"));
        else if (code == '-')
            Append_Zeros(QStringLiteral("00"));
        // Only digits reach the box; "+" and "-" are zeroed too, once their zeros have been
        // appended.
        if (code < '0' || code > '9')
            code = 0;
    }
    if (code != 13)
        return;
    // With IS_Empty on, Enter on "0" or on an empty box raises nothing.
    if (isEmpty_ && Leading_Number(box_->text()) <= 0)
        return;
    Q_EMIT KeyLost();
}

void Z_Price::Append_Zeros(const QString &zeros)
{
    if (box_->isReadOnly())
        return;
    // While typing, the limit is 12: "1234567890" plus "000" makes 13 characters and is refused.
    const QString t = box_->text() + zeros;
    // Cutting the grown amount back to the limit would leave neither the
    // old amount nor the multiplied one: the key is refused instead.
    if (t.size() > box_->Limit()) {
        QApplication::beep();
        return;
    }
    box_->Put_Text(t);
    // The cursor goes to the end, so typing goes on after the new zeros.
    box_->setCursorPosition(int(t.size()));
}

void Z_Price::Entered()
{
    // On entry the grouped text becomes plain digits, and the limit becomes 12 or the plain text's
    // length, whichever is larger, so Put_Text never cuts an amount already shown; "1,234,567"
    // becomes "1234567" with limit 12.
    box_->Put_Text(Plain_Form(box_->text(), Separators()));
    box_->Set_Limit(std::max<int>(TYPING_LIMIT, int(box_->text().size())));
    TxT_Select(box_, true);
}

void Z_Price::Left(Qt::FocusReason reason)
{
    // The context menu takes the focus for a moment; reformatting then would disturb the typing.
    if (reason == Qt::PopupFocusReason)
        return; // a context menu over the box: still typing
    // Groups with "," whatever SP_CHR is; the limit grows to 15 or the grouped length, whichever
    // is larger.
    box_->Put_Text(Mdl_Format_Number(box_->text(), QStringLiteral(",")));
    box_->Set_Limit(std::max<int>(SHOWING_LIMIT, int(box_->text().size())));
    TxT_UnSelect(box_);
}
