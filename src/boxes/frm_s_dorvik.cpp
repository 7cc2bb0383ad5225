/*
 * Registers one box, a row of S_Dorvik. TxT(0..13) come from Table, Z_Select(0..6) from Selects,
 * three combos from Periods, Salutations and Shifts, plus three dates, an address and a group. The
 * constructor lays these out and chains Enter/KeyLost focus, starts in view mode, then loads the
 * box Sel_Code_S names or starts a new one. L_Data fills the form and hands the row to Version().
 * cmdSave_Click runs Checks, asks about the same keeper and about a code change, then S_Data
 * writes through Register_Save. cmdNew_Click and Route_Entered propose the next code and the next
 * row number.
 */
#include "boxes/frm_s_dorvik.h"
#include "boxes/boxform.h"
#include "controls/z_add.h"
#include "controls/z_date.h"
#include "controls/z_groh.h"
#include "controls/z_select.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "lists/frm_z_sh.h"
#include "ui/numformat.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using enum Field_Value;
constexpr Key_Filter Digits = Key_Filter::Digits;
constexpr Field_Box Line = Field_Box::Line;
const QString Table_Name = QStringLiteral("S_Dorvik");
const QString Key_Column = QStringLiteral("Code_S");

// The code-table lookups Z_Select(0..6): table, id column, name column, caption.
struct Select_Def
{
    // Entry i is Z_Select(i); its id column is also what L_Data reads and S_Data writes for that
    // lookup.
    const char *table, *id, *name, *caption;
};
const Select_Def Selects[] = {
    {"S_Mantaghe", "ID_S_M", "Name_S_M", "مسير"},
    {"S_Noe", "ID_S_N", "Name_S_N", "نوع صندوق"},
    {"S_Noe_M", "ID_S_NM", "Name_S_NM", "محل"},
    {"S_X1", "ID_S_X1", "Name_S_X1", ""},
    {"S_Maharat", "ID_S_Maharat", "Name_S_Maharat", "مهارت"},
    {"S_Senf", "ID_S_Senf", "Name_S_Senf", "صنف"},
    {"K_Jazb", "ID_K_Jazb", "Name_K_Jazb", "جذب كننده"},
};
// The lookups a save fills with row 1 of their table when they show no name.
const int Defaulted_Selects[] = {1, 2, 4, 5, 6};

// Field indexes of the boxes the code treats apart.
enum { F_Code = 0, F_Name = 1, F_Surname = 2, F_Tel = 3, F_Mobile = 5, F_Custom = 7, F_Row = 9, F_Plate = 10, F_Serial = 12 };

// Archiving moves a box's code up by 1000000 × (10 + n), or by
// 100000000000 × (10 + n) for 8-byte codes: the codes from here on.
qlonglong Archived_Codes_From()
{
    // Worked number: the smallest move is 1000000 × 10 = 10000000, or 100000000000 × 10 =
    // 1000000000000 for 8-byte codes, so codes from there up count as archived.
    return IS_Code_S_BigInt ? 1000000000000LL : 10000000LL;
}

QVariant Zero_Null(int v)
{
    // An unchosen custom lookup (id 0) is stored as NULL rather than 0.
    return v == 0 ? Null() : QVariant(v);
}
} // namespace

// Each entry's position is its TxT index; field() below shows its caption beside the box.
const Field_Table Frm_S_Dorvik::Table = {
    {"Code_S", ":كد صندوقدار", 8, Digits, Line, Number, false, true},
    {"Name_S", ":نام", 50, Key_Filter::None, Line, Trimmed, false, true},
    {"Fame_S", ":نام خانوادگي", 50, Key_Filter::None, Line, Trimmed, false, true},
    {"Tel", ":تلفن", 10, Digits, Line, Text, false, true},
    {"Fax", ":فكس", 10, Digits, Line, Text, false, true},
    {"Mobile", ":همراه", 11, Digits, Line, Text, false, true},
    // The postal code column holds 12 characters.
    {"Code_Posti", ":كد پستي", 12, Key_Filter::None, Line, Trimmed, false, true},
    {"S_SM1", "", 13, Key_Filter::None, Line, Trimmed, false, true},
    {"Matn", ":توضيحات", 100, Key_Filter::None, Line, Trimmed, false, true},
    {"Radif", ":رديف", 7, Digits, Line, Number, false, true},
    {"Pelak", ":پلاك", 5, Key_Filter::Number, Line, Trimmed, false, true},
    {"Email", ":آدرس پست الكترونيكي", 150, Key_Filter::None, Line, Trimmed, false, true},
    {"Code_SS", ":سريال صندوق", 6, Digits, Line, Number, false, true},
    {"Father", ":نام پدر", 50, Key_Filter::None, Line, Trimmed, false, true},
};

// Modat is stored as the chosen index + 1 (1..13); Salutations likewise as Jens. Shifts are stored
// as the index itself, 0..5.
const QStringList Frm_S_Dorvik::Periods = {
    QStringLiteral("1 - هر يك ماه"),   QStringLiteral("2 - هر دو ماه"),  QStringLiteral("3 - هر سه ماه"),
    QStringLiteral("4 - هر چهار ماه"), QStringLiteral("5 - هر پنج ماه"), QStringLiteral("6 - هر شش ماه"),
    QStringLiteral("7 - هر هفت ماه"),  QStringLiteral("8 - هر هشت ماه"), QStringLiteral("9 - هر نه ماه"),
    QStringLiteral("10-هر ده ماه"),    QStringLiteral("11-هر يازده ماه"), QStringLiteral("12-هر يك سال"),
    QStringLiteral("13-نامشخص")};
const QStringList Frm_S_Dorvik::Salutations = {QStringLiteral("1 -سركار خانم"), QStringLiteral("2 - جناب آقاي"),
                                               QStringLiteral("3 - مديريت")};
const QStringList Frm_S_Dorvik::Shifts = {QStringLiteral("0 - نامشخص"), QStringLiteral("1 - شيفت 1"),
                                          QStringLiteral("2 - شفيت 2"),  QStringLiteral("3 - شيفت 3"),
                                          QStringLiteral("4 - شيفت 4"),  QStringLiteral("5 - تمام وقت")};

Frm_S_Dorvik::Frm_S_Dorvik(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("Frm_S_Dorvik"));
    setWindowTitle(QStringLiteral("تعريف صندوقها"));
    const QList<QWidget *> boxes = New_Fields(Table);

    QList<Z_Select *> sel;
    for (int i = 0; i < int(std::size(Selects)); ++i) {
        const Select_Def &d = Selects[i];
        auto *z = Set_Array(new Z_Select(this), QStringLiteral("Z_Select"), i);
        z->set_z_Filde_Name(QLatin1String(d.table));
        z->set_z_ID_Name(QLatin1String(d.id));
        z->set_z_Name_Name(QLatin1String(d.name));
        z->set_z_Caption(QString::fromUtf8(d.caption));
        sel << z;
    }
    QList<QComboBox *> combos;
    for (const QStringList *items : {&Periods, &Salutations, &Shifts}) {
        // Combox indexes follow creation order: 0 periods, 1 salutations, 2 shifts.
        auto *c = Set_Array(new QComboBox(this), QStringLiteral("Combox"), int(combos.size()));
        c->addItems(*items);
        // No item is chosen until a load, or until Checks supplies a default.
        c->setCurrentIndex(-1);
        combos << c;
    }
    QList<Z_Date *> dates;
    for (int i = 0; i < 3; ++i)
        dates << Set_Array(new Z_Date(this), QStringLiteral("Z_Date"), i);
    auto *address = Set_Array(new Z_Add(this), QStringLiteral("Z_Add"), 0);
    auto *group = new Z_Groh(this);
    group->setObjectName(QStringLiteral("Z_Groh1"));

    // --- layout: a caption beside each plain box ---
    const auto caption = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    const auto field = [&](QGridLayout *g, int row, int col, int box, int span = 1) {
        g->addWidget(caption(QString::fromUtf8(Table[box].caption)), row, col);
        g->addWidget(boxes[box], row, col + 1, 1, span);
    };
    const auto labelled = [&](QGridLayout *g, int row, int col, const char *text, QWidget *w, int span = 1) {
        g->addWidget(caption(QString::fromUtf8(text)), row, col);
        g->addWidget(w, row, col + 1, 1, span);
    };
    auto *top = new QVBoxLayout(this);

    auto *head = new QGridLayout;
    field(head, 0, 0, F_Code);
    head->addWidget(sel[0], 0, 2, 1, 2);
    field(head, 0, 4, F_Row);
    head->addWidget(sel[1], 0, 6, 1, 2);
    labelled(head, 1, 0, ":مدت تخليه", combos[0]);
    labelled(head, 1, 2, ":تاريخ تحويل", dates[0]);
    labelled(head, 1, 4, ":تاريخ آخرين تغييرات", dates[1]);
    top->addLayout(head);

    auto *keeperFrame = new QGroupBox(QStringLiteral("مشخصات امين صندوق"), this);
    auto *keeper = new QGridLayout(keeperFrame);
    field(keeper, 0, 0, F_Name);
    field(keeper, 0, 2, F_Surname);
    keeper->addWidget(sel[2], 0, 4, 1, 2);
    keeper->addWidget(address, 1, 0, 1, 4);
    field(keeper, 1, 4, F_Plate);
    top->addWidget(keeperFrame);

    auto *contactFrame = new QGroupBox(this);
    auto *contact = new QGridLayout(contactFrame);
    labelled(contact, 0, 0, ":جنسيت", combos[1]);
    field(contact, 0, 2, F_Tel);
    field(contact, 0, 4, 4);
    field(contact, 1, 0, F_Mobile);
    contact->addWidget(sel[4], 1, 2, 1, 2);
    contact->addWidget(sel[5], 1, 4, 1, 2);
    labelled(contact, 2, 0, ":تاريخ تولد", dates[2]);
    field(contact, 2, 2, 11, 3);
    contact->addWidget(group, 3, 0, 1, 3);
    contact->addWidget(sel[6], 3, 3, 1, 3);
    top->addWidget(contactFrame);

    auto *rest = new QGridLayout;
    field(rest, 0, 0, 6);
    // The caption shows SXM1; whether it is empty decides below if Enter visits the custom box.
    customCaption_ = caption(SXM1);
    Set_Array(customCaption_, QStringLiteral("SkinLabel1"), 11);
    rest->addWidget(customCaption_, 0, 2);
    rest->addWidget(boxes[F_Custom], 0, 3);
    rest->addWidget(sel[3], 0, 4, 1, 2);
    field(rest, 1, 0, 13);
    labelled(rest, 1, 2, ":شيفت تخليه", combos[2]);
    field(rest, 1, 4, 12);
    field(rest, 2, 0, 8, 5);
    top->addLayout(rest);
    Button_Row({"cmdSave", "cmdNew", "cmdCancel", Row_Gap, "cmdExit"}, top);
    QWidget *save = Button(QStringLiteral("cmdSave"));

    // --- the Enter order ---
    const auto onEnter = [](QWidget *from, std::function<void()> step) { Enter_Run(from, std::move(step)); };
    const auto onKeyLost = [this](auto *from, std::function<void()> step) {
        connect(from, &std::remove_pointer_t<decltype(from)>::KeyLost, this, std::move(step));
    };
    const auto go = [](QWidget *to) { return [to] { Ctl_Focus(to); }; };
    const auto drop = [](QComboBox *c) { return [c] { Mdl_Combo_Drop(c); }; };
    // Enter on an empty code stays in the code box.
    onEnter(boxes[F_Code], [this, boxes] {
        if (!Ctl_Text(boxes[F_Code]).isEmpty())
            Ctl_Focus(Select(0));
    });
    // Leaving the route goes through Route_Entered, which may fill the row number and then focuses
    // it.
    onKeyLost(sel[0], [this] { Route_Entered(); });
    onEnter(boxes[F_Row], go(sel[1]));
    onKeyLost(sel[1], drop(combos[0]));
    onEnter(combos[0], go(dates[0]));
    onKeyLost(dates[0], go(dates[1]));
    onKeyLost(dates[1], go(boxes[F_Name]));
    onEnter(boxes[F_Name], go(boxes[F_Surname]));
    onEnter(boxes[F_Surname], [this, boxes] {
        if (!Ctl_Text(boxes[F_Surname]).isEmpty())
            Ctl_Focus(Select(2));
    });
    onKeyLost(sel[2], go(address));
    onKeyLost(address, go(boxes[F_Plate]));
    onEnter(boxes[F_Plate], drop(combos[1]));
    onEnter(combos[1], go(boxes[F_Tel]));
    onEnter(boxes[F_Tel], go(boxes[4]));
    onEnter(boxes[4], go(boxes[F_Mobile]));
    onEnter(boxes[F_Mobile], go(sel[4]));
    onKeyLost(sel[4], go(sel[5]));
    onKeyLost(sel[5], go(dates[2]));
    onKeyLost(dates[2], go(boxes[11]));
    onEnter(boxes[11], go(group));
    onKeyLost(group, go(sel[6]));
    onKeyLost(sel[6], go(boxes[6]));
    // With no custom caption the custom box is skipped and Enter goes straight to the father's
    // name.
    onEnter(boxes[6], [this, boxes] { Ctl_Focus(customCaption_->text().isEmpty() ? boxes[13] : boxes[F_Custom]); });
    onEnter(boxes[F_Custom], [this, boxes] {
        // The custom lookup is skipped in the same way when its caption is empty.
        Ctl_Focus(Ctl_Get(Select(3), "z_Caption").toString().isEmpty() ? boxes[13] : Select(3));
    });
    onKeyLost(sel[3], go(boxes[13]));
    onEnter(boxes[13], drop(combos[2]));
    onEnter(combos[2], go(boxes[12]));
    onEnter(boxes[12], go(boxes[8]));
    onEnter(boxes[8], go(save));

    // Tab: the same order up to the custom list, then the description, the
    // serial, the buttons, the father's name and the shift.
    const QList<QWidget *> tabs = {boxes[F_Code], sel[0], boxes[F_Row], sel[1], combos[0], dates[0], dates[1],
                                   boxes[F_Name], boxes[F_Surname], sel[2], address, boxes[F_Plate], combos[1],
                                   boxes[F_Tel], boxes[4], boxes[F_Mobile], sel[4], sel[5], dates[2], boxes[11],
                                   group, sel[6], boxes[6], boxes[F_Custom], sel[3], boxes[8], boxes[12], save,
                                   Button(QStringLiteral("cmdNew")), Button(QStringLiteral("cmdCancel")),
                                   Button(QStringLiteral("cmdExit")), boxes[13], combos[2]};
    // Chains each widget to the next in the list above.
    for (int i = 0; i + 1 < tabs.size(); ++i)
        setTabOrder(tabs[i], tabs[i + 1]);

    // Designed in view mode.
    for (const char *array : {"TxT", "Combox", "Z_Date", "Z_Select", "Z_Add"})
        Array_Walk(this, QLatin1String(array), [](QWidget *w) { Ctl_Set_Enabled(w, false); });
    Ctl_Set_Enabled(group, false);
    Button(QStringLiteral("cmdSave"))->setEnabled(false);
    Button(QStringLiteral("cmdCancel"))->setEnabled(false);

    Form_Load_Common();
    IS_Save_Data = false;
    if (IS_Code_S_BigInt)
        Box(F_Code)->setMaxLength(11);
    // Sel_Code_S is used once and reset, so the next window opened starts on a new box.
    if (Sel_Code_S > 0) {
        current_ = double(Sel_Code_S);
        Sel_Code_S = 0;
        L_Data(current_);
        Mdl_Change_Mode(this);
    } else {
        cmdNew_Click();
    }
    // The custom lookup's caption is set after the load or the new box, from SX1.
    Ctl_Set(Select(3), "z_Caption", SX1);
    customCaption_->setText(SXM1);
}

QComboBox *Frm_S_Dorvik::Combo(int i) const
{
    return qobject_cast<QComboBox *>(Item(QStringLiteral("Combox"), i));
}

QLineEdit *Frm_S_Dorvik::Box(int i) const
{
    return qobject_cast<QLineEdit *>(Item(QStringLiteral("TxT"), i));
}

bool Frm_S_Dorvik::Code_Locked() const
{
    return Box(F_Code)->isReadOnly();
}

void Frm_S_Dorvik::Lock_Code(bool on)
{
    Box(F_Code)->setReadOnly(on);
}

bool Frm_S_Dorvik::L_Data(double code)
{
    // Form and version are cleared first, so a failed load leaves an empty form with no recorded
    // row.
    Mdl_Clear_Form(this);
    Version().Clear();
    const QString sql = Register_Row_Sql(Table_Name, Key_Column);
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con_H, sql, 0, {qlonglong(code)}) || rs.EOF_())
        return false;
    // The row and its query go to Version(), which S_Data consults for the serial.
    Version().Take(Con_H, sql, {qlonglong(code)}, rs);
    // Widened before Fields_Show so a long stored code is not cut off while it is shown.
    Box(F_Code)->setMaxLength(20);   // room for any stored code while it is shown
    Fields_Show(rs);
    const auto id = [&rs](const char *column) { return MDL_Null_Empty(rs.Fields(QLatin1String(column))).toInt(); };
    const auto text = [&rs](const char *column) { return MDL_Null_Empty(rs.Fields(QLatin1String(column))).toString(); };
    const auto choose = [this](int combo, int index) {
        Combo(combo)->setCurrentIndex(index >= 0 && index < Combo(combo)->count() ? index : -1);
    };
    for (int i = 0; i < int(std::size(Selects)); ++i)
        Ctl_Set(Select(i), "z_ID", id(Selects[i].id));
    // Modat 1..13 maps to index 0..12. A NULL or out-of-range value reads as 0 or beyond the list,
    // and choose then leaves no item selected.
    choose(0, id("Modat") - 1);
    Ctl_Set_Text(Item(QStringLiteral("Z_Date"), 0), text("Date_S"));
    Ctl_Set_Text(Item(QStringLiteral("Z_Date"), 1), text("Date_T"));
    Ctl_Set_Text(Item(QStringLiteral("Z_Date"), 2), text("Date_TV"));
    QWidget *address = Item(QStringLiteral("Z_Add"), 0);
    Ctl_Set(address, "z_ID", rs.Fields(QStringLiteral("ID_AKx")));
    Ctl_Set(address, "Z_Add", text("P_ADD"));
    choose(1, id("Jens") - 1);
    Ctl_Set(Ctl(QStringLiteral("Z_Groh1")), "z_ID", id("ID_G_Groh"));
    // NULL is tested apart because 0 is a real shift index, the first item.
    choose(2, rs.Fields(QStringLiteral("Shift")).isNull() ? -1 : id("Shift"));
    // A box archived or in another state keeps its code.
    if (id("BGN") != 1)
        Lock_Code(true);
    // The code box takes 6 digits after a load (11 for 8-byte codes), never
    // fewer than the loaded code has.
    const QString shown = text("Code_S");
    Set_TxT_Text(F_Code, shown);
    // Example: loaded code "12345678" gives a limit of max(6, 8) = 8; code "42" gives 6.
    Box(F_Code)->setMaxLength(IS_Code_S_BigInt ? 11 : std::max(6, int(shown.size())));
    return true;
}

QStringList Frm_S_Dorvik::Same_Keeper(double code, const QString &name, const QString &surname, const QString &tel,
                                      const QString &mobile, int limit, bool *failed)
{
    // The expression of the keeper index: trimmed name, a blank, trimmed
    // surname, the yeh and kaf forms folded.
    QString sql = QStringLiteral(
        "Select Code_S, Name_S, Fame_S, Tel, Mobile From S_Dorvik Where Code_S <> ? "
        "And (fold_yk(Ltrim(Rtrim(Name_S)) || ' ' || Ltrim(Rtrim(Fame_S))) = fold_yk(?)");
    QVariantList binds{qlonglong(code), (name.trimmed() + QLatin1Char(' ') + surname.trimmed()).trimmed()};
    // A telephone or mobile is only compared when its leading number is positive, so empty phones
    // do not match every box without one.
    if (Leading_Number(tel) > 0) {
        sql += QStringLiteral(" Or Tel = ?");
        binds << tel;
    }
    if (Leading_Number(mobile) > 0) {
        sql += QStringLiteral(" Or Mobile = ?");
        binds << mobile;
    }
    sql += QStringLiteral(") Order By Code_S Limit ?");
    // One row more than `limit` is fetched to tell whether more exist: with limit 30, a 31st row
    // becomes the "..." line instead.
    binds << qlonglong(limit + 1);
    Recordset rs;
    const bool ok = MDL_Open_Recordset(rs, Con_H, sql, 0, binds);
    // On failure the caller is told and the list is empty.
    if (failed)
        *failed = !ok;
    QStringList lines;
    for (; ok && !rs.EOF_(); rs.MoveNext()) {
        if (lines.size() == limit) {
            lines << QStringLiteral("...");
            break;
        }
        const auto v = [&rs](const char *c) { return MDL_Null_Empty(rs.Fields(QLatin1String(c))).toString(); };
        lines << QStringLiteral("كد صندوق: ") + v("Code_S") + QStringLiteral(" نام: ") + v("Name_S") + QLatin1Char(' ')
                     + v("Fame_S") + QLatin1Char('\n') + QStringLiteral(" تلفن: ") + v("Tel") + QLatin1Char('-')
                     + v("Mobile");
    }
    return lines;
}

// Checks and defaults before a save, in the order the user meets them.
bool Frm_S_Dorvik::Checks()
{
    if (!Mdl_Check_Input(Box(F_Code), 1))
        return false;
    // A surname of blanks alone counts as none.
    if (TxT_Text(F_Surname).trimmed().isEmpty())
        Set_TxT_Text(F_Surname, QString());
    for (QWidget *w : {Select(0), static_cast<QWidget *>(Combo(0)), Item(QStringLiteral("TxT"), F_Surname),
                       Item(QStringLiteral("Z_Add"), 0)})
        if (!Mdl_Check_Input(w, 0))
            return false;
    // No salutation chosen defaults to index 1, which S_Data stores as Jens 2.
    if (!Mdl_Check_Input(Combo(1), 0))
        Combo(1)->setCurrentIndex(1);
    QWidget *group = Ctl(QStringLiteral("Z_Groh1"));
    // Defaults are set before the checks at the next loop, so an empty lookup passes as id 1.
    for (int i : Defaulted_Selects)
        if (Ctl_Text(Select(i)).isEmpty())
            Ctl_Set(Select(i), "z_ID", 1);
    // No shift chosen defaults to index 0, the first item.
    if (Combo(2)->currentIndex() < 0)
        Combo(2)->setCurrentIndex(0);
    if (Ctl_Text(group).isEmpty())
        Ctl_Set(group, "z_ID", 1);
    for (QWidget *w : {Select(1), Select(2), Select(4), Select(5), group, Select(6)})
        if (!Mdl_Check_Input(w, 0))
            return false;
    // The custom lookup is required only when it has a caption.
    if (!SX1.isEmpty() && !Mdl_Check_Input(Select(3), 0))
        return false;
    return Fields_Check() && Mdl_Check_Dates(this);
}

void Frm_S_Dorvik::cmdSave_Click()
{
    if (!Ctl_Can_Press(Button(QStringLiteral("cmdSave"))) || !Checks())
        return;
    bool failed = false;
    const QStringList same = Same_Keeper(current_, TxT_Text(F_Name), TxT_Text(F_Surname), TxT_Text(F_Tel),
                                         TxT_Text(F_Mobile), 30, &failed);
    if (failed)
        return;
    // Any answer other than 6 cancels the save.
    if (!same.isEmpty()
        && Mdl_MsgBox(QStringLiteral("مشخصات ورودي شما قبلا وارد شده است، آيا مايل به ادامه ذخيره هستيد؟") + QLatin1Char('\n')
                          + same.join(QLatin1Char('\n')) + QLatin1Char('\n'),
                      2, windowTitle())
               != 6)
        return;
    // Asked only for a loaded box (current_ > 0) whose code is editable and typed differently,
    // e.g. loaded 120, typed 125.
    if (Leading_Number(TxT_Text(F_Code)) != current_ && current_ > 0 && !Code_Locked()
        && Mdl_MsgBox(QStringLiteral("با تعيير كد صندوق تمامي اطلاعات مربوط به آن تغيير مي كنند آيا مايل به ادامه هستيد؟"), 2,
                      windowTitle())
               != 6)
        return;
    // The old code is the key and the typed code comes from the field values, which is how a code
    // change reaches Register_Save.
    S_Data(current_);
}

bool Frm_S_Dorvik::S_Data(double code)
{
    const QVariantList values = Fields_Values();
    const QStringList columns = Fields_Columns();
    // A locked code (archived or other state) is never written.
    const bool writeCode = !Code_Locked();
    const auto z = [](QWidget *w) { return Ctl_Get(w, "z_ID").toInt(); };
    const auto dateText = [this](int i) { return Ctl_Text(Item(QStringLiteral("Z_Date"), i)); };
    QWidget *address = Item(QStringLiteral("Z_Add"), 0);
    // Each emptying of the box sets its serial too: an emptying recorded
    // while the box is open here refuses no save, and a save that leaves
    // the serial as shown keeps the stored one.
    // (Unlike the rest of the row, the serial is written back only when the
    // user changed it: writing the shown one would undo an emptying's.)
    Version().Keep(columns[F_Serial]);
    const bool serial = Version().Writes(columns[F_Serial], values[F_Serial]);
    const bool stored = Register_Save(
        this, Con_H, Table_Name, Key_Column, qlonglong(code), values[F_Code].toLongLong(), writeCode, [&](Recordset &rs) {
            const auto put = [&rs](const char *column, const QVariant &v) { rs.setField(QLatin1String(column), v); };
            // Starts at 1 because the code is written by Register_Save. The custom text is written
            // only under SXM1 below, and the serial only when it changed.
            for (int i = 1; i < columns.size(); ++i)
                if (i != F_Custom && (i != F_Serial || serial))
                    rs.setField(columns[i], values[i]);
            put("ID_S_M", z(Select(0)));
            put("ID_S_N", z(Select(1)));
            put("ID_S_NM", z(Select(2)));
            // Modat and Jens store index + 1; Shift stores the index itself (see the lists above).
            put("Modat", Combo(0)->currentIndex() + 1);
            put("Date_S", dateText(0));
            put("Date_T", dateText(1));
            put("Date_TV", dateText(2));
            const QVariant street = Ctl_Get(address, "z_ID");
            // No street chosen stores NULL.
            put("ID_AKx", street.isValid() ? street : Null());
            put("P_ADD", Ctl_Get(address, "Z_Add").toString());
            put("vPelak", Leading_Number(TxT_Text(F_Plate)));
            put("Jens", Combo(1)->currentIndex() + 1);
            put("ID_S_Maharat", z(Select(4)));
            put("ID_S_Senf", z(Select(5)));
            put("ID_G_Groh", z(Ctl(QStringLiteral("Z_Groh1"))));
            put("ID_K_Jazb", z(Select(6)));
            put("Shift", Combo(2)->currentIndex());
            if (!SXM1.isEmpty())
                put("S_SM1", values[F_Custom]);
            if (!SX1.isEmpty())
                put("ID_S_X1", Zero_Null(z(Select(3))));
            put("ID_U", qlonglong(Code_U_Active));
            // Every save marks the box current, including a box loaded in another state.
            put("BGN", 1);
            put("ID_SH", qlonglong(ID_SH));
        });
    if (!stored)
        return false;
    // When the serial was not written, the box shows the stored value from Version(), so the form
    // matches the row.
    if (!serial)
        Set_TxT_Text(F_Serial, MDL_Null_Empty(Version().Value(columns[F_Serial])).toString());
    IS_Save_Data = true;
    Lock_Code(false);
    Mdl_Change_Mode(this);
    return true;
}

void Frm_S_Dorvik::cmdNew_Click()
{
    if (!Ctl_Can_Press(Button(QStringLiteral("cmdNew"))))
        return;
    // With current_ 0 the next save has no existing code as its key, and the same-keeper query
    // excludes no box.
    current_ = 0;
    Version().Clear();
    Mdl_Change_Mode(this);
    Mdl_Clear_Form(this);
    Lock_Code(false);
    // Only current boxes below the range archiving moves codes into count:
    // archived codes never push the next one up, nor does an archived box
    // made current again by a save under its moved code.
    const QVariant next = MDL_Max_Data(Con_H, Key_Column, QStringLiteral("S_Dorvik Where BGN = 1 And Code_S < ?"), 1,
                                       {Archived_Codes_From()});
    // If no value comes back the code box stays empty.
    if (next.isValid())
        Set_TxT_Text(F_Code, next.toString());
}

void Frm_S_Dorvik::Route_Entered()
{
    // Only an empty or zero row number is replaced; the proposal comes from the rows on the chosen
    // route in any state.
    if (Leading_Number(TxT_Text(F_Row)) == 0) {
        const QVariant next = MDL_Max_Data(Con_H, QStringLiteral("Radif"), QStringLiteral("S_Dorvik Where ID_S_M = ?"), 1,
                                           {qlonglong(Ctl_Get(Select(0), "z_ID").toInt())});
        if (next.isValid())
            Set_TxT_Text(F_Row, next.toString());
    }
    Ctl_Focus(Item(QStringLiteral("TxT"), F_Row));
}

void Frm_S_Dorvik::cmdCancel_Click()
{
    if (!Ctl_Can_Press(Button(QStringLiteral("cmdCancel"))))
        return;
    // Returns to view mode, forgets the box and drops its recorded row, then moves to New.
    Mdl_Change_Mode(this);
    Lock_Code(false);
    current_ = 0;
    Version().Clear();
    Ctl_Focus(Button(QStringLiteral("cmdNew")));
}

void Frm_S_Dorvik::closeEvent(QCloseEvent *e)
{
    // Forgets the box before the base class closes the window.
    current_ = 0;
    Form_Base::closeEvent(e);
}
