#include "controls/z_digitbox.h"
#include "ui/keys.h"
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <utility>

int Key_Code(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Alt: return 18;
    default: break;
    }
    if (const int code = Vk_Code(e))
        return code;
    const QString t = Ascii_Digits(e->text());
    if (!t.isEmpty() && t.front() >= QLatin1Char('0') && t.front() <= QLatin1Char('9'))
        return t.front().unicode();
    return 0;
}

int Key_Shift(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers m = e->modifiers();
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}

int Typed_Code(const QKeyEvent *e)
{
    const int k = e->key();
    const Qt::KeyboardModifiers m = e->modifiers();
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return (m & Qt::ControlModifier) ? 10 : 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete: return -1;
    default: break;
    }
    // Ctrl with a letter types its control character (Ctrl+V 22, Ctrl+C 3);
    // other Ctrl and Alt combinations type nothing: they are shortcuts.
    if (m & Qt::ControlModifier)
        return (k >= Qt::Key_A && k <= Qt::Key_Z) ? k - Qt::Key_A + 1 : -1;
    if (m & Qt::AltModifier)
        return -1;
    const QString t = e->text();
    if (t.isEmpty() || t.front().unicode() == 127 || t.front().unicode() < 32)
        return -1;
    return Ascii_Digits(t.left(1)).front().unicode();
}

void Set_Palette_Color(QWidget *w, QPalette::ColorRole role, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
}

// --- Z_DigitValidator ------------------------------------------------------

Z_DigitValidator::Z_DigitValidator(int lim, QObject *parent) : QValidator(parent), limit(lim) {}

QValidator::State Z_DigitValidator::validate(QString &input, int &) const
{
    input = Ascii_Digits(input);
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        if (extra.contains(c))
            continue;
        if (allowSign && i == 0 && c == QLatin1Char('-'))
            continue;
        return Invalid;
    }
    return input.size() > limit ? Invalid : Acceptable;
}

// --- Z_DigitBox ------------------------------------------------------------

Z_DigitBox::Z_DigitBox(int limit, QWidget *parent) : QLineEdit(parent), filter_(new Z_DigitValidator(limit, this))
{
    setValidator(filter_);
}

void Z_DigitBox::Put_Text(const QString &text)
{
    // Without the filter a text longer than the typing limit stays whole.
    setValidator(nullptr);
    putting_ = true;
    setText(text);
    putting_ = false;
    setValidator(filter_);
}

void Z_DigitBox::keyPressEvent(QKeyEvent *e)
{
    QPointer<Z_DigitBox> self(this);
    caretAtKeyDown_ = cursorPosition();
    int keyCode = Key_Code(e), shift = Key_Shift(e);
    Q_EMIT keyDown(keyCode, shift);
    if (!self)
        return; // the host closed the window on this key
    const int typed = Typed_Code(e);
    if (typed < 0) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    int code = typed;
    Q_EMIT keyAscii(code);
    if (!self)
        return;
    // Enter and Esc end here: the host window neither closes nor runs its
    // default button.
    e->accept();
    if (code == 0 || code == 13 || code == 27)
        return;
    if (code < 32) {
        if (code == typed)
            QLineEdit::keyPressEvent(e); // Backspace, Ctrl+V, Ctrl+Z ...; unknown ones reach the form
        else if (code == 8)
            backspace();
        return;
    }
    if (!isReadOnly())
        insert(QString(QChar(code)));
}

void Z_DigitBox::keyReleaseEvent(QKeyEvent *e)
{
    int keyCode = Key_Code(e), shift = Key_Shift(e);
    QLineEdit::keyReleaseEvent(e);
    Q_EMIT keyUp(keyCode, shift);
}

void Z_DigitBox::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    clickFocus_ = e->reason() == Qt::MouseFocusReason;
    Q_EMIT focusEntered();
}

void Z_DigitBox::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    clickFocus_ = false;
    Q_EMIT focusLeft(e->reason());
}

void Z_DigitBox::mouseReleaseEvent(QMouseEvent *e)
{
    QLineEdit::mouseReleaseEvent(e);
    // The press placed the caret where it fell and undid the selection made
    // on entering; unless the user dragged over digits, select again so that
    // typing replaces them (a full box would refuse them).
    if (std::exchange(clickFocus_, false) && e->button() == Qt::LeftButton && !hasSelectedText())
        Q_EMIT focusClicked();
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}

void Z_DigitBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    Q_EMIT doubleClicked();
}

// --- Z_ThreeBox --------------------------------------------------------------

Z_ThreeBox::Z_ThreeBox(const QString &separator, const int limits[3], QWidget *parent) : QWidget(parent)
{
    // The inner boxes are no array elements of the host form: their names
    // must not meet the host's own TxT array.
    for (int i = 0; i < 3; ++i) {
        auto *b = new Z_DigitBox(limits[i], this);
        b->setObjectName(QStringLiteral("zTxT%1").arg(i));
        b->setFrame(false);
        b->setAlignment(Qt::AlignCenter);
        boxes_[i] = b;
        if (i < 2) {
            auto *l = new QLabel(separator, this);
            l->setObjectName(QStringLiteral("zLabel1%1").arg(i));
            l->setAlignment(Qt::AlignCenter);
            l->setAttribute(Qt::WA_TranslucentBackground);
            labels_[i] = l;
        }
    }
    for (int i = 0; i < 3; ++i) {
        Z_DigitBox *b = boxes_[i];
        connect(b, &QLineEdit::textChanged, this, [this, i] { Box_Changed(i); });
        connect(b, &Z_DigitBox::keyDown, this, [this](int &k, int &s) { Q_EMIT KeyDown(k, s); });
        connect(b, &Z_DigitBox::keyAscii, this, [this, i](int &code) { Box_Key(i, code); });
        connect(b, &Z_DigitBox::keyUp, this, [this, i](int &k, int &) { Box_Key_Up(i, k); });
        connect(b, &Z_DigitBox::focusEntered, this, [this, i] {
            focusFlag_ = true;
            Select_On_Enter(i);
        });
        connect(b, &Z_DigitBox::focusClicked, this, [this, i] { Select_On_Enter(i); });
        connect(b, &Z_DigitBox::focusLeft, this, [this, i](Qt::FocusReason reason) {
            // A context menu over the box is no leaving.
            if (reason == Qt::PopupFocusReason)
                return;
            Repair_On_Leave(i);
            focusFlag_ = false;
        });
    }
    setFocusProxy(boxes_[0]);
}

bool Z_ThreeBox::Enabled() const
{
    return boxes_[0]->isEnabled();
}

long Z_ThreeBox::BackColor() const
{
    return Vb_Color_Value(boxes_[0]->palette().color(QPalette::Base));
}

void Z_ThreeBox::Set_BackColor(long color)
{
    for (Z_DigitBox *b : boxes_)
        Set_Palette_Color(b, QPalette::Base, Vb_Color(color));
}

long Z_ThreeBox::ForeColor() const
{
    return Vb_Color_Value(boxes_[0]->palette().color(QPalette::Text));
}

void Z_ThreeBox::Set_ForeColor(long color)
{
    for (Z_DigitBox *b : boxes_)
        Set_Palette_Color(b, QPalette::Text, Vb_Color(color));
}

bool Z_ThreeBox::Go_To_Box(int i)
{
    if (i < 0 || i > 2)
        return false;
    Z_DigitBox *b = boxes_[i];
    if (b->isHidden() || !b->isEnabled())
        return false;
    b->setFocus(Qt::OtherFocusReason);
    return true;
}

void Z_ThreeBox::Box_Changed(int box)
{
    if (repairing_)
        return; // the repair's own text change: reported once, below
    Z_DigitBox *b = boxes_[box];
    const bool typed = !b->Is_Putting();
    repairing_ = true;
    Repair_On_Change(box);
    repairing_ = false;
    // A full box passes the caret on while the user types in it; texts set
    // by the control or the host (repairs on leaving included) do not.
    if (typed && focusFlag_ && box < 2 && b->hasFocus() && b->text().size() == b->Limit()
        && boxes_[box + 1]->isEnabled())
        Go_To_Box(box + 1);
    Q_EMIT Change();
}

void Z_ThreeBox::Box_Key(int box, int &code)
{
    TxT_Digit(code);
    Q_EMIT KeyPress(code);
    if (code >= '0' && code <= '9') {
        const Z_DigitBox *b = boxes_[box];
        if (!b->hasSelectedText() && b->text().size() >= b->Limit())
            Full_Box_Typed(box);
        return;
    }
    if (code != 13)
        return;
    if (box < 2)
        Go_To_Box(box + 1);
    else
        Q_EMIT KeyLost();
}

void Z_ThreeBox::Box_Key_Up(int box, int keyCode)
{
    // The caret's place is taken from before the key moved it: how far an
    // arrow moves it over digits in a right-to-left box differs by platform.
    const Z_DigitBox *b = boxes_[box];
    if (keyCode == 37 && box > 0 && b->Caret_At_Key_Down() == b->Limit())
        Go_To_Box(box - 1);
    else if (keyCode == 39 && box < 2 && b->Caret_At_Key_Down() == 0)
        Go_To_Box(box + 1);
}

QSize Z_ThreeBox::minimumSizeHint() const
{
    return {0, boxes_[0]->minimumSizeHint().height()};
}

void Z_ThreeBox::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Place_Boxes();
}

void Z_ThreeBox::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        Place_Boxes();
    // A new look may give the boxes another frame: the size they need changes.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        updateGeometry();
}
