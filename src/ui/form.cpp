/*
 * Reaches a form's controls by object name and by member name through Qt's meta-object system, and
 * falls back to plain Qt widget calls when a control declares no such property. On that it builds
 * the framework routines that switch a form's mode, clear it, check its dates, show it and
 * activate it. Captions are rewritten for right-to-left display and found for messages by walking
 * labels, buddies, layouts and frames. Form_Base keeps a field table, its boxes and a row version:
 * Fields_Load takes the version, and Fields_Save holds it inside a transaction through Save_Record
 * and Version_Hold, writes with Mdl_Row_Write, then renews it with Version_Written before
 * committing.
 */
#include "ui/form.h"
#include "core/activity.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/msgbox.h"
#include "ui/modal.h"
#include "core/session.h"
#include "ui/look.h"
#include "ui/numformat.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTextDocument>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

// --- control access ----------------------------------------------------------------

bool Ctl_Has(const QObject *ctl, const char *member)
{
    // Only declared properties count, because indexOfProperty searches the meta-object; a dynamic
    // property set with setProperty, such as the "Cancel" flag below, is never seen here.
    return ctl && ctl->metaObject()->indexOfProperty(member) >= 0;
}

QVariant Ctl_Get(const QObject *ctl, const char *member)
{
    // The result is an invalid QVariant both for a null control and for an undeclared member, so
    // callers cannot tell those two cases apart.
    return Ctl_Has(ctl, member) ? ctl->property(member) : QVariant();
}

// The members the forms write that plain Qt widgets carry under other names.
static bool setPlainMember(QWidget *w, const QByteArray &m, const QVariant &v)
{
    // Ctl_Set comes here only when the control declares no property of this name, so a declared
    // property always wins over these mappings; true only when the name is known and the widget
    // type accepts it.
    if (m == "Enabled")
        return Ctl_Set_Enabled(w, v.toBool());
    if (m == "Text")
        return Ctl_Set_Text(w, v);
    if (m == "ToolTipText") {
        w->setToolTip(v.toString());
        return true;
    }
    if (m == "BackColor")
        return Ctl_Set_BackColor(w, v.toLongLong());
    // Value is taken as a number: any nonzero value ticks the box and 0 clears it. A button that
    // is not checkable refuses both, so a plain push button is left untouched.
    if (m == "Checked" || m == "Value") {
        auto *b = qobject_cast<QAbstractButton *>(w);
        if (!b || !b->isCheckable())
            return false;
        b->setChecked(m == "Checked" ? v.toBool() : v.toInt() != 0);
        return true;
    }
    if (m == "ListIndex") {
        auto *c = qobject_cast<QComboBox *>(w);
        if (!c)
            return false;
        bool ok = false;
        const int i = v.toInt(&ok);
        // -1 is accepted and clears the selection. For example, on a combo with 3 items the
        // indexes -1 to 2 are taken, while 3 or a non-numeric value is refused and the box is left
        // unchanged.
        if (!ok || i < -1 || i >= c->count())
            return false;
        c->setCurrentIndex(i);
        return true;
    }
    // A value that holds no pixmap gives a null QPixmap, which empties the label or the button's
    // icon; Mdl_Clear_Form relies on this to empty the PicI array.
    if (m == "Picture") {
        if (auto *l = qobject_cast<QLabel *>(w)) {
            l->setPixmap(v.value<QPixmap>());
            return true;
        }
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            b->setIcon(QIcon(v.value<QPixmap>()));
            return true;
        }
        return false;
    }
    return false;
}

// Only a one-line caption of at least two characters that starts with a colon is rewritten. For
// example ": Name " becomes "Name:", because the blanks left after dropping the colon are trimmed.
// A lone ":" comes back as it was.
QString Caption_Shown(const QString &caption)
{
    if (caption.size() < 2 || caption.front() != QLatin1Char(':') || caption.contains(QLatin1Char('\n')))
        return caption;
    return caption.mid(1).trimmed() + QLatin1Char(':');
}

void Captions_Arrange(QWidget *window)
{
    if (!window)
        return;
    for (QLabel *l : window->findChildren<QLabel *>()) {
        const QString shown = Caption_Shown(l->text());
        // Rich text is left alone so that markup is not rewritten as a caption, and the comparison
        // skips setText on labels whose text would stay the same.
        if (shown != l->text() && !Qt::mightBeRichText(l->text()))
            l->setText(shown);
    }
    for (QGroupBox *g : window->findChildren<QGroupBox *>())
        g->setTitle(Caption_Shown(g->title()));
}

int Caption_Width(QLabel *label)
{
    if (!label)
        return 0;
    // Polishing first applies the style and font the label will be drawn with, so the metrics and
    // margins measured below match what is shown.
    label->ensurePolished();
    // Adds both content margins, the margin once for each side and a positive indent; a negative
    // indent adds nothing. Example: text advance 60, content margins 0 and 0, margin 2, indent -1
    // gives 60 + 0 + 4 + 0 + 2 = 66.
    const int margins = label->contentsMargins().left() + label->contentsMargins().right() + 2 * label->margin()
                        + (label->indent() > 0 ? label->indent() : 0);
    return label->fontMetrics().horizontalAdvance(label->text()) + margins + 2;
}

QLabel *Caption_Label(const QString &text, QWidget *parent, const QString &name)
{
    auto *l = new QLabel(Caption_Shown(text), parent);
    // AlignAbsolute keeps AlignRight at the physical right edge, so the right-to-left layout
    // direction does not mirror it.
    l->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// A caption's words: the colon and the blanks around them left off.
static QString captionWords(const QString &text)
{
    // Strips colons and whitespace from both ends in any mix, so " :: Name : " gives "Name". A
    // text made only of colons and blanks gives the empty string, which callers treat as no
    // caption.
    qsizetype b = 0, e = text.size();
    while (b < e && (text[b] == QLatin1Char(':') || text[b].isSpace()))
        ++b;
    while (e > b && (text[e - 1] == QLatin1Char(':') || text[e - 1].isSpace()))
        --e;
    return text.mid(b, e - b);
}

// The layout under `layout` that holds `w` as one of its items, and its index there.
static QLayout *holderOf(QLayout *layout, const QWidget *w, int *index)
{
    if (!layout)
        return nullptr;
    // The search is depth-first over items and nested layouts, and the first match wins. `index`
    // is the position inside the layout that is returned, not inside the top one. A child widget's
    // own layout is not entered.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w) {
            *index = i;
            return layout;
        }
        if (QLayout *found = holderOf(item->layout(), w, index))
            return found;
    }
    return nullptr;
}

// The caption a label or a tick box shows; empty for anything else.
static QString captionOf(const QWidget *w)
{
    if (!w)
        return QString();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return Qt::mightBeRichText(l->text()) ? QString() : captionWords(l->text());
    if (auto *b = qobject_cast<const QAbstractButton *>(w); b && b->isCheckable())
        return captionWords(b->text());
    return QString();
}

// What is placed just before a control in its parent's layout: the label
// of its form row, the cell before it in a grid row, the item before it in
// a box row.
static QWidget *placedBefore(const QWidget *ctl)
{
    int i = -1;
    // Only the parent's top layout and the layouts nested in it are searched; a control without a
    // parent, or one outside those layouts, gives null and leaves i at -1.
    QLayout *l = ctl->parentWidget() ? holderOf(ctl->parentWidget()->layout(), ctl, &i) : nullptr;
    QLayoutItem *before = nullptr;
    // A form layout is asked for the row's label directly, so the index is not needed there.
    if (auto *form = qobject_cast<QFormLayout *>(l)) {
        return form->labelForField(const_cast<QWidget *>(ctl));
    } else if (auto *grid = qobject_cast<QGridLayout *>(l)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        // Example: a control in row 2, column 3 gives whatever item covers row 2, column 2, while
        // one in column 0 has nothing before it.
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        before = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
    } else if (qobject_cast<QBoxLayout *>(l) && i > 0) {
        // The previous item may be a stretch or spacer, whose widget() is null, and then nothing
        // is found.
        before = l->itemAt(i - 1);
    }
    return before ? before->widget() : nullptr;
}

QString Ctl_Caption(const QWidget *ctl)
{
    if (!ctl)
        return QString();
    // The declared z_Caption is tried first so that a control can override what its layout would
    // suggest.
    if (const QString own = captionWords(Ctl_Get(ctl, "z_Caption").toString()); !own.isEmpty())
        return own;
    // The first label found whose buddy is this control decides, even when its caption turns out
    // empty, and the later steps are not tried then.
    for (QLabel *l : ctl->window()->findChildren<QLabel *>())
        if (l->buddy() == ctl)
            return captionOf(l);
    if (const QString before = captionOf(placedBefore(ctl)); !before.isEmpty())
        return before;
    // A box alone in its frame goes by the frame's title.
    for (QWidget *p = ctl->parentWidget(); p && p != ctl->window(); p = p->parentWidget())
        if (auto *frame = qobject_cast<QGroupBox *>(p); frame && !frame->title().isEmpty())
            return captionWords(frame->title());
    return QString();
}

bool Ctl_Set(QObject *ctl, const char *member, const QVariant &value)
{
    if (!ctl)
        return false;
    // Writing through QMetaProperty makes a read-only property give false, where
    // QObject::setProperty would be used otherwise; only undeclared members fall through to the
    // plain-widget mappings.
    if (Ctl_Has(ctl, member)) {
        const QMetaProperty p = ctl->metaObject()->property(ctl->metaObject()->indexOfProperty(member));
        return p.isWritable() && p.write(ctl, value);
    }
    auto *w = qobject_cast<QWidget *>(ctl);
    return w && setPlainMember(w, QByteArray(member), value);
}

static int methodIndex(const QObject *o, const QByteArray &name)
{
    // Only a method without parameters can match, because the signature looked up is the name plus
    // "()"; for example "Clear" is looked up as "Clear()". A null object gives -1.
    return o ? o->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(name + "()").constData()) : -1;
}

bool Ctl_Call(QObject *ctl, const char *method)
{
    const int i = methodIndex(ctl, method);
    // A direct connection runs the method at once on the calling thread; the result is false when
    // the method is missing or the call fails.
    return i >= 0 && ctl->metaObject()->method(i).invoke(ctl, Qt::DirectConnection);
}

bool Ctl_Enabled(const QWidget *ctl)
{
    if (!ctl)
        return false;
    // WA_ForceDisabled is set only by setEnabled(false) on this widget itself, not by a disabled
    // ancestor.
    if (Ctl_Has(ctl, "Enabled"))
        return ctl->property("Enabled").toBool();
    return !ctl->testAttribute(Qt::WA_ForceDisabled);
}

bool Ctl_Set_Enabled(QWidget *ctl, bool on)
{
    if (!ctl)
        return false;
    if (Ctl_Has(ctl, "Enabled"))
        return ctl->setProperty("Enabled", on);
    ctl->setEnabled(on);
    return true;
}

bool Ctl_Can_Press(const QWidget *ctl)
{
    // Both tests are needed: Ctl_Enabled reads the control's own state, while isEnabled also turns
    // false when any ancestor is disabled.
    return ctl && Ctl_Enabled(ctl) && ctl->isEnabled();
}

QString Ctl_Text(const QWidget *ctl)
{
    if (!ctl)
        return QString();
    // A declared Text property is preferred, so a composite control reports the text it chooses
    // instead of that of an inner widget.
    if (Ctl_Has(ctl, "Text"))
        return ctl->property("Text").toString();
    if (auto *e = qobject_cast<const QLineEdit *>(ctl))
        return e->text();
    if (auto *e = qobject_cast<const QPlainTextEdit *>(ctl))
        return e->toPlainText();
    if (auto *e = qobject_cast<const QTextEdit *>(ctl))
        return e->toPlainText();
    if (auto *c = qobject_cast<const QComboBox *>(ctl))
        return c->currentText();
    if (auto *b = qobject_cast<const QAbstractButton *>(ctl))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(ctl))
        return l->text();
    return QString();
}

bool Ctl_Set_Text(QWidget *ctl, const QVariant &text)
{
    if (!ctl)
        return false;
    if (Ctl_Has(ctl, "Text"))
        return ctl->setProperty("Text", text);
    // Null and invalid values become a null QString, which every branch below shows as an empty
    // box.
    const QString t = text.isValid() && !text.isNull() ? text.toString() : QString();
    if (auto *e = qobject_cast<QLineEdit *>(ctl)) {
        e->setText(t);
        return true;
    }
    if (auto *e = qobject_cast<QPlainTextEdit *>(ctl)) {
        e->setPlainText(t);
        return true;
    }
    if (auto *e = qobject_cast<QTextEdit *>(ctl)) {
        e->setPlainText(t);
        return true;
    }
    if (auto *c = qobject_cast<QComboBox *>(ctl)) {
        if (c->isEditable()) {
            c->setEditText(t);
            return true;
        }
        // A list-only combo takes only the text of one of its items.
        const int i = c->findText(t, Qt::MatchExactly);
        // A text that is not the text of any item is refused, and the current selection stays as
        // it was.
        if (i < 0)
            return false;
        c->setCurrentIndex(i);
        return true;
    }
    if (auto *b = qobject_cast<QAbstractButton *>(ctl)) {
        b->setText(t);
        return true;
    }
    if (auto *l = qobject_cast<QLabel *>(ctl)) {
        l->setText(t);
        return true;
    }
    return false;
}

bool Ctl_Focus(QWidget *ctl)
{
    // A disabled control is refused, and so is a hidden one while its window is shown; while the
    // window itself is still hidden, visibility is not tested, so a form can set its focus before
    // it appears.
    if (!ctl || !ctl->isEnabled() || (ctl->window()->isVisible() && !ctl->isVisible()))
        return false;
    ctl->setFocus(Qt::OtherFocusReason);
    return true;
}

bool Form_Press(QWidget *form, const QString &button)
{
    // Example: the button "cmdSave" calls the form's cmdSave_Click(). The name goes through
    // Latin-1 because meta-object method names are compared as bytes.
    return Ctl_Call(form, (button + QStringLiteral("_Click")).toLatin1().constData());
}

void Array_Walk(const QWidget *form, const QString &name, const std::function<void(QWidget *)> &fn)
{
    // The count is taken once, before any callback runs, and indexes 0 to count-1 are visited.
    // With elements numbered 0, 1 and 3, the count of 3 visits 0 and 1, skips 2 and never reaches
    // 3.
    const int count = int(Array_Items(form, name).size());
    for (int i = 0; i < count; ++i)
        if (QWidget *w = Array_Item(form, name, i))
            fn(w);
}

// --- the Esc button ---------------------------------------------------------------------

static constexpr const char *CANCEL_PROPERTY = "Cancel";

void Set_Cancel_Button(QWidget *form, QWidget *button)
{
    if (!form || !button)
        return;
    // The flag is cleared on every button under the form, nested dialogs included, before it is
    // set on the new button.
    for (QAbstractButton *b : form->findChildren<QAbstractButton *>())
        if (b->property(CANCEL_PROPERTY).toBool())
            b->setProperty(CANCEL_PROPERTY, false);
    // QWidget does not declare this name, so setProperty creates a dynamic property; that is why
    // Ctl_Has never reports it.
    button->setProperty(CANCEL_PROPERTY, true);
}

QAbstractButton *Cancel_Button(const QWidget *form)
{
    if (!form)
        return nullptr;
    // The window() test skips buttons that belong to a separate window parented under the form;
    // the first flagged button is returned.
    for (QAbstractButton *b : form->findChildren<QAbstractButton *>())
        if (b->property(CANCEL_PROPERTY).toBool() && b->window() == form)
            return b;
    return nullptr;
}

// --- mode switch ------------------------------------------------------------------------------

static const char *const MODE_SINGLES[] = {
    "cmdEdit", "cmdNew", "cmdSave", "cmdDelete", "cmdCancel", "cmdExit", "cmdPrint",
    "cmdSEdit", "cmdSNew", "cmdSDelete", "cmdSabad", "cmdPic", "cmdEmkan", "cmdMXM",
    "CmdAfrad", "cmdGPS", "TxTTakh", "ColorBoton", "Z_Groh1", "MSH", "MSHM"};
// These names are walked as arrays through Array_Walk, so only the elements it reaches are
// flipped.
static const char *const MODE_ARRAYS[] = {
    "TxT", "Z_Date", "Combox", "CheBox", "ChBox", "CmdFindB", "PicI", "FrameMNU", "Z_Hesab",
    "Z_Sarfasl", "Z_THesab", "Z_Project", "Z_Hazine", "Z_VHesab", "Z_Price", "Z_Kala",
    "Z_Select", "Z_SH", "Z_Add", "Z_Meli"};

// Each control's own state is flipped rather than forced to a value, so two calls in a row bring
// every listed control back to where it was.
static void invertEnabled(QWidget *w)
{
    Ctl_Set_Enabled(w, !Ctl_Enabled(w));
}

void Mdl_Change_Mode(QWidget *form)
{
    if (!form)
        return;
    for (const char *name : MODE_SINGLES)
        if (QWidget *w = Form_Control(form, QLatin1String(name)))
            invertEnabled(w);
    for (const char *name : MODE_ARRAYS)
        Array_Walk(form, QLatin1String(name), invertEnabled);

    // Esc follows the current flag: if cmdCancel held it, cmdExit takes it, otherwise cmdCancel
    // does. Without cmdCancel, cmdExit takes it. A null target makes Set_Cancel_Button return
    // before clearing any flag.
    QWidget *cancel = Form_Control(form, QStringLiteral("cmdCancel"));
    QWidget *exit = Form_Control(form, QStringLiteral("cmdExit"));
    if (cancel && cancel->property(CANCEL_PROPERTY).toBool())
        Set_Cancel_Button(form, exit);
    else if (cancel)
        Set_Cancel_Button(form, cancel);
    else
        Set_Cancel_Button(form, exit);

    // Ctl_Focus ignores a null item, so a form without TxT(0) keeps its focus where it was.
    Ctl_Focus(Array_Item(form, QStringLiteral("TxT"), 0));
}

// --- clearing ------------------------------------------------------------------------------------

static void eachSingle(QWidget *form, const char *name, const std::function<void(QWidget *)> &fn)
{
    if (QWidget *w = Form_Control(form, QLatin1String(name)))
        fn(w);
}

void Mdl_Clear_Form(QWidget *form)
{
    if (!form)
        return;
    // These factories return callbacks that capture the value by copy, so each callback still
    // holds its value after the factory call has ended.
    const auto setText = [](const QVariant &v) { return [v](QWidget *w) { Ctl_Set_Text(w, v); }; };
    const auto set = [](const char *member, const QVariant &v) {
        return [member, v](QWidget *w) { Ctl_Set(w, member, v); };
    };
    // Both members are tried because a tick control may declare Checked or only Value; a plain
    // checkable button takes either one through setPlainMember.
    const auto uncheck = [](QWidget *w) {
        Ctl_Set(w, "Checked", false);
        Ctl_Set(w, "Value", 0);
    };
    // Controls are emptied through their own invokable Clear() with no arguments, and a control
    // without one is left as it is.
    const auto clear = [](QWidget *w) { Ctl_Call(w, "Clear"); };
    const QString empty;

    Array_Walk(form, QStringLiteral("TxT"), setText(empty));
    // Date boxes get Date_Today instead of being emptied.
    Array_Walk(form, QStringLiteral("Z_Date"), setText(Date_Today));
    Array_Walk(form, QStringLiteral("Combox"), [](QWidget *w) {
        // The index is cleared first. On an editable combo the empty text then clears the edit
        // line; a list-only combo takes it only if one of its items is empty.
        Ctl_Set(w, "ListIndex", -1);
        Ctl_Set_Text(w, QString());
    });
    Array_Walk(form, QStringLiteral("CheBox"), uncheck);
    Array_Walk(form, QStringLiteral("CheBX"), uncheck);
    Array_Walk(form, QStringLiteral("PicI"), [](QWidget *w) {
        Ctl_Set(w, "Picture", QPixmap());
        Ctl_Set(w, "ToolTipText", QString());
    });
    for (const char *n : {"TxThesab", "TxTKala", "TxTJame", "TxTTakh", "txtarfasl"})
        eachSingle(form, n, setText(empty));
    eachSingle(form, "ColorBoton", set("BackColor", 0));
    eachSingle(form, "Z_Groh1", clear);
    Array_Walk(form, QStringLiteral("TxThesab"), setText(empty));
    Array_Walk(form, QStringLiteral("txtarfasl"), setText(empty));
    Array_Walk(form, QStringLiteral("Z_Hesab"), [](QWidget *w) {
        Ctl_Set(w, "Code_H", QString());
        Ctl_Set(w, "Name_H", QString());
    });
    Array_Walk(form, QStringLiteral("Z_Sarfasl"), [](QWidget *w) {
        // ID_SFH is reset to 0, while the IDs below are given an invalid QVariant; a property that
        // refuses its value makes Ctl_Set return false, which is ignored here.
        Ctl_Set(w, "ID_SFH", 0);
        Ctl_Set(w, "Code_SF", QString());
        Ctl_Set_Text(w, QString());
    });
    Array_Walk(form, QStringLiteral("Z_Project"), set("ID_Pr", QVariant()));
    Array_Walk(form, QStringLiteral("Z_Hazine"), set("Code_Hz", QVariant()));
    Array_Walk(form, QStringLiteral("Z_THesab"), set("ID_HT", QVariant()));
    Array_Walk(form, QStringLiteral("Z_VHesab"), set("ID_HV", QVariant()));
    Array_Walk(form, QStringLiteral("Z_Price"), setText(QVariant()));
    Array_Walk(form, QStringLiteral("Z_Kala"), set("ID_K", QVariant()));
    for (const char *n : {"Z_Select", "Z_SH", "Z_Add"})
        Array_Walk(form, QLatin1String(n), clear);
    Array_Walk(form, QStringLiteral("Z_Meli"), setText(empty));
}

const QString Msg_Day_Not_In_Month = QStringLiteral("اين ماه چنين روزي ندارد");

bool Mdl_Check_Dates(QWidget *form)
{
    QWidget *refused = nullptr;
    // Every date is walked, but only the first one whose declared Day_In_Month reads false is
    // kept; a control that does not declare that property always passes.
    Array_Walk(form, QStringLiteral("Z_Date"), [&refused](QWidget *w) {
        if (!refused && Ctl_Has(w, "Day_In_Month") && !Ctl_Get(w, "Day_In_Month").toBool())
            refused = w;
    });
    if (!refused)
        return true;
    // Named as an empty required field is: the sentence, then the field.
    QString message = Msg_Day_Not_In_Month;
    // Example: a date captioned "From:" gives the message, a line break, then "From".
    if (const QString caption = Ctl_Caption(refused); !caption.isEmpty())
        message += QLatin1Char('\n') + caption;
    Mdl_MsgBox(message, 0, form->windowTitle());
    Ctl_Focus(refused);
    return false;
}

// --- closing, showing, activation ----------------------------------------------------------------

void Mdl_Unload_Form(QWidget *form)
{
    if (form)
        form->close();
}

static bool formAllowed(const QString &name)
{
    // Any exception from the rights check counts as a refusal, so a failing lookup neither opens
    // the form nor reaches the caller.
    try {
        return Mdl_User_Form_Access(name, true);
    } catch (...) {
        return false;
    }
}

bool Mdl_Show_Form(QWidget *form, QWidget *, bool modal, bool checkRights, const QVariant &)
{
    if (!form)
        return false;
    if (checkRights && !formAllowed(form->objectName())) {
        // A refused form is never shown or closed, so this is the only place it gets deleted;
        // deleteLater leaves the caller's pointer usable until the event loop runs.
        if (form->testAttribute(Qt::WA_DeleteOnClose))
            form->deleteLater();
        return false;
    }
    // This is sent only after the rights check has passed and before the form appears.
    Mdl_Send_Server(1, form->windowTitle());
    auto *dlg = qobject_cast<QDialog *>(form);
    // Only a QDialog goes through Show_Modal; any other widget is shown modeless even when modal
    // was asked for.
    if (modal && dlg)
        Show_Modal(dlg);
    else
        form->show();
    // The hook runs only when Date_Today is not empty and the main window has set the hook.
    if (!Date_Today.isEmpty() && Form_Hooks::Focus_Shortcut_Bar)
        Form_Hooks::Focus_Shortcut_Bar();
    return true;
}

static bool gridHasRows(const QWidget *grid)
{
    // A grid that declares BottomRow answers by it, so 0 or more means rows are shown and -1 means
    // none; otherwise an item view counts the rows of its model, and any other widget counts as
    // empty.
    if (Ctl_Has(grid, "BottomRow"))
        return grid->property("BottomRow").toInt() >= 0;
    auto *view = qobject_cast<const QAbstractItemView *>(grid);
    return view && view->model() && view->model()->rowCount() > 0;
}

void Mdl_Form_Activate(QWidget *form, QWidget *control)
{
    if (!form)
        return;
    // A form that goes away is no longer the active one.
    if (Form_Active != form)
        QObject::connect(form, &QObject::destroyed, [form] {
            // The lambda runs on the form's destroyed signal and clears Form_Active only if this
            // form is still the active one, so a form activated later is not cleared. The
            // connection is made only when the form was not already active.
            if (Form_Active == form)
                Form_Active = nullptr;
        });
    Form_Active = form;
    // The focus goes first to the widget that last had it, then an explicit control overrides
    // that, and a grid with rows overrides both.
    if (QWidget *f = form->focusWidget())
        Ctl_Focus(f);
    if (control)
        Ctl_Focus(control);
    QWidget *grid = Form_Control(form, QStringLiteral("MSH"));
    if (!grid || !gridHasRows(grid))
        return;
    Ctl_Focus(grid);
}

// --- statements of a form's row ------------------------------------------------------------------

static QString marks(qsizetype n)
{
    // Example: 3 gives "?, ?, ?", and 0 gives the empty string.
    QStringList out;
    for (qsizetype i = 0; i < n; ++i)
        out << QStringLiteral("?");
    return out.join(QStringLiteral(", "));
}

QString Sql_Update(const QString &table, const QStringList &columns)
{
    QStringList sets;
    for (const QString &col : columns)
        sets << col + QStringLiteral(" = ?");
    // Example: table T with columns a and b gives "UPDATE T SET a = ?, b = ?".
    return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
}

QString Sql_Insert(const QString &table, const QStringList &columns)
{
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
           + QStringLiteral(") VALUES (") + marks(columns.size()) + QLatin1Char(')');
}

bool Mdl_Row_Write(DbConn &c, const QString &table, const QString &keyColumn, const QVariant &key, bool exists,
                   const QStringList &columns, const QVariantList &values)
{
    // The key is appended last to the values, and for an insert also to the columns, so its bind
    // is the last one in either statement. Example: columns a, b with exists false gives INSERT
    // INTO T (a, b, K) VALUES (?, ?, ?), bound as a, b, key.
    const QString sql = exists ? Sql_Update(table, columns) + QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" = ?")
                               : Sql_Insert(table, QStringList(columns) << keyColumn);
    return MDL_Command_Recordset(c, sql, true, QVariantList(values) << key);
}

// --- the button row -------------------------------------------------------------------------------

QString Button_Caption(const QString &name)
{
    // Names are compared exactly, and the captions are stored as UTF-8 bytes decoded with
    // fromUtf8.
    static const char *const captions[][2] = {
        {"cmdSave", "ذخيره"}, {"cmdNew", "جديد"},     {"cmdEdit", "اصلاح"},   {"cmdDelete", "حذف"},   {"cmdCancel", "انصراف"},
        {"cmdExit", "خروج"},  {"cmdPrint", "چاپ"},    {"cmdSelect", "تائيد"}, {"cmdOK", "تائيد"}};
    for (const auto &c : captions)
        if (name == QLatin1String(c[0]))
            return QString::fromUtf8(c[1]);
    return QString();
}

QPushButton *Form_Button(QWidget *form, const QString &name, const QString &caption, QWidget *parent)
{
    // Only a null caption picks the conventional one; an empty caption that is not null gives a
    // button without text. Without a parent, the button goes under the form.
    auto *b = new QPushButton(caption.isNull() ? Button_Caption(name) : caption, parent ? parent : form);
    b->setObjectName(name);
    b->setAutoDefault(false);
    // The form member a click calls, for checking that every button's
    // handler exists (a click on a button whose handler is missing or
    // renamed does nothing).
    b->setProperty(Click_Form_Property, QVariant::fromValue(static_cast<QObject *>(form)));
    // The form is the context object, so the connection ends with the form. The name is captured
    // by copy, so renaming the button later does not change which handler runs.
    QObject::connect(b, &QPushButton::clicked, form, [form, name] { Form_Press(form, name); });
    return b;
}

QList<QPushButton *> Form_Buttons(QWidget *form, const QList<Row_Button> &buttons)
{
    QList<QPushButton *> out;
    for (const Row_Button &b : buttons) {
        // A gap makes no button, so the list returned is shorter than `buttons` by the number of
        // gaps.
        if (b.name.isEmpty())
            continue;
        out << Form_Button(form, b.name, b.caption);
        // If cmdExit is listed twice, the last one made holds the Esc flag.
        if (b.name == QLatin1String("cmdExit"))
            Set_Cancel_Button(form, out.last());
    }
    return out;
}

QHBoxLayout *Form_Button_Row(QWidget *form, const QList<Row_Button> &buttons, QBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    const QList<QPushButton *> made = Form_Buttons(form, buttons);
    // `next` walks the buttons made in step with the entries that are not gaps, which works
    // because Form_Buttons skips exactly the entries with empty names. Example: {cmdSave, gap,
    // cmdExit} gives cmdSave, a stretch, then cmdExit.
    qsizetype next = 0;
    for (const Row_Button &b : buttons) {
        if (b.name.isEmpty())
            row->addStretch();
        else
            row->addWidget(made[next++]);
    }
    if (layout)
        layout->addLayout(row);
    return row;
}

// --- the base of data forms ----------------------------------------------------------------------

Form_Base::Form_Base(QWidget *parent) : QDialog(parent)
{
    // Children and layouts inherit this direction unless they set their own.
    setLayoutDirection(Qt::RightToLeft);
}

void Form_Base::cmdExit_Click()
{
    Mdl_Unload_Form(this);
}

QPushButton *Form_Base::New_Button(const QString &name, const QString &caption, QWidget *parent)
{
    return Form_Button(this, name, caption, parent);
}

QLineEdit *Form_Base::New_TxT(int index, QWidget *parent, int maxLength, Key_Filter keys, bool bold)
{
    // Set_Array makes the box element `index` of the TxT array, which is how Mdl_Clear_Form,
    // Mdl_Change_Mode and TxT_Text find it.
    auto *e = Set_Array(new QLineEdit(parent ? parent : this), QStringLiteral("TxT"), index);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    TxT_Wire(e, bold, keys);
    return e;
}

QPlainTextEdit *Form_Base::New_TxT_Lines(int index, QWidget *parent, int maxLength, bool bold)
{
    auto *e = Set_Array(new QPlainTextEdit(parent ? parent : this), QStringLiteral("TxT"), index);
    // Tab moves the focus instead of typing a tab, like it does in a one-line box.
    e->setTabChangesFocus(true);
    // QPlainTextEdit has no length limit of its own, so Text_Max_Length provides one.
    if (maxLength > 0)
        Text_Max_Length(e, maxLength);
    // Boxes of several lines always get Key_Filter::None.
    TxT_Wire(e, bold, Key_Filter::None);
    return e;
}

QPushButton *Form_Base::Button(const QString &name) const
{
    return qobject_cast<QPushButton *>(Ctl(name));
}

QPushButton *Form_Base::Save_Exit_Row(QBoxLayout *layout)
{
    Button_Row({"cmdSave", Row_Gap, "cmdExit"}, layout);
    return Button(QStringLiteral("cmdSave"));
}

// --- the field table ---

QList<QWidget *> Form_Base::New_Fields(const Field_Table &fields, QWidget *parent)
{
    // The table and the box list are replaced, not extended, so a second call numbers its boxes
    // from TxT(0) again; boxes made by an earlier call remain children of their parents.
    fields_ = fields;
    fieldBoxes_.clear();
    QList<QWidget *> out;
    for (int i = 0; i < fields.size(); ++i) {
        const Form_Field &f = fields[i];
        // A field's position in the table is its TxT index, which keeps Field_Widget(i) and the
        // TxT array in step.
        QWidget *box = f.box == Field_Box::Lines ? static_cast<QWidget *>(New_TxT_Lines(i, parent, f.length, f.bold))
                                                 : New_TxT(i, parent, f.length, f.filter, f.bold);
        // QPointer makes a box that was deleted later read as null through Field_Widget.
        fieldBoxes_ << box;
        out << box;
    }
    return out;
}

void Form_Base::Field_Rows(QFormLayout *rows, int first, int last)
{
    // Indexes past the end of the table are skipped; captions are decoded as UTF-8.
    for (int i = first; i <= last && i < fields_.size(); ++i)
        rows->addRow(QString::fromUtf8(fields_[i].caption), Field_Widget(i));
}

QWidget *Form_Base::Field_Widget(int i) const
{
    // Negative indexes and indexes past the end give null.
    return i >= 0 && i < fieldBoxes_.size() ? fieldBoxes_[i].data() : nullptr;
}

QWidget *Form_Base::Field_Widget(const QString &column) const
{
    // The first match wins; for example "name" finds a field declared with the column "Name".
    for (int i = 0; i < fields_.size(); ++i)
        if (column.compare(QLatin1String(fields_[i].column), Qt::CaseInsensitive) == 0)
            return Field_Widget(i);
    return nullptr;
}

QStringList Form_Base::Fields_Columns() const
{
    QStringList out;
    for (const Form_Field &f : fields_)
        out << QLatin1String(f.column);
    return out;
}

void Form_Base::Field_Show(int i, const QVariant &value)
{
    // Null and invalid values show an empty box, and anything else shows QVariant::toString, so
    // the number 42 shows "42".
    Ctl_Set_Text(Field_Widget(i), value.isValid() && !value.isNull() ? value.toString() : QString());
}

void Form_Base::Fields_Show(const Recordset &rs)
{
    for (int i = 0; i < fields_.size(); ++i)
        Field_Show(i, rs.Fields(QLatin1String(fields_[i].column)));
}

void Form_Base::Fields_Put(Recordset &rs) const
{
    // The values are computed once; they have the same length and order as fields_, so values[i]
    // belongs to field i.
    const QVariantList values = Fields_Values();
    for (int i = 0; i < fields_.size(); ++i)
        rs.setField(QLatin1String(fields_[i].column), values[i]);
}

void Form_Base::Fields_Clear()
{
    for (int i = 0; i < fields_.size(); ++i)
        Ctl_Set_Text(Field_Widget(i), QString());
}

bool Form_Base::Fields_Check()
{
    for (int i = 0; i < fields_.size(); ++i) {
        QWidget *box = Field_Widget(i);
        // The loop stops at the first failing field, so later fields are not checked and their
        // boxes are not rewritten.
        if (fields_[i].required && !Mdl_Check_Input(box, 0))
            return false;
        if (fields_[i].filter != Key_Filter::Digits)
            continue;
        // Digits typed in Persian or pasted past the key filter are checked here.
        const QString typed = Ctl_Text(box);
        // Example: Persian digits for 123 become "123" and pass, while "12a" fails. A rewritten
        // text is put back in the box so that the value shown matches the one saved.
        const QString t = Ascii_Digits(typed);
        if (!Is_Digits(t)) {
            Mdl_MsgBox(Msg_Input_Digits, 0, windowTitle());
            Ctl_Focus(box);
            return false;
        }
        if (t != typed)
            Ctl_Set_Text(box, t);
    }
    return true;
}

static QString notNull(const QString &s)
{
    // An empty literal replaces a null QString, so Text and Trimmed fields bind the empty text
    // rather than a null string.
    return s.isNull() ? QStringLiteral("") : s;
}

QVariantList Form_Base::Fields_Values() const
{
    QVariantList out;
    for (int i = 0; i < fields_.size(); ++i) {
        const QString t = Ctl_Text(Field_Widget(i));
        switch (fields_[i].value) {
        case Field_Value::Text: out << notNull(t); break;
        case Field_Value::Trimmed: out << notNull(t.trimmed()); break;
        // Digits are made ASCII first; toLongLong gives 0 for empty or non-numeric text, so an
        // empty box stores 0.
        case Field_Value::Number: out << qlonglong(Ascii_Digits(t).toLongLong()); break;
        case Field_Value::Text_Or_Null: out << (t.isEmpty() ? Null() : QVariant(t)); break;
        }
    }
    return out;
}

static QString rowSelect(const QString &table, const QString &keyColumn)
{
    // The same statement loads the row and reads its version, so the version describes exactly
    // what was shown.
    return QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" = ?");
}

bool Form_Base::Fields_Load(DbConn &c, const QString &table, const QString &keyColumn, const QVariant &key)
{
    // The form is cleared and the version dropped before reading, so a missing row leaves empty
    // boxes and no version instead of the previous record.
    Mdl_Clear_Form(this);
    version_.Clear();
    Recordset rs;
    if (!MDL_Open_Recordset(rs, c, rowSelect(table, keyColumn), 0, {key}) || rs.EOF_())
        return false;
    // The version is taken from the same record set, statement and key before the boxes are
    // filled.
    version_.Take(c, rowSelect(table, keyColumn), {key}, rs);
    Fields_Show(rs);
    return true;
}

bool Form_Base::Fields_Save(DbConn &c, const QString &table, const QString &keyColumn, const QVariant &key,
                            const QStringList &extraColumns, const QVariantList &extraValues, long logKind,
                            const QVariant &logCode)
{
    // The checks run before any transaction begins, so a refused check touches nothing in the
    // database.
    if (!Fields_Check())
        return false;
    // The lambda captures by reference and can run more than once under Save_Record, so it
    // computes everything it writes again on each run.
    return Save_Record(c, [&] {
        Transaction_Guard tx(c);
        // On a mismatch, Version_Hold has already rolled the transaction back through the guard.
        if (!Version_Hold(tx))
            return false;
        // The row count chooses update or insert: 1 leads to UPDATE ... WHERE key = ?, and 0 to an
        // INSERT with the key as the last column.
        const QVariant found = MDL_Find_Data(c, QStringLiteral("SELECT count(*) FROM ") + table + QStringLiteral(" WHERE ")
                                                    + keyColumn + QStringLiteral(" = ?"),
                                             {key});
        // An empty result means the count itself failed, so nothing is written.
        if (Is_Empty(found))
            return false;
        // Extra columns and values follow the field ones, so both extra lists must match in length
        // and order for the binds to line up.
        if (!Mdl_Row_Write(c, table, keyColumn, key, found.toLongLong() > 0, Fields_Columns() + extraColumns,
                           Fields_Values() + extraValues))
            return false;
        // A negative logKind, -1 by default, skips the log row; a failing log returns false before
        // the commit.
        if (logKind >= 0 && !Save_Log(c, logKind, logCode))
            return false;
        // The version is renewed before the commit, and if the commit fails, Save_Record puts back
        // the held copy.
        Version_Written(c, rowSelect(table, keyColumn), {key});
        return tx.Commit();
    });
}

bool Form_Base::Save_Record(DbConn &c, const std::function<bool()> &save)
{
    return Db_Save(c, windowTitle(), [&] {
        // Resetting held_ at the start of each run keeps a retry from restoring a version held by
        // an earlier run.
        held_ = false;
        // If this run held the version and then failed, the copy taken at hold time replaces it,
        // which undoes any renewal by Version_Written.
        const bool stored = save();
        // What a failed run renewed was never stored.
        if (!stored && held_)
            version_ = heldVersion_;
        held_ = false;
        return stored;
    });
}

bool Form_Base::Save_Log(DbConn &c, long kind, const QVariant &code)
{
    return Mdl_User_Opr_Log_On(c, kind, code, windowTitle());
}

bool Form_Base::Save_Log_New(DbConn &c, const QVariant &code)
{
    return Mdl_User_Opr_Log_New_On(c, code, windowTitle());
}

void Form_Base::Version_Written(DbConn &c, const QString &sql, const QVariantList &binds)
{
    // A version taken when a record was read is renewed with the binds; without one, as for a new
    // record, it is read fresh by `sql`.
    if (version_.Taken())
        version_.Renew(binds);
    else
        version_.Read(c, sql, binds);
}

bool Form_Base::Version_Hold(const std::function<void()> &rollback)
{
    const Row_Version::State state = version_.Check();
    // Only Same goes on, and a copy is kept so that a failed save can restore it.
    if (state == Row_Version::State::Same) {
        heldVersion_ = version_;
        held_ = true;
        return true;
    }
    // The rollback comes before any message box, so the transaction is already ended while the
    // user reads the message.
    rollback();
    // Only a Changed state whose answer equals 6 calls Version_Reload; any other answer or state
    // just returns false.
    if (state == Row_Version::State::Deleted)
        Mdl_MsgBox(Msg_Row_Deleted, 1, windowTitle());
    else if (state == Row_Version::State::Changed && Mdl_MsgBox(Msg_Row_Changed_Reload, 2, windowTitle()) == 6)
        Version_Reload();
    return false;
}

void Form_Base::Enter_To(QWidget *from, QWidget *to)
{
    Enter_Focus(from, to);
}

void Form_Base::Form_Load_Common()
{
    // Only a form with a layout is resized to its size hint, and this is done before the skin and
    // keys are applied.
    if (layout())
        adjustSize();   // the size the position is worked out from
    Mdl_Form_Skin(this, sknForm);
    Form_Keys_Install(this);
}
