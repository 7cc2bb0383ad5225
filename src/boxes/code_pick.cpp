/*
 * Builds the register's code-table lookup from the shared lookup boxes and drives it from the code
 * box's key and focus signals. Enter in an empty box, F4 or the button opens the picker. Enter in
 * a filled box looks the name up and raises KeyLost. Leaving the box looks the name up again.
 * Lookups query Con_H through the table, id and name columns set with the z_ properties; with no
 * table set, the name is only cleared.
 */
#include "boxes/code_pick.h"
#include "controls/z_digitbox.h"
#include "controls/z_lookup.h"
#include "core/database.h"
#include "ui/keys.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Code_Pick::Code_Pick(QWidget *parent)
    : QWidget(parent), code_(Lookup_Code_Box(this, QStringLiteral("zTxT0"), 5)),
      name_(Lookup_Name_Box(this, QStringLiteral("zTxThesab"))),
      find_(Lookup_Find_Button(this, QStringLiteral("zCmdFindB0"))),
      label_(Lookup_Caption(this, QStringLiteral("zLabel1"), QString()))
{
    setLayoutDirection(Qt::RightToLeft);
    // Focus given to the widget goes to the code box.
    setFocusProxy(code_);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    label_->setMinimumWidth(70);
    code_->setFixedWidth(48);
    find_->setFixedWidth(26);
    row->addWidget(label_);
    row->addWidget(code_);
    row->addWidget(name_, 1);
    row->addWidget(find_);
    connect(code_, &Z_DigitBox::keyDown, this, [this](int &key, int &) {
        if (key == VK_F4)
            Open_Picker();
        else if (key == VK_ESCAPE)
            Host_Escape(this);
    });
    connect(code_, &Z_DigitBox::keyAscii, this, [this](int &c) {
        if (c == VK_RETURN) {
            // Zeroing the key keeps Enter out of the box; KeyLost is raised only when the box was
            // filled.
            c = 0;
            if (code_->text().isEmpty()) {
                Open_Picker();
            } else {
                Lookup();
                Q_EMIT KeyLost();
            }
            return;
        }
        TxT_Digit(c);
    });
    connect(code_, &Z_DigitBox::focusLeft, this, [this](Qt::FocusReason reason) {
        // Focus lost to a popup skips both the unselect and the lookup.
        if (reason == Qt::PopupFocusReason)
            return;
        TxT_UnSelect(code_);
        Lookup();
    });
    connect(find_, &QPushButton::clicked, this, &Code_Pick::Open_Picker);
}

bool Code_Pick::Enabled() const { return code_->isEnabled(); }

void Code_Pick::Set_Enabled(bool on)
{
    code_->setEnabled(on);
    find_->setEnabled(on);
    // The code box and the button are switched along with the whole widget.
    setEnabled(on);
}

QString Code_Pick::Text() const { return name_->text(); }
void Code_Pick::setText(const QString &text) { name_->setText(text); }
// The long from Lookup_Value is narrowed to int.
int Code_Pick::z_ID() const { return int(Lookup_Value(code_->text())); }

void Code_Pick::set_z_ID(int id)
{
    // An id of 0 shows an empty box, so Lookup then clears the name.
    code_->Put_Text(id == 0 ? QString() : QString::number(id));
    Lookup();
}

QString Code_Pick::z_Caption() const { return label_->text(); }
void Code_Pick::set_z_Caption(const QString &caption) { label_->setText(caption); }

void Code_Pick::Clear()
{
    code_->Put_Text(QString());
    name_->clear();
}

void Code_Pick::Lookup()
{
    const long v = Lookup_Value(code_->text());
    // A code of 0, which an empty box gives, or an unset table clears the name without a query.
    if (v == 0 || table_.isEmpty()) {
        name_->clear();
        return;
    }
    // A code beyond the column's range finds nothing instead of failing.
    const QVariant name = MDL_Find_Data(Con_H, QStringLiteral("Select ") + nameColumn_ + QStringLiteral(" From ") + table_
                                                   + QStringLiteral(" Where ") + idColumn_ + QStringLiteral(" = CAST(? AS bigint)"),
                                        {qlonglong(v)});
    // A missing row or a NULL name shows an empty name.
    name_->setText(name.isValid() && !name.isNull() ? name.toString() : QString());
}

void Code_Pick::Open_Picker()
{
    Code_Table_Request r;
    r.Name_Fild = table_;
    r.Name_ID = idColumn_;
    r.Name_Name = nameColumn_;
    // The caption without its colon titles the picker; "Route:" becomes "Route".
    r.me_Caption = label_->text().remove(QLatin1Char(':')).trimmed();
    // The connection is named as a string, not passed as an object.
    r.zCon = QStringLiteral("Con_H");
    long picked = 0;
    // A cancelled picker or a code of 0 or less leaves the boxes as they were.
    if (!Pick_From_Code_Table(window(), r, &picked) || picked <= 0)
        return;
    code_->Put_Text(QString::number(picked));
    Lookup();
    // Focus goes back to the code box before KeyLost is raised.
    code_->setFocus(Qt::OtherFocusReason);
    Q_EMIT KeyLost();
}

Box_Select *New_Box_Select(QWidget *parent, const QString &table, const QString &idColumn, const QString &nameColumn,
                           const QString &caption)
{
    // The columns and caption are set on the new widget, but nothing is looked up until a code is
    // given.
    auto *z = new Box_Select(parent);
    z->set_z_Filde_Name(table);
    z->set_z_ID_Name(idColumn);
    z->set_z_Name_Name(nameColumn);
    z->set_z_Caption(caption);
    return z;
}
