/*
 * Implements the pieces the lookup controls share. Factories build and style the code box, the
 * name box, the "..." button and the caption, and a twips layout places them for a single
 * code-and-name lookup. Other helpers send Esc to the host form, find a connection by name and
 * turn code text into a whole number. Each picker is reached through a replaceable std::function
 * held in a function-local static; while that slot is empty, the registered form is created, given
 * its inputs as properties and shown modally. Sql_Plus_Join and Connection_Used serve the
 * statements the lookups build.
 */
#include "controls/z_lookup.h"
#include "controls/z_digitbox.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/session.h"
#include "ui/form.h"
#include "ui/formnames.h"
#include "ui/formregistry.h"
#include "ui/keys.h"
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <cmath>
#include <memory>

static QFont lookupFont(double points, bool bold)
{
    QFont f(QStringLiteral("B Traffic"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

static void rightAligned(QLineEdit *box)
{
    box->setLayoutDirection(Qt::RightToLeft);
    box->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    box->setFont(lookupFont(9.75, false));
    Ctl_Set_BackColor(box, Normal_BackColor);
}

Z_DigitBox *Lookup_Code_Box(QWidget *parent, const QString &name, int limit)
{
    auto *box = new Z_DigitBox(limit, parent);
    box->setObjectName(name);
    rightAligned(box);
    QObject::connect(box, &Z_DigitBox::focusEntered, box, [box] { TxT_Select(box, true); });
    return box;
}

QLineEdit *Lookup_Name_Box(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    rightAligned(box);
    box->setReadOnly(true);
    // Disabled and without focus, the name box is reached neither by Tab nor by a click; only code
    // sets its text.
    box->setEnabled(false);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QPushButton *Lookup_Find_Button(QWidget *parent, const QString &name)
{
    auto *b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(name);
    // A button this narrow shows its three dots only without the padding a
    // skin gives the window's buttons.
    b->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
    b->setAutoDefault(false);
    // ClickFocus keeps the button out of the Tab chain, and autoDefault off keeps Enter in a
    // dialog from pressing it.
    b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

QLabel *Lookup_Caption(QWidget *parent, const QString &name, const QString &caption)
{
    auto *l = Caption_Label(caption, parent, name);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QFont f(QStringLiteral("Traffic"));
    f.setPointSizeF(11.25);
    f.setBold(true);
    l->setFont(f);
    return l;
}

void Lookup_Place(QWidget *control, QLabel *caption, QWidget *code, QWidget *name, QWidget *find)
{
    constexpr int Box_H = 435, Button_W = 435, Label_W = 885;
    const int W = int(To_Twips(control->width())), H = int(To_Twips(control->height()));
    // The caption takes the room its text needs, at least the design's.
    // (a control too narrow for that keeps the design's caption width).
    const int need = qMax(Label_W, int(To_Twips(Caption_Width(caption))));
    // The caption gets the width its text needs only while the code box left beside it would be at
    // least 20 twips wide. For example, with W = 3000 and need = 885: (3000 − 885 − 435 − 15) ·
    // 0.2 = 333 ≥ 20, so labelW = 885. An empty caption takes no room.
    const int labelW = caption->text().isEmpty() ? 0 : (W - need - Button_W - 15) * 0.2 >= 20 ? need : Label_W;
    // Continuing the example: codeW = 333, nameW = 3000 − 885 − 435 − 333 − 50 = 1297, labelLeft =
    // 2115 and codeLeft = 1777, so the name box runs from 480 up to the code box.
    int codeW = int((W - labelW - Button_W - 15) * 0.2);
    int nameW = W - labelW - Button_W - codeW - 50;
    const int labelLeft = W - labelW;
    int codeLeft = labelLeft - codeW - 5;
    // A control too narrow for a 20-twip code box hides the name box and lets the code box start
    // at 41 twips.
    if (codeW < 20) {
        nameW = 0;
        codeW = W - labelW - Button_W - 15;
        codeLeft = 41;
    }
    // a step whose width would be negative is skipped
    auto put = [H](QWidget *w, int left, int wide, int high) {
        if (wide >= 0)
            w->setGeometry(Twips(left), Twips((H - high) / 2), Twips(wide), Twips(high));
    };
    put(find, 0, Button_W, Box_H);
    put(name, 480, nameW, Box_H);
    // The name box is hidden whenever its width is zero or less, which includes the negative width
    // that put skips.
    name->setVisible(nameW > 0);
    put(code, codeLeft, codeW, Box_H);
    put(caption, labelLeft, labelW, 405);
}

QVariant Lookup_Stored(const QVariantMap &stored, const char *name, const QVariant &def)
{
    // Keys are compared without case; when several keys differ only in case, the first in the
    // map's order wins.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (it.key().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return it.value();
    return def;
}

void Host_Escape(QWidget *control)
{
    QWidget *host = control->window();
    // A control that is its own window has no host form, so Esc does nothing.
    if (host == control)
        return;
    QWidget *exitButton = Form_Control(host, QStringLiteral("cmdExit"));
    if (exitButton && exitButton->isEnabled()) {
        // The slots are invoked by name on the host form, so the form must declare cmdExit_Click
        // or cmdCancel_Click as an invokable slot; otherwise invokeMethod returns false and
        // nothing runs.
        QMetaObject::invokeMethod(host, "cmdExit_Click");
        return;
    }
    QWidget *cancelButton = Form_Control(host, QStringLiteral("cmdCancel"));
    if (cancelButton && cancelButton->isEnabled())
        QMetaObject::invokeMethod(host, "cmdCancel_Click");
}

DbConn *Lookup_Connection(const QString &name)
{
    // The three globals are tried in this order, without case; the first name that matches wins.
    for (DbConn *c : {&Con_H, &ConH, &Con})
        if (name.compare(c->name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

long Lookup_Value(const QString &text)
{
    const double v = Code_Value(text);
    // Non-finite values and anything beyond ±2147483647 read as 0, so the result always fits an
    // int. Other values are rounded with nearbyint under the current rounding mode, which by
    // default rounds ties to even, so 2.5 gives 2.
    if (!std::isfinite(v) || std::fabs(v) > 2147483647.0)
        return 0;
    return long(std::nearbyint(v));
}

// --- pickers ------------------------------------------------------------------------

static Code_Table_Picker &codeTablePicker()
{
    // Created on first use and shared by every caller; it stays empty until Set_Code_Table_Picker
    // fills it.
    static Code_Table_Picker p;
    return p;
}

void Set_Code_Table_Picker(Code_Table_Picker picker)
{
    codeTablePicker() = std::move(picker);
}

// The registered picker, described through its declared properties.
static bool registeredCodeTablePicker(QWidget *owner, const Code_Table_Request &r, long *code)
{
    std::unique_ptr<QWidget> form(Create_Registered_Form(QStringLiteral("frm_Z_Sel_HPS"), owner));
    if (!form)
        return false;
    Ctl_Set(form.get(), "Name_Fild", r.Name_Fild);
    Ctl_Set(form.get(), "Name_ID", r.Name_ID);
    Ctl_Set(form.get(), "me_Caption", r.me_Caption);
    Ctl_Set(form.get(), "Name_Name", r.Name_Name);
    Ctl_Set(form.get(), "SQL_Plus", r.SQL_Plus);
    Ctl_Set(form.get(), "ID_AM", qlonglong(r.ID_AM));
    Ctl_Set(form.get(), "zCon", r.zCon);
    // The unique_ptr owns the form, so closing it must not delete it as well.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    Mdl_Show_Form(form.get(), owner, true, false);
    // The registered form reports its pick through the globals Select_OK and Code_Return, which
    // Pick_From_Code_Table cleared just before.
    if (!Select_OK)
        return false;
    *code = long(Code_Return.toLongLong());
    return true;
}

bool Pick_From_Code_Table(QWidget *owner, const Code_Table_Request &request, long *code)
{
    // Resetting first means a pick left over from an earlier picker is never read as this one's.
    Select_OK = false;
    Code_Return = 0;
    long picked = 0;
    const bool ok = codeTablePicker() ? codeTablePicker()(owner, request, &picked)
                                      : registeredCodeTablePicker(owner, request, &picked);
    Code_Return = 0;
    // When nothing was picked, *code is left as the caller had it.
    if (ok)
        *code = picked;
    return ok;
}

static Group_Tree_Picker &groupTreePicker()
{
    static Group_Tree_Picker p;
    return p;
}

void Set_Group_Tree_Picker(Group_Tree_Picker picker)
{
    groupTreePicker() = std::move(picker);
}

long Pick_From_Group_Tree(QWidget *owner, long current, const QString &rightName)
{
    // A replacement picker takes over entirely, including what it returns when nothing is picked.
    if (groupTreePicker())
        return groupTreePicker()(owner, current, rightName);
    std::unique_ptr<QWidget> tree(Create_Registered_Form(QStringLiteral("frm_G_Tree"), owner));
    // Without a registered tree form the current group comes back, which callers read as no
    // change.
    if (!tree)
        return current;
    Ctl_Set(tree.get(), "G_Code_G", qlonglong(current));
    Ctl_Set(tree.get(), "Right_Name", rightName);
    tree->setAttribute(Qt::WA_DeleteOnClose, false);
    Mdl_Show_Form(tree.get(), owner, true, false);
    // The answer is whatever the tree leaves in G_Code_G, which was set to current before showing.
    return long(Ctl_Get(tree.get(), "G_Code_G").toLongLong());
}

// --- statements -----------------------------------------------------------------------

QString Sql_Plus_Join(const QString &statement, const QString &fragment)
{
    if (fragment.trimmed().isEmpty())
        return statement;
    // No space is added when the fragment already starts with one or the statement ends with one;
    // "Where X = 5" and "And Y = 1" become "Where X = 5 And Y = 1".
    if (fragment.at(0).isSpace() || (!statement.isEmpty() && statement.back().isSpace()))
        return statement + fragment;
    return statement + QLatin1Char(' ') + fragment;
}

DbConn &Connection_Used(const QString &name)
{
    // A single static connection, shared by every unknown name, whose name matches none of the
    // three real ones.
    static DbConn none{QStringLiteral("Lookup_No_Connection"), {}};
    DbConn *c = Lookup_Connection(name);
    return c ? *c : none;
}
