/*
 * Turns key presses into numeric key codes, runs a per-form hot-key table, and provides the
 * text-box helpers forms use for focus tinting, digit-only input, character cleaning, length
 * limits and Enter-to-next-field. A form opts in with Form_Keys_Install, which marks it with a
 * property and creates one application-wide filter. That filter handles the first delivery of each
 * key press and hands Ctrl keys and F12 to Mdl_Hot_Key. A hot key works in two stages: at key-down
 * the matching button is focused, then a zero-delay timer calls Mdl_Hot_Key_Run, which presses it.
 * HotKey_Form, HotKey_Code and g_armed carry the pending key between the two stages.
 */
#include "ui/keys.h"
#include "core/activity.h"
#include "core/textfold.h"
#include "ui/form.h"
#include "ui/frmload.h"
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <memory>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

// --- key codes ---------------------------------------------------------------------

// X11 key codes of the letter keys on a US keyboard, for Ctrl+letter typed
// while a non-Latin layout (Persian) is active.
static int x11Letter(quint32 scanCode)
{
    // Pairs of native scan code and letter; the code byte is read as unsigned before it is
    // compared.
    static const char rows[][2] = {
        {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'}, {31, 'I'}, {32, 'O'},
        {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'},
        {46, 'L'}, {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'}};
    for (const auto &r : rows)
        if (quint32(quint8(r[0])) == scanCode)
            return r[1];
    return 0;
}

int Vk_Code(const QKeyEvent *e)
{
    const int k = e->key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k;   // the Qt codes of letters and digits are their key codes
    // Function keys are consecutive in both numberings: F1 gives 112 and F12 gives 112 + 11 = 123.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Escape: return VK_ESCAPE;
    default: break;
    }
    // Reached only when Qt reported no Latin letter, digit or listed key; under X11 the physical
    // key decides, and the Windows branch below is never reached there.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return x11Letter(e->nativeScanCode());
#ifdef Q_OS_WIN
    // On Windows the native virtual key already holds the letter or digit of the physical key,
    // whatever layout is active.
    const quint32 vk = e->nativeVirtualKey();
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return int(vk);
#endif
    return 0;
}

// --- hot keys ----------------------------------------------------------------------------

static bool g_armed = false;

// Runs the pending key only while it is still armed, so a tick that comes after Mdl_Hot_Key_Run
// has already run does nothing.
static void hotKeyTick()
{
    if (g_armed)
        Mdl_Hot_Key_Run();
}

QTimer *Hot_Key_Timer()
{
    // The holder form's timHotkey once start-up has loaded it; before that
    // (and in programs without it) a single-shot timer of our own.
    if (auto *holder = qobject_cast<frmLoad *>(Holder_Form); holder && holder->timHotkey) {
        // Points frmLoad's static Hot_Key_Run at hotKeyTick each time the holder's timer is handed
        // out.
        frmLoad::Hot_Key_Run = hotKeyTick;
        return holder->timHotkey;
    }
    // Created once and parented to the application; single-shot with interval 0, so it fires on
    // the next event-loop turn after start.
    static QTimer *own = [] {
        auto *t = new QTimer(qApp);
        t->setSingleShot(true);
        t->setInterval(0);
        QObject::connect(t, &QTimer::timeout, hotKeyTick);
        return t;
    }();
    return own;
}

bool Hot_Key_Pending() { return g_armed; }

static QWidget *button(QWidget *form, const char *name)
{
    return form ? Form_Control(form, QLatin1String(name)) : nullptr;
}

// The hot-key table: what each key does at key-down (focus) and on the next
// turn (press). A step list names buttons: ";" starts a separate test that
// runs whatever the one before found, "|" a test that runs only when the one
// before found its button not enabled.
struct Hot_Row
{
    int code;
    const char *down;
    const char *next;
};
// Example of the step grammar: "cmdNew|cmdSNew;cmdNO" tries cmdNew, falls back to cmdSNew only if
// cmdNew cannot be pressed, then tries cmdNO separately.
static const Hot_Row HOT_KEYS[] = {
    {13, "cmdSelect;cmdOK", "cmdSelect|cmdOK"},
    {66, "cmdBGN", "cmdBGN"},
    {68, "cmdDelete;cmdSDelete", "cmdDelete;cmdSDelete"},
    {69, "cmdEdit;cmdSEdit", "cmdEdit;cmdSEdit"},
    {70, "cmdFind", "cmdFind"},
    {75, "cmdKardex", "cmdKardex"},
    {78, "cmdNew|cmdSNew;cmdNO", "cmdNew|cmdSNew;cmdNO"},
    {80, "cmdPrint", "cmdPrint"},
    {83, "cmdSave", "cmdSave"},
};

static const Hot_Row *hotRow(int code)
{
    for (const Hot_Row &r : HOT_KEYS)
        if (r.code == code)
            return &r;
    return nullptr;
}

// Runs a step list; `act` focuses or presses an enabled button. The form
// may be gone after any press.
static void runSteps(const QPointer<QWidget> &form, const char *steps, void (*act)(QWidget *, const QString &))
{
    // Within each ';' group the first name that can be pressed wins and the rest of that group is
    // skipped; every group is tried in order.
    for (const QString &group : QString::fromLatin1(steps).split(QLatin1Char(';'))) {
        for (const QString &name : group.split(QLatin1Char('|'))) {
            // Checked before each name because a press in an earlier group can close and delete
            // the form, which turns the QPointer null.
            if (!form)
                return;
            if (!Ctl_Can_Press(Form_Control(form, name)))
                continue;
            act(form, name);
            break;
        }
    }
}

static void focusButton(QWidget *form, const QString &name) { Ctl_Focus(Form_Control(form, name)); }
static void pressButton(QWidget *form, const QString &name) { Form_Press(form, name); }

// Ctrl alone is ignored; Backspace and F12 act at once, and all other keys go through the
// two-stage table.
void Mdl_Hot_Key(QWidget *form, int keyCode)
{
    if (!form || keyCode == VK_CONTROL)
        return;
    // Backspace presses cmdPer and, if the form survives, moves focus to the MSH control and then
    // to item 0 of the MSH array.
    if (keyCode == VK_BACK) {
        if (Ctl_Can_Press(button(form, "cmdPer"))) {
            QPointer<QWidget> f(form);
            Form_Press(form, QStringLiteral("cmdPer"));
            if (f) {
                Ctl_Focus(Form_Control(f, QStringLiteral("MSH")));
                Ctl_Focus(Array_Item(f, QStringLiteral("MSH"), 0));
            }
        }
        return;
    }
    if (keyCode == VK_F12) {
        if (Ctl_Can_Press(button(form, "cmdExit")))
            Mdl_Unload_Form(form);
        return;
    }
    const Hot_Row *row = hotRow(keyCode);
    if (!row)
        return;
    runSteps(form, row->down, focusButton);
    // Kept in globals because the timer callback takes no arguments.
    HotKey_Form = form;
    HotKey_Code = keyCode;
    if (g_armed)
        Mdl_Hot_Key_Run();   // the earlier key is dropped: the new one is pressed now
    // Any earlier key was flushed just above, so at most one key is ever waiting.
    g_armed = true;
    Hot_Key_Timer()->start();
}

void Mdl_Hot_Key_Run()
{
    // Copies are taken before the globals are cleared; the QPointer reads null if the form is
    // destroyed before the press.
    const QPointer<QWidget> form = HotKey_Form;
    const int code = HotKey_Code;
    // Cleared before pressing: a button may open a window in which another
    // hot key arrives.
    g_armed = false;
    // Stopping the timer keeps a direct call, made for a newer key, from being followed by a
    // second tick.
    Hot_Key_Timer()->stop();
    HotKey_Form = nullptr;
    HotKey_Code = 0;
    // An unarmed call finds code 0, which has no row, so nothing is pressed.
    if (const Hot_Row *row = hotRow(code))
        runSteps(form, row->next, pressButton);
}

// --- wiring a form ---------------------------------------------------------------------------

static constexpr const char *KEYS_PROPERTY = "Form_Keys";

namespace {
// One filter on the application sees every key press before the focused
// control does, and every activation; it acts only for wired forms.
class Form_Key_Filter : public QObject
{
public:
    using QObject::QObject;
    // Activation of a wired top-level window is passed to Mdl_Form_Activate; activation events are
    // never consumed.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::WindowActivate) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && w->isWindow() && Form_Keys_Installed(w))
                Mdl_Form_Activate(w, nullptr);
            return false;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *w = qobject_cast<QWidget *>(o);
        if (!w)
            return false;
        // The owning top-level window decides: keys in any child of an unwired window pass
        // untouched.
        QWidget *form = w->window();
        if (!Form_Keys_Installed(form))
            return false;
        // The press reaches the focused control first and then its parents:
        // act on the first delivery only.
        QWidget *focus = QApplication::focusWidget();
        // Qt re-sends an unhandled key press to each parent in turn; skipping receivers that
        // contain the focus widget means only the delivery to the focused control is handled, so
        // one press acts once.
        if (focus && focus != w && w->isAncestorOf(focus))
            return false;
        return keyPress(form, static_cast<QKeyEvent *>(e));
    }

private:
    static bool keyPress(QWidget *form, QKeyEvent *k)
    {
        // The keypad flag is removed so that Ctrl with a keypad key counts the same as Ctrl with a
        // main key.
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        const int code = Vk_Code(k);
        // Plain Esc clicks the form's cancel button when it can be pressed and swallows the key
        // even when it cannot; with no cancel button the key goes on to the window's own handling.
        if (k->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
            QAbstractButton *cancel = Cancel_Button(form);
            if (!cancel)
                return false;   // the dialog's own Esc handling
            if (Ctl_Can_Press(cancel))
                cancel->click();
            return true;
        }
        if (code == VK_F12) {
            Mdl_Hot_Key(form, code);
            return true;
        }
        // Apart from Esc and F12, only Ctrl with no other modifier is handled, so Ctrl+Shift
        // combinations fall through.
        if (mods != Qt::ControlModifier)
            return false;
        // Evaluated before Mdl_Hot_Key because pressing cmdPer may change or close the form; the
        // result decides whether Ctrl+Backspace is swallowed.
        const bool perPressed = code == VK_BACK && Ctl_Can_Press(Form_Control(form, QStringLiteral("cmdPer")));
        Mdl_Hot_Key(form, code);
        return hotRow(code) != nullptr || perPressed;
    }
};
} // namespace

bool Form_Keys_Installed(const QWidget *form)
{
    return form && form->property(KEYS_PROPERTY).toBool();
}

// The shared filter is made on the first call only, through the static initialiser; later calls
// just set the marker property.
void Form_Keys_Install(QWidget *form)
{
    if (!form || !qApp)
        return;
    static QObject *filter = [] {
        auto *f = new Form_Key_Filter(qApp);
        qApp->installEventFilter(f);
        return f;
    }();
    Q_UNUSED(filter);
    form->setProperty(KEYS_PROPERTY, true);
}

// --- keyboard layout ---------------------------------------------------------------------------

void Mdl_Keyboard(long layout)
{
    // Only 1 and 2 are recognised; any other value leaves both the system layout and
    // Keyboard_Layout unchanged.
    const char *name = layout == 1 ? "00000429" : layout == 2 ? "00000409" : nullptr;
    if (!name)
        return;
#ifdef Q_OS_WIN
    LoadKeyboardLayoutA(name, 1);
#endif
    Keyboard_Layout = QLatin1String(name);
}

// --- focus tint ----------------------------------------------------------------------------------

QColor Vb_Color(long value)
{
    // Red sits in the low byte, then green, then blue: 0x0000FF is red and 0xFF0000 is blue.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

long Vb_Color_Value(const QColor &c)
{
    // Inverse of Vb_Color; alpha is dropped, so a round trip keeps only the three colour channels.
    return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

// Text-entry, scrolling, combo and spin controls paint their background with Base, buttons with
// Button, and everything else with Window.
static QPalette::ColorRole backRole(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractScrollArea *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
        return QPalette::Base;
    if (qobject_cast<const QAbstractButton *>(w))
        return QPalette::Button;
    return QPalette::Window;
}

// A control that declares a BackColor property is read through it; otherwise the colour comes from
// its palette role; a null control gives 0.
long Ctl_BackColor(const QWidget *ctl)
{
    if (!ctl)
        return 0;
    if (Ctl_Has(ctl, "BackColor"))
        return ctl->property("BackColor").toLongLong();
    return Vb_Color_Value(ctl->palette().color(backRole(ctl)));
}

bool Ctl_Set_BackColor(QWidget *ctl, long value)
{
    if (!ctl)
        return false;
    if (Ctl_Has(ctl, "BackColor"))
        return ctl->setProperty("BackColor", qlonglong(value));
    QPalette p = ctl->palette();
    const QPalette::ColorRole role = backRole(ctl);
    p.setColor(role, Vb_Color(value));
    ctl->setPalette(p);
    // A Window-role colour shows only when the widget fills its own background, so filling is
    // switched on.
    if (role == QPalette::Window)
        ctl->setAutoFillBackground(true);
    return true;
}

static void setBold(QWidget *w, bool bold)
{
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

void TxT_Select(QWidget *box, bool bold)
{
    if (!box)
        return;
    if (auto *e = qobject_cast<QLineEdit *>(box)) {
        // Selection is capped at 255 characters: a 300-character line selects positions 0 to 255.
        e->setSelection(0, std::min<int>(255, int(e->text().size())));
    } else if (auto *e = qobject_cast<QPlainTextEdit *>(box)) {
        QTextCursor c = e->textCursor();
        c.setPosition(0);
        // characterCount includes the final paragraph separator, hence the minus one; an empty
        // document selects nothing.
        c.setPosition(std::min(255, e->document()->characterCount() - 1), QTextCursor::KeepAnchor);
        e->setTextCursor(c);
    }
    Ctl_Set_BackColor(box, Focus_BackColor);
    if (bold)
        setBold(box, true);
}

// Always clears bold, even when TxT_Select did not set it.
void TxT_UnSelect(QWidget *box)
{
    if (!box)
        return;
    Ctl_Set_BackColor(box, Normal_BackColor);
    setBold(box, false);
}

// --- key filters ----------------------------------------------------------------------------------

static void filterKey(int &key, bool point)
{
    // Codes up to 26, such as 8 for Backspace, pass unchanged; anything else that is not a digit,
    // or a point where allowed, becomes 0, which means rejected.
    if (key <= 26)
        return;
    key = Ascii_Digit(key);
    if ((key >= '0' && key <= '9') || (point && key == '.'))
        return;
    key = 0;
}

void TxT_Digit(int &key) { filterKey(key, false); }
void TxT_Number(int &key) { filterKey(key, true); }

bool Is_Digits(const QString &text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

namespace {
// Created per box by TxT_Wire and parented to the box, so it is deleted with it; it tints on focus
// and, unless the filter is None, vets typed characters.
class Box_Filter : public QObject
{
public:
    Box_Filter(QWidget *box, bool bold, Key_Filter f) : QObject(box), bold_(bold), filter_(f) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *box = static_cast<QWidget *>(o);
        switch (e->type()) {
        case QEvent::FocusIn:
            TxT_Select(box, bold_);
            return false;
        case QEvent::FocusOut:
            TxT_UnSelect(box);
            return false;
        case QEvent::KeyPress:
            return filter_ != Key_Filter::None && keyPress(box, static_cast<QKeyEvent *>(e));
        default:
            return false;
        }
    }

private:
    bool keyPress(QWidget *box, QKeyEvent *k)
    {
        const QString text = k->text();
        if (text.size() != 1 || text.at(0).unicode() < 32 || (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;   // keys without a character, control characters and Ctrl commands (copy, cut, paste)
        const int original = text.at(0).unicode();
        int key = original;
        if (filter_ == Key_Filter::Digits)
            TxT_Digit(key);
        else
            TxT_Number(key);
        if (key == 0)
            return true;
        if (key == original)
            return false;
        // A character that Ascii_Digit turned into another one is inserted by hand into a line
        // edit; in other box types the key is swallowed and nothing is typed.
        if (auto *e = qobject_cast<QLineEdit *>(box))
            e->insert(QString(QChar(key)));
        return true;
    }
    bool bold_;
    Key_Filter filter_;
};

class Enter_Filter : public QObject
{
public:
    Enter_Filter(QObject *parent, QWidget *to) : QObject(parent), to_(to) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        Ctl_Focus(to_);
        return true;
    }

private:
    QPointer<QWidget> to_;
};
} // namespace

void Entry_Text_Filter(QWidget *box)
{
    if (auto *e = qobject_cast<QLineEdit *>(box)) {
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &typed) {
            const QString clean = Entry_Text(typed);
            if (clean == typed)
                return;
            const int caret = e->cursorPosition();
            // Keeps the caret on the same character: if one of the three characters before a caret
            // at 3 is dropped, before is 1 and the caret moves to 2.
            const int before = caret - int(Entry_Text(typed.left(caret)).size());
            e->setText(clean);
            e->setCursorPosition(caret - before);
        });
    } else if (auto *e = qobject_cast<QPlainTextEdit *>(box)) {
        // Removed where they stand, through the document: the caret and the
        // undo steps stay as the user left them.
        auto cleaning = std::make_shared<bool>(false);
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [e, cleaning] {
            if (*cleaning)
                return; // the removals' own changes
            const QString text = e->toPlainText();
            if (std::none_of(text.cbegin(), text.cend(), [](QChar ch) { return Entry_Dropped(ch, true); }))
                return;
            QTextCursor c(e->document());
            *cleaning = true;
            // One edit block makes all the removals a single undo step.
            c.beginEditBlock();
            // Deleting from the end keeps the earlier indices of text valid while characters are
            // removed.
            for (qsizetype i = text.size() - 1; i >= 0; --i) {
                if (!Entry_Dropped(text.at(i), true))
                    continue;
                c.setPosition(int(i));
                c.deleteChar();
            }
            c.endEditBlock();
            *cleaning = false;
        });
    }
}

void TxT_Wire(QWidget *box, bool bold, Key_Filter filter)
{
    if (!box)
        return;
    box->installEventFilter(new Box_Filter(box, bold, filter));
    Entry_Text_Filter(box);
    // A multi-line box of a right-to-left form writes its lines from the
    // right edge, whatever letter a line starts with.
    if (auto *e = qobject_cast<QPlainTextEdit *>(box); e && e->layoutDirection() == Qt::RightToLeft) {
        QTextOption o = e->document()->defaultTextOption();
        o.setTextDirection(Qt::RightToLeft);
        o.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        e->document()->setDefaultTextOption(o);
    }
}

void Text_Max_Length(QPlainTextEdit *box, int max)
{
    if (!box || max <= 0)
        return;
    box->setProperty("MaxLength", max);
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, max] {
        const QString t = box->toPlainText();
        if (t.size() <= max)
            return;
        QTextCursor c = box->textCursor();
        // The caret is clamped to the new end: with a 10-character limit and the caret at 11, it
        // ends at 10.
        const int pos = std::min<int>(c.position(), max);
        // Blocking signals keeps setPlainText from re-entering this handler through textChanged.
        const QSignalBlocker block(box);
        box->setPlainText(t.left(max));
        c = box->textCursor();
        c.setPosition(pos);
        box->setTextCursor(c);
    });
}

void Enter_Focus(QWidget *from, QWidget *to)
{
    if (from && to)
        from->installEventFilter(new Enter_Filter(from, to));
}

void Mdl_Combo_Drop(QComboBox *cbo)
{
    if (!cbo || !Ctl_Enabled(cbo))
        return;
    cbo->setFocus(Qt::OtherFocusReason);
    // A combo with items but no selection gets its first item before the list opens; an empty
    // combo opens an empty list.
    if (cbo->count() > 0 && cbo->currentIndex() == -1)
        cbo->setCurrentIndex(0);
    cbo->showPopup();
}
