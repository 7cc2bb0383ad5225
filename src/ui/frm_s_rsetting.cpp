/*
 * Edits row ID_SH of S_RSetting through nine text boxes, each placed at a fixed page position
 * given in twips. Loading and saving both go through the shared Fields_Load and Fields_Save with
 * this form's field table. The constructor loads the row straight away, and a successful save
 * closes the form.
 */
#include "ui/frm_s_rsetting.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/session.h"
#include <QPushButton>

namespace {
using enum Field_Box;
constexpr Key_Filter None = Key_Filter::None;
// Turns twips into pixels at 15 twips per pixel, dropping the remainder: 10095 gives 673 and 7215
// gives 481.
int tw(int twips) { return twips / 15; }
} // namespace

const Field_Table frm_S_RSetting::Table = {
    {"Besm", "", 50, None, Line, Field_Value::Text, true},
    {"Aye", "", 250, None, Lines},
    {"Hozor", "", 50, None, Line},
    {"Matn", "", 250, None, Lines},
    {"Emza1", "", 100, None, Lines},
    {"Emza2", "", 100, None, Lines},
    {"Emza3", "", 100, None, Lines},
    {"ADD_Kh", "", 250, None, Line},
    {"ZirNevis", "", 250, None, Line},
};

frm_S_RSetting::frm_S_RSetting(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frm_S_RSetting"));
    setWindowTitle(QStringLiteral("تنظيمات چاپ كاركرد صندوق"));
    setFixedSize(tw(10095), tw(7215));

    // (left, top, width, height) of each box in twips, as on the page.
    const struct { int l, t, w, h; } places[9] = {
        {3960, 120, 2175, 315}, {120, 1200, 9855, 495},  {6840, 1800, 3135, 315},
        {120, 2760, 9855, 1185}, {1200, 4080, 1815, 975}, {4155, 4080, 1815, 975},
        {7080, 4080, 1815, 975}, {120, 5160, 9855, 315},  {120, 5640, 9855, 315}};
    // Row i of places positions Table entry i, so both must keep the same count and order.
    const QList<QWidget *> w = New_Fields(Table);
    for (int i = 0; i < w.size(); ++i)
        w[i]->setGeometry(tw(places[i].l), tw(places[i].t), tw(places[i].w), tw(places[i].h));
    const QList<QPushButton *> buttons = New_Buttons({"cmdSave", "cmdExit"});
    QPushButton *save = buttons[0];
    save->setGeometry(tw(8160), tw(6360), tw(1335), tw(495));
    buttons[1]->setGeometry(tw(600), tw(6360), tw(1335), tw(495));
    // Only these pairs move focus on Enter; the last box (8) leads to save.
    Enter_To(w[0], w[1]);
    Enter_To(w[2], w[3]);
    Enter_To(w[7], w[8]);
    Enter_To(w[8], save);

    Form_Load_Common();
    L_Data(qlonglong(ID_SH));
}

// The key argument is ignored and the row is always ID_SH, so Version_Reload's empty QVariant
// loads the same row.
bool frm_S_RSetting::L_Data(const QVariant &)
{
    return Fields_Load(Con_H, QStringLiteral("S_RSetting"), QStringLiteral("ID_SH"), qlonglong(ID_SH));
}

bool frm_S_RSetting::S_Data(const QVariant &key)
{
    // The row written is always ID_SH; key is only passed through to Fields_Save.
    return Fields_Save(Con_H, QStringLiteral("S_RSetting"), QStringLiteral("ID_SH"), qlonglong(ID_SH), {}, {}, 5, key);
}

void frm_S_RSetting::cmdSave_Click()
{
    if (S_Data(qlonglong(ID_SH)))
        Mdl_Unload_Form(this);
}
