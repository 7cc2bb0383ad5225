#include "lists/frm_z_sh_find.h"
#include "core/globals.h"
#include "core/session.h"
#include "ui/keys.h"
#include "ui/look.h"
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QEvent>
#include <algorithm>
#include <cmath>

namespace {
int px(double twips) { return int(std::lround(twips / 15.0)); }
void place(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

const double Row_Top[3] = {240, 1440, 2640};
const char *const Row_Caption[3] = {":شرط اول", ":شرط دوم", ":شرط سوم"};
constexpr int Op_Like = 6, Op_Not_Like = 7, Op_Between = 8, Op_Not_Between = 9;

// A typed number as the statement binds it: the leading number of the text
// (0 when there is none) in plain decimal digits, cast on the server.
QString numberText(const QString &typed)
{
    const double v = Code_Value(typed);
    if (v == std::floor(v) && std::fabs(v) < 9e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 17);
}
} // namespace

const QStringList &frm_Z_SH_Find::Operators()
{
    static const QStringList ops = {
        QStringLiteral("مساوي با"),         QStringLiteral("مخالف با"),       QStringLiteral("بزرگتر از"),
        QStringLiteral("بزرگتر مساوري با"), QStringLiteral("كوچكتر از"),      QStringLiteral("كوچكتر مساوي با"),
        QStringLiteral("مشابه با"),         QStringLiteral("غير مشابه با"),   QStringLiteral("بين"),
        QStringLiteral("مخلف بين")};
    return ops;
}

const QStringList &frm_Z_SH_Find::Joins()
{
    static const QStringList joins = {QStringLiteral("--"), QStringLiteral("AND"), QStringLiteral("OR")};
    return joins;
}

frm_Z_SH_Find::frm_Z_SH_Find(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frm_Z_SH_Find"));
    setWindowTitle(QStringLiteral("جستجوي پيشرفته"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Traffic 12 pt bold; the lists and boxes 9.75 pt
    QFont small(QStringLiteral("Traffic"));
    small.setPointSizeF(9.75);
    QFont bold(small);
    bold.setPointSize(12);
    bold.setBold(true);
    setFont(bold);

    for (int i = 0; i < 3; ++i) {
        const double top = Row_Top[i];
        lblFind[i] = Set_Array(new QLabel(QString::fromUtf8(Row_Caption[i]), this), QStringLiteral("lblFind"), i);
        place(lblFind[i], 8160, top + 45, 855, 345);
        Combox_list[i] = Set_Array(new QComboBox(this), QStringLiteral("Combox_list"), i);
        place(Combox_list[i], 6120, top, 1935, 435);
        Combox[i] = Set_Array(new QComboBox(this), QStringLiteral("Combox"), i);
        Combox[i]->addItems(Operators());
        place(Combox[i], 4560, top, 1455, 435);
        TxT_az[i] = Set_Array(new QLineEdit(this), QStringLiteral("TxT_az"), i);
        place(TxT_az[i], 2520, top, 2000, 435);
        lblFind_Ta[i] = Set_Array(new QLabel(QStringLiteral("تا"), this), QStringLiteral("lblFind_Ta"), i);
        place(lblFind_Ta[i], 2160, top + 45, 135, 345);
        TxT_Ta[i] = Set_Array(new QLineEdit(this), QStringLiteral("TxT_Ta"), i);
        place(TxT_Ta[i], 120, top, 2000, 435);
        for (QLineEdit *box : {TxT_az[i], TxT_Ta[i]}) {
            box->setMaxLength(50);
            box->setFont(small);
            box->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
        }
        for (QComboBox *c : {Combox_list[i], Combox[i]})
            c->setFont(small);
        connect(Combox[i], qOverload<int>(&QComboBox::currentIndexChanged), this, [this, i] { operatorRule(i); });
    }
    for (int k = 0; k < 2; ++k) {
        Combox_And[k] = Set_Array(new QComboBox(this), QStringLiteral("Combox_And"), k);
        Combox_And[k]->addItems(Joins());
        Combox_And[k]->setFont(small);
        place(Combox_And[k], 6600, k == 0 ? 840 : 2040, 1455, 435);
        connect(Combox_And[k], qOverload<int>(&QComboBox::currentIndexChanged), this, [this, k] { joinRule(k); });
    }
    Frame1 = Set_Array(new QFrame(this), QStringLiteral("Frame1"), 2);
    Frame1->setFrameShape(QFrame::StyledPanel);
    place(Frame1, 120, 3360, 8895, 735);
    cmdSelect = New_Button(QStringLiteral("cmdSelect"), QStringLiteral("تائيد"), Frame1);
    place(cmdSelect, 7680, 240, 1095, 435);
    cmdExit = New_Button(QStringLiteral("cmdExit"), QStringLiteral("خروج"), Frame1);
    place(cmdExit, 120, 240, 1095, 435);
    Set_Cancel_Button(this, cmdExit);
    setFixedSize(px(9150), px(4215));
    Fit_Row_Captions();
}

// The rows' captions stand at the window's right edge in a bold font wider
// than the one the window was drawn for: the window grows to the right by
// what the widest caption lacks, the captions with it, and the confirm
// button keeps its place at the frame's right end.
void frm_Z_SH_Find::Fit_Row_Captions()
{
    int lack = 0;
    for (QLabel *l : lblFind)
        lack = std::max(lack, Caption_Width(l) - l->width());
    if (lack <= 0)
        return;
    for (QLabel *l : lblFind)
        l->resize(l->width() + lack, l->height());
    Frame1->resize(Frame1->width() + lack, Frame1->height());
    cmdSelect->move(cmdSelect->x() + lack, cmdSelect->y());
    setFixedSize(width() + lack, height());
}

void frm_Z_SH_Find::changeEvent(QEvent *e)
{
    Form_Base::changeEvent(e);
    if (e->type() == QEvent::FontChange && lblFind[2])
        Fit_Row_Captions();
}

frm_Z_SH_Find::~frm_Z_SH_Find()
{
    if (Form_Active == this)
        Form_Active = nullptr;
}

void frm_Z_SH_Find::Form_Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    Mdl_Form_Skin(this, sknForm);
    Fit_Row_Captions();
    Form_Keys_Install(this);
    fields_.clear();
    const QStringList caps = ZF_Cap.split(QStringLiteral("@@@"));
    const QStringList names = ZF_Name.split(QStringLiteral("@@@"));
    const QStringList nums = ZF_ADAD.split(QStringLiteral("@@@"));
    // every entry ends with the separator: the last piece is no entry
    for (int k = 0; k + 1 < caps.size(); ++k) {
        ZSH_Fild field;
        Mdl_Set_Fild(field, k < names.size() ? names[k] : QString(), caps[k],
                     k < nums.size() && nums[k].trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
        fields_ << field;
    }
    for (int i = 0; i < 3; ++i) {
        for (const ZSH_Fild &field : fields_)
            Combox_list[i]->addItem(field.Caption);
        Combox_list[i]->setCurrentIndex(fields_.isEmpty() ? -1 : 0);
        Combox[i]->setCurrentIndex(0);
        operatorRule(i);
    }
    for (int k = 0; k < 2; ++k) {
        Combox_And[k]->setCurrentIndex(0);
        joinRule(k);
    }
}

void frm_Z_SH_Find::showEvent(QShowEvent *e)
{
    Form_Load();
    Answered = false;
    Form_Base::showEvent(e);
    Mdl_Form_Activate(this);
}

// The upper value and its label: shown with a visible row whose operator
// takes a range.
void frm_Z_SH_Find::operatorRule(int row)
{
    const int op = Combox[row]->currentIndex();
    const bool range = op == Op_Between || op == Op_Not_Between;
    const bool rowShown = row == 0 || !Combox_list[row]->isHidden();
    TxT_Ta[row]->setVisible(rowShown && range);
    lblFind_Ta[row]->setVisible(rowShown && range);
}

void frm_Z_SH_Find::rowVisible(int row, bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{lblFind[row], Combox_list[row], Combox[row], TxT_az[row],
                                                        TxT_Ta[row], lblFind_Ta[row]})
        w->setVisible(on);
    operatorRule(row);
}

// Row k + 2 shows with its own join; the second join only after a first
// one. The first join set back hides row 2 and the second join, while row 3
// stays, and counts, with the join it was given.
void frm_Z_SH_Find::joinRule(int join)
{
    const bool first = Combox_And[0]->currentIndex() > 0;
    const bool second = Combox_And[1]->currentIndex() > 0;
    Combox_And[1]->setVisible(first);
    rowVisible(1, first);
    rowVisible(2, second);
    Q_UNUSED(join);
}

Sql_Cond frm_Z_SH_Find::Row_Condition(int i) const
{
    Sql_Cond c;
    const int at = Combox_list[i]->currentIndex();
    if (at < 0 || at >= fields_.size() || fields_[at].Fild.trimmed().isEmpty())
        return c;
    const ZSH_Fild &field = fields_[at];
    const int op = std::max(0, int(Combox[i]->currentIndex()));
    const QString typed = TxT_az[i]->text().trimmed();
    // texts compare with both yeh and kaf forms alike, as the quick search does
    const QString asText = Search_Fold_Sql(QStringLiteral("CAST((%1) AS text)").arg(field.Fild));
    if (op == Op_Like || op == Op_Not_Like) {
        // the pattern as typed, its wildcards working; a backslash is a backslash
        QString pattern = Search_Fold_Text(typed);
        pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        c.text = asText + (op == Op_Like ? QStringLiteral(" LIKE ?") : QStringLiteral(" NOT LIKE ?"));
        c.binds << QVariant(QLatin1Char('%') + pattern + QLatin1Char('%'));
        return c;
    }
    static const char *const compare[] = {" = ", " <> ", " > ", " >= ", " < ", " <= "};
    const bool range = op == Op_Between || op == Op_Not_Between;
    QString value;
    if (field.Is_Num) {
        c.text = QStringLiteral("(%1)").arg(field.Fild);
        value = QStringLiteral("CAST(? AS numeric)");
        c.binds << numberText(typed);
        if (range)
            c.binds << numberText(TxT_Ta[i]->text());
    } else {
        c.text = asText;
        value = QStringLiteral("?");
        c.binds << Search_Fold_Text(typed);
        if (range)
            c.binds << Search_Fold_Text(TxT_Ta[i]->text().trimmed());
    }
    if (range)
        c.text += (op == Op_Between ? QStringLiteral(" BETWEEN ") : QStringLiteral(" NOT BETWEEN ")) + value
                  + QStringLiteral(" AND ") + value;
    else
        c.text += QLatin1String(compare[op]) + value;
    return c;
}

// A row takes part while its own join is set (the first row always).
void frm_Z_SH_Find::cmdSelect_Click()
{
    xForm_Find = {};
    Sql_Cond body;
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && Combox_And[i - 1]->currentIndex() <= 0)
            continue;
        const Sql_Cond row = Row_Condition(i);
        if (row.text.isEmpty())
            continue;
        if (!body.text.isEmpty())
            body.text += QLatin1Char(' ') + Combox_And[i - 1]->currentText() + QLatin1Char(' ');
        body += row;
    }
    if (!body.text.isEmpty()) {
        xForm_Find.text = QStringLiteral(" AND (") + body.text + QLatin1Char(')');
        xForm_Find.binds = body.binds;
    }
    Answered = true;
    done(QDialog::Accepted);
}

void frm_Z_SH_Find::cmdExit_Click()
{
    xForm_Find = {};
    Answered = true;
    done(QDialog::Rejected);
}
