/*
 * Builds the two-part account entry on Z_Lookup_Pair: an account code of up to 20 digits and a
 * heading code of up to 6, each with its name box, button and caption. Find_Part fills a name from
 * its code through the host's Name_Finder, and Open_Picker writes a picked code and then names it.
 * Tab, F4 and Esc reach the code boxes through this class's event filter, while Enter and digits
 * arrive through Box_Key. Place lays out the eight children in twips, from the left edge
 * rightwards.
 */
#include "controls/z_hesab.h"
#include "controls/z_digitbox.h"
#include "controls/z_lookup.h"
#include "core/globals.h"
#include "ui/form.h"
#include "ui/keys.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <cmath>

static const QString Hesab_Captions[2] = {QStringLiteral("حساب"), QStringLiteral("سرفصل")};
static const int Hesab_Limits[2] = {20, 6};

Z_Hesab::Z_Hesab(QWidget *parent) : Z_Lookup_Pair(parent, Hesab_Captions, Hesab_Limits)
{
    // The filter sees Tab, F4 and Esc before the boxes do, so it decides where focus goes and
    // which picker opens.
    for (Z_DigitBox *box : code_)
        box->installEventFilter(this);
    resize(sizeHint());
    Place();
}

QString Z_Hesab::Text() const
{
    return Names_Text();
}

void Z_Hesab::Set_z_ID(const QVariant &id)
{
    // An invalid or null value clears everything. Any other value, whatever it holds, only empties
    // the heading code and reads both names again from the codes in the boxes.
    if (!id.isValid() || id.isNull()) {
        Clear();
        return;
    }
    code_[Heading]->Put_Text(QString());
    Find_Part(Account);
    Find_Part(Heading);
}

QString Z_Hesab::z_ID_H() const
{
    return code_[Account]->text();
}

void Z_Hesab::Set_z_ID_H(const QString &code)
{
    code_[Account]->Put_Text(code);
}

QString Z_Hesab::z_ID_SFH() const
{
    return code_[Heading]->text();
}

void Z_Hesab::Set_z_ID_SFH(const QString &code)
{
    code_[Heading]->Put_Text(code);
}

void Z_Hesab::Clear()
{
    for (int i = 0; i < 2; ++i) {
        code_[i]->Put_Text(QString());
        name_[i]->clear();
    }
}

void Z_Hesab::Find_Part(int part)
{
    const QString code = code_[part]->text();
    name_[part]->setText(Name_Finder && !code.isEmpty() ? Name_Finder(part, code) : QString());
}

void Z_Hesab::Open_Picker(int part)
{
    // The heading button does nothing until an account has been found and its name shows.
    if (part == Heading && name_[Account]->text().isEmpty())
        return;
    // The picker may run a modal loop during which this control is deleted; the QPointer turns
    // null then, and the method returns without touching the dead object.
    QPointer<Z_Hesab> self(this);
    QString code;
    if (Picker) {
        if (!Picker(part, &code) || !self)
            return;
    } else {
        if (!Select_OK)
            return;
        // Without a host picker, the code is a pick already reported through the globals,
        // Code_Return taken as a whole number.
        code = QString::number(Code_Return.toLongLong());
    }
    code_[part]->Put_Text(code);
    Find_Part(part);
    // After an account pick the focus moves to the heading box, so the heading is entered next.
    if (part == Account)
        code_[Heading]->setFocus(Qt::TabFocusReason);
}

void Z_Hesab::Box_Key(int part, int &code)
{
    // On an empty box, Enter opens that part's picker. With a code, Enter on the account moves to
    // the heading, and on the heading it emits KeyLost for the host.
    if (code == VK_RETURN) {
        if (code_[part]->text().isEmpty())
            Open_Picker(part);
        else if (part == Account)
            code_[Heading]->setFocus(Qt::TabFocusReason);
        else
            Q_EMIT KeyLost();
        return;
    }
    TxT_Digit(code);
}

bool Z_Hesab::eventFilter(QObject *watched, QEvent *e)
{
    const int part = watched == code_[Account] ? Account : watched == code_[Heading] ? Heading : -1;
    if (part < 0 || e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, e);
    auto *k = static_cast<QKeyEvent *>(e);
    switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Shift+Tab also counts as backward. Focus moves only from account to heading forward or
        // from heading to account backward; the other two cases stay put, and the key is consumed
        // either way.
        const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
        if (back == (part == Heading))
            code_[back ? Account : Heading]->setFocus(Qt::TabFocusReason);
        return true; // nothing beyond the two boxes
    }
    case Qt::Key_F4:
        Open_Picker(Account);
        return true;
    case Qt::Key_Escape:
        Host_Escape(this);
        return true;
    default: return QWidget::eventFilter(watched, e);
    }
}

// In twips: the heading's button at the left edge, then, each 20 after the
// one before, the heading's name, code and caption and the account's
// button, name, code and caption.
void Z_Hesab::Place()
{
    const double W = std::round(To_Twips(width())), H = std::round(To_Twips(height()));
    const double boxH = 435, buttonW = 435;
    const double top = std::round((H - boxH) / 2);
    // Each caption takes the room its text needs, at least the design's.
    const double headingW = std::max(720.0, To_Twips(Caption_Width(label_[Heading])));
    const double accountW = std::max(585.0, To_Twips(Caption_Width(label_[Account])));
    // The room left for the two name boxes. At the 7155-twip hint width with the design's
    // captions, 7155 − (720 + 585 + 870 + 465 + 945 + 160) = 3410, so the heading name gets 852.5
    // and the account name about 2436. fabs keeps d non-negative when the fixed parts are wider
    // than W.
    const double d = std::round(std::fabs(W - (headingW + accountW + 2 * buttonW + 465 + 945 + 160)));
    double x = 0;
    auto put = [&](QWidget *w, double width) {
        w->setGeometry(Twips(x), Twips(top), Twips(width), Twips(boxH));
        x += width + 20;
    };
    put(find_[Heading], buttonW);
    put(name_[Heading], d / 4);
    put(code_[Heading], 465);
    put(label_[Heading], headingW);
    put(find_[Account], buttonW);
    put(name_[Account], d / 1.4);
    put(code_[Account], 945);
    put(label_[Account], accountW);
}
