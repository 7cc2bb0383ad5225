/*
 * Implements the two lookup bases. Z_Lookup_Base builds one code box, name box, "..." button and
 * caption, routes F4, Esc and Enter from the code box, and runs the member's Lookup when focus
 * leaves the box. It also writes and restores design settings through the member's Settings list.
 * Z_Lookup_Pair builds two such sets with indices 0 and 1 and sends each box's Enter and digit
 * keys, its focus loss and its button to the member's Box_Key, Find_Part and Open_Picker with that
 * index. Both redo the layout through the member's Place on every resize.
 */
#include "controls/z_lookup_base.h"
#include "controls/z_digitbox.h"
#include "controls/z_lookup.h"
#include "ui/form.h"
#include "ui/formnames.h"
#include "ui/keys.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

const QString Lookup_Default_Caption = QStringLiteral(":كد پروژه");

Z_Lookup_Base::Z_Lookup_Base(const QString &name, int codeLimit, QWidget *parent)
    : Z_Lookup_Base(name, codeLimit, parent, Lookup_Default_Caption, Inner_Names())
{
}

Z_Lookup_Base::Z_Lookup_Base(const QString &name, int codeLimit, QWidget *parent, const QString &caption,
                             const Inner_Names &names)
    : QWidget(parent)
{
    setObjectName(name);
    setLayoutDirection(Qt::RightToLeft);
    code_ = Lookup_Code_Box(this, names.code, codeLimit);
    name_ = Lookup_Name_Box(this, names.name);
    find_ = Lookup_Find_Button(this, names.find);
    // With indexed set, the code box and the button carry array index 0 as elements of the host
    // form's control arrays; Z_Groh passes false.
    if (names.indexed) {
        code_->setProperty(ARRAY_INDEX_PROPERTY, 0);
        find_->setProperty(ARRAY_INDEX_PROPERTY, 0);
    }
    label_ = Lookup_Caption(this, names.caption, caption);
    caption_ = caption;
    // Focus given to the control goes to the code box.
    setFocusProxy(code_);

    connect(code_, &Z_DigitBox::keyDown, this, &Z_Lookup_Base::Code_Key_Down);
    connect(code_, &Z_DigitBox::keyAscii, this, &Z_Lookup_Base::Code_Key_Ascii);
    connect(code_, &Z_DigitBox::focusLeft, this, [this](Qt::FocusReason reason) {
        // A popup over the box (its context menu) is not leaving it.
        if (reason == Qt::PopupFocusReason)
            return;
        TxT_UnSelect(code_);
        // Lookup is virtual, so each member's own query runs when focus leaves the box.
        Lookup();
    });
    connect(find_, &QPushButton::clicked, this, [this] { Open_Picker(); });
    // During construction a virtual call reaches only this class's Place, so a member that lays
    // out its children differently must call its own Place again.
    resize(sizeHint());
    Place();
}

// The boxes are deleted after this part of the control is gone: their
// focus leaving then must not reach the member's lookup.
Z_Lookup_Base::~Z_Lookup_Base()
{
    // This drops every connection from the boxes to this object, the lambdas included, so no
    // signal sent while they are destroyed reaches a member that is already gone.
    code_->disconnect(this);
    find_->disconnect(this);
}

bool Z_Lookup_Base::Enabled() const
{
    // The code box's state stands for the whole control, because Set_Enabled keeps it equal to the
    // button's and the control's.
    return code_->isEnabled();
}

void Z_Lookup_Base::Set_Enabled(bool on)
{
    code_->setEnabled(on);
    find_->setEnabled(on);
    setEnabled(on);
}

QString Z_Lookup_Base::Text() const
{
    return name_->text();
}

void Z_Lookup_Base::setText(const QString &text)
{
    name_->setText(text);
}

void Z_Lookup_Base::Set_BorderStyle(int style)
{
    border_ = style;
    // Any non-zero style draws a gray 1px border. The rule's selector is the class name, so it
    // does not reach the child boxes.
    setAttribute(Qt::WA_StyledBackground, style != 0);
    setStyleSheet(style ? QLatin1String(metaObject()->className()) + QStringLiteral(" { border: 1px solid gray; }")
                        : QString());
}

QString Z_Lookup_Base::z_Caption() const
{
    return caption_;
}

void Z_Lookup_Base::set_z_Caption(const QString &caption)
{
    caption_ = caption;
    // The label shows Caption_Shown's form of the caption while caption_ keeps the text as given.
    // The layout is redone because the caption's width can change.
    label_->setText(Caption_Shown(caption));
    Place();
}

QString Z_Lookup_Base::Code_Text() const
{
    return code_->text();
}

void Z_Lookup_Base::Set_Code(const QString &digits)
{
    // The lookup runs at once rather than waiting for focus to leave the box.
    code_->Put_Text(digits);
    Lookup();
}

void Z_Lookup_Base::Clear()
{
    code_->Put_Text(QString());
    name_->clear();
}

void Z_Lookup_Base::Code_Key_Down(int &keyCode, int &)
{
    if (keyCode == VK_F4) {
        keyCode = 0;
        Open_Picker();
    } else if (keyCode == VK_ESCAPE) {
        Host_Escape(this);
    }
}

void Z_Lookup_Base::Code_Key_Ascii(int &code)
{
    if (code == VK_RETURN) {
        code = 0;
        // Enter on an empty box opens the picker; with a code, Enter emits KeyLost for the host to
        // move on. Every other key goes through TxT_Digit.
        if (code_->text().isEmpty())
            Open_Picker();
        else
            Q_EMIT KeyLost();
        return;
    }
    TxT_Digit(code);
}

// --- stored settings -------------------------------------------------------------------

QVariantMap Z_Lookup_Base::Write_Properties() const
{
    QVariantMap out;
    for (const Setting &s : Settings()) {
        const QVariant v = property(s.name);
        // Only settings that differ from their defaults are written, so Enabled false is stored
        // but Enabled true is not. The code and name are written whenever they are not empty.
        if (v != s.def)
            out.insert(QLatin1String(s.name), v);
    }
    if (!code_->text().isEmpty())
        out.insert(QStringLiteral("z_ID"), code_->text());
    if (!name_->text().isEmpty())
        out.insert(QStringLiteral("Text"), name_->text());
    return out;
}

void Z_Lookup_Base::Read_Properties(const QVariantMap &stored)
{
    for (const Setting &s : Settings()) {
        // A setting missing from stored is set back to its default, so reading also resets what
        // the map leaves out.
        setProperty(s.name, Lookup_Stored(stored, s.name, s.def));
        // The stored code and name come back only here, right after z_Name_Name is applied, and
        // only for members whose Settings list it; no lookup runs for them.
        if (qstrcmp(s.name, "z_Name_Name") == 0) {
            code_->Put_Text(Lookup_Stored(stored, "z_ID", QString()).toString());
            name_->setText(Lookup_Stored(stored, "Text", QString()).toString());
            Place();
        }
    }
}

// --- layout ----------------------------------------------------------------------------

void Z_Lookup_Base::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Place();
}

void Z_Lookup_Base::Place()
{
    Lookup_Place(this, label_, code_, name_, find_);
}

// --- the two-part lookups --------------------------------------------------------------

Z_Lookup_Pair::Z_Lookup_Pair(QWidget *parent, const QString (&captions)[2], const int (&limits)[2]) : QWidget(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    for (int i = 0; i < 2; ++i) {
        code_[i] = Lookup_Code_Box(this, QStringLiteral("zTxT%1").arg(i), limits[i]);
        name_[i] = Lookup_Name_Box(this, QStringLiteral("zTxThesab%1").arg(i));
        find_[i] = Lookup_Find_Button(this, QStringLiteral("zCmdFindB%1").arg(i));
        label_[i] = Lookup_Caption(this, QStringLiteral("zLabel1%1").arg(i), captions[i]);
        // Each lambda captures its index, so Box_Key, Find_Part and Open_Picker learn which part
        // sent the event.
        connect(code_[i], &Z_DigitBox::keyAscii, this, [this, i](int &code) { Box_Key(i, code); });
        connect(code_[i], &Z_DigitBox::focusLeft, this, [this, i](Qt::FocusReason reason) {
            if (reason == Qt::PopupFocusReason)
                return;
            TxT_UnSelect(code_[i]);
            Find_Part(i);
        });
        connect(find_[i], &QPushButton::clicked, this, [this, i] { Open_Picker(i); });
    }
    setFocusProxy(code_[0]);
}

void Z_Lookup_Pair::Set_BorderStyle(int style)
{
    border_ = style;
    // Only style 1 draws a border here, in black, while the single lookup draws a gray border for
    // any non-zero style.
    setStyleSheet(style == 1 ? QLatin1String(metaObject()->className()) + QStringLiteral(" { border: 1px solid black; }")
                             : QString());
    setAttribute(Qt::WA_StyledBackground, style == 1);
}

bool Z_Lookup_Pair::Enabled() const
{
    // Only the first code box is read; Set_Enabled sets both parts alike.
    return code_[0]->isEnabled();
}

void Z_Lookup_Pair::Set_Enabled(bool on)
{
    for (int i = 0; i < 2; ++i) {
        code_[i]->setEnabled(on);
        find_[i]->setEnabled(on);
    }
    setEnabled(on);
}

QFont Z_Lookup_Pair::Font() const
{
    return name_[0]->font();
}

void Z_Lookup_Pair::Set_Font(const QFont &f)
{
    for (QLineEdit *n : name_)
        n->setFont(f);
    // The layout is redone after the name boxes' font changes.
    Place();
}

QString Z_Lookup_Pair::Names_Text() const
{
    // Without a heading name there is no text at all, even while an account name shows; account
    // "A" and heading "B" give "A - B".
    if (name_[1]->text().isEmpty())
        return QString();
    return name_[0]->text() + QStringLiteral(" - ") + name_[1]->text();
}

void Z_Lookup_Pair::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Place();
}
