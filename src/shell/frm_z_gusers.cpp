/*
 * Builds the users' activity report dialog: five check boxes each switch one filter, whose from/to
 * boxes, date pair or kind list are enabled only while it is ticked. Selection joins the ticked
 * filters into the report's selection formula, Sort_Field picks the sort column from the third
 * list, and S_Data hands both, with the template, to Mdl_Report_Show. Enter moves focus along a
 * fixed order that skips the controls of an unticked filter. The date boxes pass focus on through
 * their KeyLost signal instead.
 */
#include "shell/frm_z_gusers.h"
#include "controls/z_date.h"
#include "ui/formnames.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/persiandate.h"
#include "core/textfold.h"
#include "ui/form.h"
#include "ui/keys.h"
#include "ui/mdlreport.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

frm_Z_GUsers::frm_Z_GUsers(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Z_GUsers"));
    setWindowTitle(QStringLiteral("گزارش كاربران"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *g = new QGridLayout(this);
    const QStringList captions{QStringLiteral("كد كاربر:"), QStringLiteral("كد حذفي:"), QStringLiteral("تاريخ"),
                               QStringLiteral("ساعت:"), QStringLiteral("نوع عمليات")};
    // Digits only; Persian and Arabic-Indic digits are typed as their ASCII digit.
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9\u06F0-\u06F9\u0660-\u0669]*")), this);
    // Six digit boxes in from/to pairs: 0-1 user codes, 2-3 record codes, 4-5 hours, at most 15
    // characters each.
    for (int i = 0; i < 6; ++i) {
        auto *t = Set_Array(new QLineEdit(this), QStringLiteral("TxT"), i);
        t->setMaxLength(15);
        t->setValidator(digits);
        TxT_Wire(t, true, Key_Filter::Digits);
        TxT << t;
    }
    for (int i = 0; i < 2; ++i) {
        auto *d = Set_Array(new Z_Date(this), QStringLiteral("Z_Date"), i);
        ZDate << d;
    }
    for (int i = 0; i < 3; ++i) {
        auto *c = Set_Array(new QComboBox(this), QStringLiteral("Combox"), i);
        c->setEditable(false);
        Combox << c;
    }
    // Check box i sits in grid row i; clicking it applies its filter's enabled state again.
    for (int i = 0; i < 5; ++i) {
        auto *c = Set_Array(new QCheckBox(captions[i], this), QStringLiteral("CheBox"), i);
        CheBox << c;
        g->addWidget(c, i, 0);
        connect(c, &QCheckBox::clicked, this, [this, i] { cheBoxClicked(i); });
        c->installEventFilter(this);
    }
    // Rows 0 to 3 are laid out as check box, "from" label, from control, "to" label, to control;
    // row 4 has the kind list across columns 2 to 4 instead.
    QList<QWidget *> from{TxT[0], TxT[2], ZDate[0], TxT[4]}, to{TxT[1], TxT[3], ZDate[1], TxT[5]};
    for (int i = 0; i < 4; ++i) {
        SkinLabel1 << Set_Array(new QLabel(QStringLiteral("از"), this), QStringLiteral("SkinLabel1"), i);
        SkinLabel2 << Set_Array(new QLabel(QStringLiteral("تا"), this), QStringLiteral("SkinLabel2"), i);
        g->addWidget(SkinLabel1[i], i, 1);
        g->addWidget(from[i], i, 2);
        g->addWidget(SkinLabel2[i], i, 3);
        g->addWidget(to[i], i, 4);
    }
    g->addWidget(Combox[0], 4, 2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("نوع گزارش"), this), 5, 0);
    g->addWidget(Combox[1], 5, 2, 1, 3);
    g->addWidget(new QLabel(Caption_Shown(QStringLiteral(":به ترتيب")), this), 6, 0);
    g->addWidget(Combox[2], 6, 2, 1, 3);
    Combox[0]->addItems({QStringLiteral("ورود كاربر"), QStringLiteral("خروج كاربر"), QStringLiteral("گزارشگيري"),
                         QStringLiteral("حذف اطلاعات"), QStringLiteral("ذخيره اطلاعات")});
    Combox[1]->addItem(QStringLiteral("گزارش ساده"));
    Combox[2]->addItems({QStringLiteral("كد كاربر"), QStringLiteral("كد حذفي"), QStringLiteral("تاريخ"),
                         QStringLiteral("ساعت"), QStringLiteral("نوع"), QStringLiteral("نام كامپيوتر")});
    g->addLayout(Form_Button_Row(this, {"cmdSelect", "cmdExit"}), 7, 0, 1, 5);
    cmdSelect = findChild<QPushButton *>(QStringLiteral("cmdSelect"));
    cmdExit = findChild<QPushButton *>(QStringLiteral("cmdExit"));
    // Enter in these boxes and lists, and in the check boxes above, goes through eventFilter.
    for (QWidget *w : TxT)
        w->installEventFilter(this);
    for (QWidget *w : Combox)
        w->installEventFilter(this);
    connect(ZDate[0], &Z_ThreeBox::KeyLost, this, [this] { ZDate[1]->setFocus(); });
    connect(ZDate[1], &Z_ThreeBox::KeyLost, this, [this] { CheBox[3]->setFocus(); });

    // Load: the date range from the first day of 1387 to today, every
    // filter off, each list at its first item.
    ZDate[0]->setText(QStringLiteral("1387/01/01"));
    ZDate[1]->setText(Date_Today);
    for (QComboBox *c : Combox)
        c->setCurrentIndex(0);
    // The check boxes start unticked, so this disables every filter's controls and labels.
    for (int i = 0; i < 5; ++i)
        cheBoxClicked(i);
    if (Hooks::ApplyLook)
        Hooks::ApplyLook(this, sknForm);
}

void frm_Z_GUsers::cheBoxClicked(int index)
{
    const bool on = CheBox[index]->isChecked();
    // The kind filter has no labels or boxes of its own, only the first list; returning here also
    // keeps SkinLabel1 and SkinLabel2, which hold four items, from being indexed at 4.
    if (index == 4) {
        Combox[0]->setEnabled(on);
        return;
    }
    // The first box of each filter's pair in TxT; the date filter, index 2, uses ZDate instead, so
    // its -1 is never read.
    static const int firstBox[4] = {0, 2, -1, 4};
    if (index == 2) {
        ZDate[0]->Set_Enabled(on);
        ZDate[1]->Set_Enabled(on);
    } else {
        TxT[firstBox[index]]->setEnabled(on);
        TxT[firstBox[index] + 1]->setEnabled(on);
    }
    SkinLabel1[index]->setEnabled(on);
    SkinLabel2[index]->setEnabled(on);
}

// The number that a digits-only box holds, written as a number (0 when empty).
static QString number(const QLineEdit *t)
{
    return QString::number(Text_Val(Ascii_Digits(t->text())));
}

QString frm_Z_GUsers::Selection() const
{
    // Each ticked filter adds an And clause; with only the user codes ticked, 5 to 9, the result
    // is " {User_Opr.ID_SU} > 0 And {PUser.Code_U} In 5 To 9".
    QString filter;
    if (CheBox[0]->isChecked())
        filter += QStringLiteral(" And {PUser.Code_U} In ") + number(TxT[0]) + QStringLiteral(" To ") + number(TxT[1]);
    if (CheBox[1]->isChecked())
        // The record codes are texts: compared by their numeric value, so that
        // 1 to 2 leaves out 10 and 150.
        filter += QStringLiteral(" And Val({User_Opr.Code_SU}) In ") + number(TxT[2]) + QStringLiteral(" To ")
                  + number(TxT[3]);
    // The dates go in quoted, as the date boxes give their text.
    if (CheBox[2]->isChecked())
        filter += QStringLiteral(" And {User_Opr.DTF} in '") + ZDate[0]->Text() + QStringLiteral("' To '")
                  + ZDate[1]->Text() + QLatin1Char('\'');
    if (CheBox[3]->isChecked())
        filter += QStringLiteral(" And Hour({User_Opr.Time_SU}) In ") + number(TxT[4]) + QStringLiteral(" To ")
                  + number(TxT[5]);
    // A list with no current item, index -1, is sent as kind 0.
    if (CheBox[4]->isChecked())
        filter += QStringLiteral(" And {User_Opr.Noe_SU} = ") + QString::number(std::max(0, Combox[0]->currentIndex()));
    return QStringLiteral(" {User_Opr.ID_SU} > 0") + filter;
}

QString frm_Z_GUsers::Sort_Field() const
{
    static const QStringList fields{QStringLiteral("{PUser.Code_U}"), QStringLiteral("{User_Opr.Code_SU}"),
                                    QStringLiteral("{User_Opr.DTF}"), QStringLiteral("{User_Opr.Time_SU}"),
                                    QStringLiteral("{User_Opr.Noe_SU}"), QStringLiteral("{User_Opr.Name_Com}")};
    // An index outside the six fields gives the empty text, as QList::value does.
    return fields.value(Combox[2]->currentIndex());
}

bool frm_Z_GUsers::S_Data()
{
    // Only report kind 0, the simple report, is shown; for any other index nothing happens, and
    // true is returned either way.
    if (Combox[1]->currentIndex() == 0) {
        Report_Request report{.templateName = QStringLiteral("User_Op"), .title = windowTitle(),
                              .selection = Selection(), .sortFields = {Sort_Field()}, .keepMargins = false};
        Mdl_Report_Show(this, report);
    }
    return true;
}

void frm_Z_GUsers::cmdSelect_Click()
{
    S_Data();
}

void frm_Z_GUsers::cmdExit_Click()
{
    reject();
}

// Null for a control with no fixed successor, the date boxes among them, so eventFilter lets Enter
// through.
QWidget *frm_Z_GUsers::nextAfter(QWidget *w) const
{
    auto pick = [](QWidget *first, QWidget *otherwise) { return first->isEnabled() ? first : otherwise; };
    // A ticked filter leads into its first control; an unticked one skips to the next check box.
    if (w == CheBox[0]) return pick(TxT[0], CheBox[1]);
    if (w == CheBox[1]) return pick(TxT[2], CheBox[2]);
    if (w == CheBox[2]) return pick(ZDate[0], CheBox[3]);
    if (w == CheBox[3]) return pick(TxT[4], CheBox[4]);
    if (w == CheBox[4]) return pick(Combox[0], Combox[1]);
    if (w == TxT[0]) return TxT[1];
    if (w == TxT[2]) return TxT[3];
    if (w == TxT[4]) return TxT[5];
    if (w == TxT[1]) return CheBox[1];
    if (w == TxT[3]) return CheBox[2];
    // After the hour pair, focus goes to the kind check box.
    if (w == TxT[5]) return CheBox[4];
    if (w == Combox[0]) return Combox[1];
    if (w == Combox[1]) return Combox[2];
    if (w == Combox[2]) return cmdSelect;
    return nullptr;
}

bool frm_Z_GUsers::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is consumed only when there is a next control; otherwise the dialog handles it
            // as usual.
            if (QWidget *next = nextAfter(qobject_cast<QWidget *>(o))) {
                next->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}
