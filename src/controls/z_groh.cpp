#include "controls/z_groh.h"
#include "controls/z_digitbox.h"
#include "controls/z_lookup.h"
#include "core/database.h"
#include "ui/form.h"
#include "ui/keys.h"
#include <QFrame>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

Z_Groh::Z_Groh(QWidget *parent)
    : QWidget(parent), code_(Lookup_Code_Box(this, QStringLiteral("zTxT0"), 7)),
      name_(Lookup_Name_Box(this, QStringLiteral("zTxThesab"))),
      find_(Lookup_Find_Button(this, QStringLiteral("zCmdFindB0"))),
      label_(Lookup_Caption(this, QStringLiteral("zLabel1"), QStringLiteral(":كد گروه")))
{
    setLayoutDirection(Qt::RightToLeft);
    setFocusProxy(code_);
    connect(code_, &Z_DigitBox::keyDown, this, &Z_Groh::Key_Down);
    connect(code_, &Z_DigitBox::keyAscii, this, &Z_Groh::Key_Typed);
    connect(code_, &Z_DigitBox::focusLeft, this, [this](Qt::FocusReason reason) {
        if (reason == Qt::PopupFocusReason)
            return;
        TxT_UnSelect(code_);
        Find_Group();
    });
    connect(find_, &QPushButton::clicked, this, &Z_Groh::Open_Picker);
    resize(sizeHint());
    Place();
}

void Z_Groh::Set_BorderStyle(int style)
{
    borderStyle_ = style;
    setStyleSheet(style == 1 ? QStringLiteral("Z_Groh { border: 1px solid black; }") : QString());
    setAttribute(Qt::WA_StyledBackground, style == 1);
}

bool Z_Groh::Enabled() const
{
    return code_->isEnabled();
}

void Z_Groh::Set_Enabled(bool on)
{
    code_->setEnabled(on);
    find_->setEnabled(on);
    setEnabled(on);
}

QString Z_Groh::z_Caption() const
{
    return caption_;
}

void Z_Groh::Set_z_Caption(const QString &caption)
{
    caption_ = caption;
    label_->setText(Caption_Shown(caption));
    Place();
}

int Z_Groh::z_ID() const
{
    return int(Lookup_Value(code_->text()));
}

void Z_Groh::Set_z_ID(int id)
{
    code_->Put_Text(QString::number(id));
    Find_Group();
}

QString Z_Groh::Text() const
{
    return name_->text();
}

void Z_Groh::setText(const QString &text)
{
    name_->setText(text);
}

bool Z_Groh::Clear()
{
    code_->Put_Text(QString());
    name_->clear();
    codeGC_.clear();
    return false;
}

void Z_Groh::Find_Group()
{
    const long v = Lookup_Value(code_->text());
    if (v == 0) {
        code_->Put_Text(QString());
        name_->clear();
        return;
    }
    QVariant codeGC, o2, o3, o4, o5;
    const QVariant name = MDL_Find_DualData(Con_H, QStringLiteral("Select Name_G,Code_GC From G_Groh Where ID_G_Groh = ?"),
                                            codeGC, o2, o3, o4, o5, {qlonglong(v)});
    name_->setText(name.toString());
    if (name.isValid())
        codeGC_ = codeGC.toString();
}

void Z_Groh::Open_Picker()
{
    const long current = Lookup_Value(code_->text());
    const QString hostForm = window() != this ? window()->objectName() : QString();
    const long picked = Pick_From_Group_Tree(window(), current, hostForm);
    if (picked <= 0)
        return; // an empty box stays empty
    code_->Put_Text(QString::number(picked));
    Find_Group();
    code_->setFocus(Qt::OtherFocusReason);
}

void Z_Groh::Key_Down(int &keyCode, int &)
{
    if (keyCode == VK_F4)
        Open_Picker();
    else if (keyCode == VK_ESCAPE)
        Host_Escape(this);
}

void Z_Groh::Key_Typed(int &code)
{
    if (code == VK_RETURN) {
        if (code_->text().isEmpty())
            Open_Picker();
        else
            Q_EMIT KeyLost();
        return;
    }
    TxT_Digit(code);
}

void Z_Groh::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Place();
}

// The family's layout, in twips: the caption flush right, the code box a
// fifth of what is left, the name box the rest.
void Z_Groh::Place()
{
    const double W = To_Twips(width()), H = To_Twips(height());
    const double labelW = std::max(825.0, To_Twips(Caption_Width(label_))), buttonW = 435, boxH = 435;
    const double top = (H - boxH) / 2;
    double codeW = (W - labelW - buttonW - 15) * 0.2;
    double nameW = W - labelW - buttonW - codeW - 50;
    const double labelLeft = W - labelW;
    double codeLeft = labelLeft - codeW - 5;
    if (codeW < 20) {
        nameW = 0;
        codeW = W - labelW - buttonW - 15;
        codeLeft = 41;
    }
    find_->setGeometry(0, Twips(top), Twips(buttonW), Twips(boxH));
    name_->setGeometry(Twips(480), Twips(top), std::max(0, Twips(nameW)), Twips(boxH));
    name_->setVisible(nameW > 0);
    code_->setGeometry(Twips(codeLeft), Twips(top), std::max(0, Twips(codeW)), Twips(boxH));
    label_->setGeometry(Twips(labelLeft), Twips((H - 405) / 2), Twips(labelW), Twips(405));
}
