#include "controls/z_select.h"
#include "controls/z_digitbox.h"
#include "controls/z_lookup.h"
#include "core/database.h"
#include "ui/formnames.h"
#include "ui/keys.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString Default_Caption = QStringLiteral(":كد پروژه");
constexpr int Box_H = 435, Button_W = 435, Label_W = 885; // twips
} // namespace

Z_Select::Z_Select(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Z_Select"));
    setLayoutDirection(Qt::RightToLeft);
    code_ = Lookup_Code_Box(this, QStringLiteral("TxT"), 7);
    code_->setProperty(ARRAY_INDEX_PROPERTY, 0);
    name_ = Lookup_Name_Box(this, QStringLiteral("TxThesab"));
    find_ = Lookup_Find_Button(this, QStringLiteral("CmdFindB"));
    find_->setProperty(ARRAY_INDEX_PROPERTY, 0);
    label_ = Lookup_Caption(this, QStringLiteral("Label1"), Default_Caption);
    setFocusProxy(code_);

    connect(code_, &Z_DigitBox::keyDown, this, &Z_Select::Code_Key_Down);
    connect(code_, &Z_DigitBox::keyAscii, this, &Z_Select::Code_Key_Ascii);
    connect(code_, &Z_DigitBox::focusLeft, this, [this](Qt::FocusReason) {
        TxT_UnSelect(code_);
        Lookup();
    });
    connect(find_, &QPushButton::clicked, this, &Z_Select::Open_Picker);
    resize(sizeHint());
    Place();
}

bool Z_Select::Enabled() const
{
    return code_->isEnabled();
}

void Z_Select::Set_Enabled(bool on)
{
    code_->setEnabled(on);
    find_->setEnabled(on);
    setEnabled(on);
}

QString Z_Select::Text() const
{
    return name_->text();
}

void Z_Select::setText(const QString &text)
{
    name_->setText(text);
}

void Z_Select::Set_BorderStyle(int style)
{
    border_ = style;
    setAttribute(Qt::WA_StyledBackground, style != 0);
    setStyleSheet(style ? QStringLiteral("Z_Select { border: 1px solid gray; }") : QString());
}

QString Z_Select::z_Caption() const
{
    return label_->text();
}

void Z_Select::set_z_Caption(const QString &caption)
{
    label_->setText(caption);
    Place();
}

int Z_Select::z_ID() const
{
    return int(Lookup_Value(code_->text()));
}

void Z_Select::set_z_ID(int id)
{
    Set_Code(QString::number(id));
}

QString Z_Select::Code_Text() const
{
    return code_->text();
}

void Z_Select::Set_Code(const QString &digits)
{
    code_->Put_Text(digits);
    Lookup();
}

void Z_Select::Clear()
{
    code_->Put_Text(QString());
    name_->clear();
}

void Z_Select::Lookup()
{
    const long v = Lookup_Value(code_->text());
    if (v == 0) {
        Clear();
        return;
    }
    const QString sql = Sql_Plus_Join(QStringLiteral("Select ") + nameExpr_ + QStringLiteral(" From ") + table_
                                          + QStringLiteral(" Where ") + idColumn_ + QStringLiteral(" = CAST(? AS bigint)"),
                                      sqlPlus_);
    const QVariant name = MDL_Find_Data(Connection_Used(con_), sql, {qlonglong(v)});
    name_->setText(name.isValid() && !name.isNull() ? name.toString() : QString());
}

void Z_Select::Open_Picker()
{
    Code_Table_Request r;
    r.Name_Fild = table_;
    r.Name_ID = idColumn_;
    r.Name_Name = nameExpr_;
    r.me_Caption = QString(label_->text()).remove(QLatin1Char(':'));
    r.SQL_Plus = sqlPlus_;
    r.zCon = con_;
    long code = 0;
    if (!Pick_From_Code_Table(this, r, &code))
        return;
    Set_Code(QString::number(code));
    Q_EMIT KeyLost();
}

void Z_Select::Code_Key_Down(int &keyCode, int &)
{
    if (keyCode == VK_F4) {
        keyCode = 0;
        Open_Picker();
    } else if (keyCode == VK_ESCAPE) {
        Host_Escape(this);
    }
}

void Z_Select::Code_Key_Ascii(int &code)
{
    if (code == VK_RETURN) {
        code = 0;
        if (code_->text().isEmpty())
            Open_Picker();
        else
            Q_EMIT KeyLost();
        return;
    }
    TxT_Digit(code);
}

// --- stored settings -------------------------------------------------------------------

namespace {
struct Stored
{
    const char *name;
    QVariant def;
};
// In reading order; z_ID and Text stand for the boxes and come between
// z_Name_Name and the layout.
const QList<Stored> &Stored_Settings()
{
    static const QList<Stored> list = {{"BorderStyle", 0},      {"Enabled", true},         {"z_Caption", Default_Caption},
                                       {"z_Filde_Name", QString()}, {"z_ID_Name", QString()}, {"z_Name_Name", QString()},
                                       {"z_SQL_Plus", QString()},   {"z_Con", QStringLiteral("Con_H")}};
    return list;
}
} // namespace

QVariantMap Z_Select::Write_Properties() const
{
    QVariantMap out;
    for (const Stored &s : Stored_Settings()) {
        const QVariant v = property(s.name);
        if (v != s.def)
            out.insert(QLatin1String(s.name), v);
    }
    if (!code_->text().isEmpty())
        out.insert(QStringLiteral("z_ID"), code_->text());
    if (!name_->text().isEmpty())
        out.insert(QStringLiteral("Text"), name_->text());
    return out;
}

void Z_Select::Read_Properties(const QVariantMap &stored)
{
    auto value = [&stored](const char *name, const QVariant &def) {
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            if (it.key().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return it.value();
        return def;
    };
    for (const Stored &s : Stored_Settings()) {
        setProperty(s.name, value(s.name, s.def));
        if (qstrcmp(s.name, "z_Name_Name") == 0) {
            code_->Put_Text(value("z_ID", QString()).toString());
            name_->setText(value("Text", QString()).toString());
            Place();
        }
    }
}

// --- layout ----------------------------------------------------------------------------

void Z_Select::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Place();
}

// The design layout in twips: the button at the left, then the name box,
// the code box a fifth of what is left, the caption flush right. A step
// whose width would be negative is skipped.
void Z_Select::Place()
{
    const int W = int(To_Twips(width())), H = int(To_Twips(height()));
    const int labelW = label_->text().isEmpty() ? 0 : Label_W;
    int codeW = int((W - labelW - Button_W - 15) * 0.2);
    int nameW = W - labelW - Button_W - codeW - 50;
    const int labelLeft = W - labelW;
    int codeLeft = labelLeft - codeW - 5;
    if (codeW < 20) {
        nameW = 0;
        codeW = W - labelW - Button_W - 15;
        codeLeft = 41;
    }
    auto put = [H](QWidget *w, int left, int wide, int high) {
        if (wide >= 0)
            w->setGeometry(Twips(left), Twips((H - high) / 2), Twips(wide), Twips(high));
    };
    put(find_, 0, Button_W, Box_H);
    put(name_, 480, nameW, Box_H);
    name_->setVisible(nameW > 0);
    put(code_, codeLeft, codeW, Box_H);
    put(label_, labelLeft, labelW, 405);
}
