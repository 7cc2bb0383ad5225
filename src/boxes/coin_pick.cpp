/*
 * Builds the code-and-name entry from the shared lookup boxes, with its widths given in twips. The
 * name is looked up in the source table on Enter, on leaving the code box and when the code is
 * set. Enter raises KeyLost only when the box holds a nonzero code. A pick raises it whenever the
 * picker returns a code other than 0.
 */
#include "boxes/coin_pick.h"
#include "controls/z_digitbox.h"
#include "controls/z_lookup.h"
#include "core/database.h"
#include "ui/keys.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

Coin_Pick::Coin_Pick(const Source &source, Picker picker, int codeLimit, QWidget *parent)
    : QWidget(parent), source_(source), picker_(std::move(picker))
{
    setLayoutDirection(Qt::RightToLeft);
    code_ = Lookup_Code_Box(this, QStringLiteral("TxTCode"), codeLimit);
    name_ = Lookup_Name_Box(this, QStringLiteral("TxTName"));
    find_ = Lookup_Find_Button(this, QStringLiteral("cmdFind"));
    code_->setFixedWidth(Twips(1000));
    find_->setFixedWidth(Twips(400));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(code_);
    row->addWidget(name_, 1);
    row->addWidget(find_);
    setFocusProxy(code_);

    connect(code_, &Z_DigitBox::keyAscii, this, [this](int &code) {
        if (code != VK_RETURN)
            return;
        // Zeroing the key keeps Enter out of the box.
        code = 0;
        Look_Up();
        if (z_ID() != 0)
            Q_EMIT KeyLost();
    });
    // Every focus reason triggers the lookup, popups included.
    connect(code_, &Z_DigitBox::focusLeft, this, [this](Qt::FocusReason) {
        TxT_UnSelect(code_);
        Look_Up();
    });
    connect(find_, &QPushButton::clicked, this, &Coin_Pick::Pick);
}

double Coin_Pick::z_ID() const
{
    return double(Lookup_Value(code_->text()));
}

void Coin_Pick::Set_z_ID(double code)
{
    // A code of 0 shows an empty box; other codes are truncated to whole numbers, so 12.7 shows
    // 12.
    code_->Put_Text(code == 0 ? QString() : QString::number(qlonglong(code)));
    Look_Up();
}

QString Coin_Pick::Text() const
{
    return name_->text();
}

bool Coin_Pick::Enabled() const
{
    return code_->isEnabled();
}

void Coin_Pick::Set_Enabled(bool on)
{
    setEnabled(on);
    code_->setEnabled(on);
    find_->setEnabled(on);
}

void Coin_Pick::Clear()
{
    code_->Put_Text(QString());
    name_->clear();
}

void Coin_Pick::SetFocus()
{
    code_->setFocus(Qt::OtherFocusReason);
}

void Coin_Pick::Pick()
{
    // With no picker, or on a disabled entry, nothing happens.
    if (!picker_ || !Enabled())
        return;
    // The current code is offered to the picker, narrowed from double to long.
    const long code = picker_(window(), long(z_ID()));
    if (code == 0)
        return;
    Set_z_ID(double(code));
    Q_EMIT KeyLost();
}

void Coin_Pick::Look_Up()
{
    const long code = Lookup_Value(code_->text());
    // A code of 0 clears the name without a query.
    if (code == 0) {
        name_->clear();
        return;
    }
    QString sql = QStringLiteral("SELECT ") + source_.nameColumn + QStringLiteral(" FROM ") + source_.table
                  + QStringLiteral(" WHERE ") + source_.idColumn + QStringLiteral(" = ?");
    // The default state of -1 adds no BGN filter; a state of 2 appends " AND BGN = 2".
    if (source_.state >= 0)
        sql += QStringLiteral(" AND BGN = ") + QString::number(source_.state);
    const QVariant name = MDL_Find_Data(Con_H, sql, {qlonglong(code)});
    // A missing row or a NULL name empties the name box.
    name_->setText(name.isValid() && !name.isNull() ? name.toString() : QString());
}
