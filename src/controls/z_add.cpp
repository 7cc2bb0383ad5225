/*
 * Address entry with a region code box and a street code box (from Z_Lookup_Pair) plus a free text
 * box. A typed, set or picked code goes through Find_Part, which looks its name up over con_. A
 * region lookup always looks the street up again. z_ID turns the shown region and street codes
 * into the street's ID_AKx, and Set_z_ID turns an ID_AKx back into codes. Keys of all three boxes
 * pass eventFilter first, and Place lays the row out in twips. con_ is resolved from zCon_ only in
 * the constructor and in Use_Connection; while it is null, every name is cleared instead of looked
 * up.
 */
#include "controls/z_add.h"
#include "controls/z_digitbox.h"
#include "controls/z_lookup.h"
#include "core/database.h"
#include "ui/form.h"
#include "ui/keys.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <cmath>

// Codes are bound as whole numbers: a typed region of five digits may be
// larger than the smallint columns hold, and is then simply not found.
static const QString Sql_Region_Name = QStringLiteral("Select Name_AM From AD_Mantaghe Where ID_AM = CAST(? AS integer)");
static const QString Sql_Street_Name =
    QStringLiteral("Select Name_AK From AD_Koche Where ID_AM = CAST(? AS integer) AND ID_AK = CAST(? AS integer)");
static const QString Sql_Street_Id =
    QStringLiteral("Select ID_AKx From AD_Koche Where ID_AM = CAST(? AS integer) AND ID_AK = CAST(? AS integer)");
static const QString Sql_Street_Parts = QStringLiteral("Select ID_AM,ID_AK From AD_Koche Where ID_AKx = ?");

// Both arrays are indexed by Part (Region 0, Street 1); each code box takes at most five digits.
static const QString Add_Captions[2] = {QStringLiteral(":منطقه"), QStringLiteral(":خيابان")};
static const int Add_Limits[2] = {5, 5};

Z_Add::Z_Add(QWidget *parent) : Z_Lookup_Pair(parent, Add_Captions, Add_Limits)
{
    free_ = new QLineEdit(this);
    free_->setObjectName(QStringLiteral("zTxT2"));
    free_->setMaxLength(200);
    free_->setLayoutDirection(Qt::RightToLeft);
    free_->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    // The free text box sits outside the code_ array; Box maps index 2 to it so that key handling
    // and focus moves treat all three boxes alike.
    free_->setFont(code_[0]->font());
    Entry_Text_Filter(free_);
    Ctl_Set_BackColor(free_, Normal_BackColor);
    // Every key of the three boxes passes the control first.
    for (int i = 0; i < 3; ++i)
        Box(i)->installEventFilter(this);
    // A z_Con written after construction takes effect only once Use_Connection runs.
    con_ = Lookup_Connection(zCon_);
    resize(sizeHint());
    Place();
}

QWidget *Z_Add::Box(int i) const
{
    return i < 2 ? static_cast<QWidget *>(code_[i]) : free_;
}

void Z_Add::Use_Connection()
{
    con_ = Lookup_Connection(zCon_);
}

void Z_Add::Set_Enabled(bool on)
{
    free_->setEnabled(on);
    Z_Lookup_Pair::Set_Enabled(on);
}

QString Z_Add::Text() const
{
    QString t = Names_Text();
    if (!t.isEmpty() && !free_->text().isEmpty())
        t += QStringLiteral(" - ") + free_->text();
    return t;
}

QString Z_Add::z_Caption() const
{
    return label_[Street]->text();
}

QString Z_Add::Free_Text() const
{
    return free_->text().trimmed();
}

void Z_Add::Set_Free_Text(const QString &text)
{
    free_->setText(text);
}

QVariant Z_Add::z_ID() const
{
    // A code whose name was not found shows no name, so it yields no id either.
    if (name_[Street]->text().isEmpty() || !con_)
        return QVariant();
    // An empty query result comes back as an invalid QVariant rather than a Null one.
    const QVariant id = MDL_Find_Data(*con_, Sql_Street_Id,
                                      {qlonglong(Lookup_Value(code_[Region]->text())),
                                       qlonglong(Lookup_Value(code_[Street]->text()))});
    return id.isNull() ? QVariant() : id;
}

void Z_Add::Set_z_ID(const QVariant &id)
{
    // Clear also empties the free text, so writing Null clears the whole address.
    if (!id.isValid() || id.isNull()) {
        Clear();
        return;
    }
    bool ok = false;
    const qlonglong key = id.toLongLong(&ok);
    QVariant idK, o2, o3, o4, o5;
    QVariant idM;
    // idM takes ID_AM and idK takes ID_AK of the street's row; a non-numeric id or a missing
    // connection leaves idM invalid.
    if (ok && con_)
        idM = MDL_Find_DualData(*con_, Sql_Street_Parts, idK, o2, o3, o4, o5, {key});
    // With no row, idK is dropped too, so neither box keeps an earlier code.
    if (!idM.isValid() || idM.isNull())
        idK = QVariant();
    code_[Region]->Put_Text(idM.toString());
    code_[Street]->Put_Text(idK.toString());
    Find_Part(Region);
}

void Z_Add::Clear()
{
    for (int i = 0; i < 2; ++i) {
        code_[i]->Put_Text(QString());
        name_[i]->clear();
    }
    free_->clear();
}

void Z_Add::z_Fill(const QVariant &idM, const QVariant &idK)
{
    code_[Region]->Put_Text(idM.toString());
    code_[Street]->Put_Text(idK.toString());
    Find_Part(Region);
}

void Z_Add::Find_Part(int part)
{
    // A code reading as 0 empties its box as well as its name.
    const long v = Lookup_Value(code_[part]->text());
    if (v == 0) {
        code_[part]->Put_Text(QString());
        name_[part]->clear();
    } else if (!con_) {
        name_[part]->clear();
    } else if (part == Region) {
        name_[part]->setText(MDL_Find_Data(*con_, Sql_Region_Name, {qlonglong(v)}).toString());
    } else {
        const long region = Lookup_Value(code_[Region]->text());
        // Street ids count within a region: region 3, street 12 binds (3, 12), and the same 12
        // under another region is another street or none.
        name_[part]->setText(MDL_Find_Data(*con_, Sql_Street_Name, {qlonglong(region), qlonglong(v)}).toString());
    }
    // After a region change, a street that the new region lacks loses its name, and then z_ID
    // gives nothing.
    if (part == Region)
        Find_Part(Street);
}

void Z_Add::Open_Picker(int part)
{
    if (part == Street && name_[Region]->text().isEmpty())
        return;
    Code_Table_Request r;
    // Without a connection, the picker gets the configured name.
    r.zCon = con_ ? con_->name : zCon_;
    if (part == Region) {
        r.me_Caption = QStringLiteral("منطقه");
        r.Name_Fild = QStringLiteral("AD_Mantaghe");
        r.Name_ID = QStringLiteral("ID_AM");
        r.Name_Name = QStringLiteral("Name_AM");
    } else {
        const long region = Lookup_Value(code_[Region]->text());
        r.me_Caption = QStringLiteral("خيابان");
        r.Name_Fild = QStringLiteral("AD_Koche");
        r.Name_ID = QStringLiteral("ID_AK");
        r.Name_Name = QStringLiteral("Name_AK");
        r.ID_AM = region;
        // The region is a parsed number, so only digits reach the SQL text.
        r.SQL_Plus = QStringLiteral(" And ID_AM = ") + QString::number(region);
    }
    // The picker runs while this control waits, and the control may be deleted meanwhile; self
    // turns null then, and nothing below may touch members.
    QPointer<Z_Add> self(this);
    long picked = 0;
    if (!Pick_From_Code_Table(window(), r, &picked) || !self)
        return;
    code_[part]->Put_Text(QString::number(picked));
    Find_Part(part);
    // After the region the street box takes the focus; after the street, the free text box.
    Go_Box(part + 1);
}

void Z_Add::Go_Box(int box)
{
    QWidget *b = Box(box);
    if (b->isEnabled() && b->isVisible())
        b->setFocus(Qt::TabFocusReason);
    else
        b->setFocus(Qt::OtherFocusReason);
}

// Enter in a code box: on to the next box, or the part's picker when the
// box is empty. Other characters: digits only.
void Z_Add::Box_Key(int box, int &code)
{
    if (code == VK_RETURN) {
        if (code_[box]->text().isEmpty())
            Open_Picker(box);
        else
            Go_Box(box + 1);
        return;
    }
    TxT_Digit(code);
}

bool Z_Add::eventFilter(QObject *watched, QEvent *e)
{
    // ShortcutOverride is examined too, so that the window's shortcuts do not take Esc away from
    // the boxes.
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
        return QWidget::eventFilter(watched, e);
    int box = 0;
    while (box < 3 && Box(box) != watched)
        ++box;
    if (box == 3)
        return QWidget::eventFilter(watched, e);
    auto *k = static_cast<QKeyEvent *>(e);
    if (e->type() == QEvent::ShortcutOverride) {
        // Esc and Tab belong to the control, not to the window's shortcuts.
        if (k->key() == Qt::Key_Escape)
            e->accept();
        // An accepted ShortcutOverride makes Qt deliver Esc as a KeyPress to the box, where the
        // case below handles it.
        return false;
    }
    switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Shift+Tab usually comes as Key_Backtab, but the Shift check covers platforms that send
        // Tab with Shift.
        const int to = (k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier)) ? box - 1 : box + 1;
        if (to >= 0 && to < 3)
            Go_Box(to);
        return true; // nothing beyond the first or the last box
    }
    case Qt::Key_F4:
        // F4 opens the region picker from any of the three boxes.
        Open_Picker(Region);
        return true;
    case Qt::Key_Escape:
        Host_Escape(this);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In the code boxes Enter falls through to the box, whose key handling reaches Box_Key.
        if (box == 2 && k->modifiers() == Qt::NoModifier) {
            Q_EMIT KeyLost();
            return true;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, e);
}

// In twips, from the left edge, each item 20 after the one before: the free
// text, the street's button, name, code and caption, then the region's. The
// free text takes half of what the fixed items leave, each name a quarter;
// a control narrower than its fixed items gives the free text and the names
// no width.
void Z_Add::Place()
{
    // Worked example: at the design's 10560 twips with both captions at their least, d = 10560 −
    // (585 + 615 + 870 + 690 + 160) = 7640. The free text gets 3820 and each name 1910, and the
    // items plus eight gaps of 20 fill 10560 exactly.
    const double W = std::round(To_Twips(width())), H = std::round(To_Twips(height()));
    const double boxH = 435, buttonW = 435, codeW = 345;
    // The 435-high row is centred vertically in the control's height.
    const double top = std::round((H - boxH) / 2);
    // Each caption takes the room its text needs, at least the design's.
    const double streetW = std::max(585.0, To_Twips(Caption_Width(label_[Street])));
    const double regionW = std::max(615.0, To_Twips(Caption_Width(label_[Region])));
    const double d = std::max(0.0, std::round(W - (streetW + regionW + 2 * buttonW + 2 * codeW + 160)));
    double x = 0;
    auto put = [&](QWidget *w, double width, double height = 435) {
        w->setGeometry(Twips(x), Twips(top), Twips(width), Twips(height));
        // An item given no width is hidden, not drawn as a sliver.
        w->setVisible(width > 0);
        x += width + 20;
    };
    put(free_, d / 2);
    put(find_[Street], buttonW);
    put(name_[Street], d / 4);
    put(code_[Street], codeW);
    put(label_[Street], streetW);
    put(find_[Region], buttonW);
    put(name_[Region], d / 4);
    put(code_[Region], codeW);
    put(label_[Region], regionW);
}
