/*
 * Loads and saves two columns of the settings row under the key ID_SH: an on/off switch (SMS_S)
 * and a message template (SMS_Matn_S). The switch decides whether the template box, the template
 * button and the eleven placeholder buttons are enabled, and where Enter goes from the switch.
 * L_Data reads the row with Shown_Sql and records its version. S_Data checks that version inside a
 * transaction, writes both columns, records the version it wrote with the same query and key, then
 * commits. A reload of the version calls L_Data again.
 */
#include "sms/frm_sms_setting_s.h"
#include "sms/frm_sms_template.h"
#include "sms/mdl_sms_receipt.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// What the window shows of the settings row: its version (the other columns
// belong to the edition settings window).
const QString Shown_Sql = QStringLiteral("Select SMS_S, SMS_Matn_S from S_Setting Where ID_SH = ?");
}

// Each entry becomes the button at the same index and its inserts text is kept in that button's
// Tag. The last entry has no inserts, so its Tag is empty and cmd_Magic_Click puts Company_Name in
// its place. The 11 entries must match the loop at 339 and the bound at 420.
const frm_SMS_Setting_S::Magic frm_SMS_Setting_S::Magics[11] = {
    {"كد خير", "@CODE"},          {"عنوان", "@ONVAN"},    {"نام خير", "@NAME"},         {"تلفن", "@TEL"},
    {"آدرس خير", "@ADD"},          {"مبلغ تخليه", "@PRICE"}, {"تاريخ تخليه", "@DATE"},     {"شماره رسيد", "@GHABZ"},
    {"بابت", "@BABAT"},            {"جمع تخليه ها", "@SUM"}, {"نام موسسه", nullptr},
};

frm_SMS_Setting_S::frm_SMS_Setting_S(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frm_SMS_Setting_S"));
    setWindowTitle(QStringLiteral("تنظيمات ارسال پيامك "));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *top = new QVBoxLayout(this);

    auto *frame = Set_Array(new QGroupBox(QStringLiteral("ارسال پيامك هنگام ثبت تخليه صندوق"), this),
                            QStringLiteral("Frame6"), 0);
    auto *grid = new QGridLayout(frame);
    auto *sw = Set_Array(new QCheckBox(QStringLiteral("هنگام دريافت پيامك ارسال شود"), frame), QStringLiteral("CheBox"), 0);
    QPushButton *templ = New_Button(QStringLiteral("cmd_Template"), QStringLiteral("الگوها"), frame);
    Set_Array(templ, QStringLiteral("cmd_Template"), 0);
    QPlainTextEdit *text = New_TxT_Lines(0, frame, SMS_Max_Text);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setMinimumSize(460, 200);
    text->setTabChangesFocus(false); // Enter and Tab write into the template

    // Right to left: the switch and the template at the right, the
    // placeholder buttons in two columns at the left.
    grid->addWidget(sw, 0, 0);
    grid->addWidget(templ, 0, 1, 1, 2);
    grid->addWidget(text, 1, 0, 6, 1);
    // Two buttons per grid row from row 1: i=0 and i=1 go to columns 1 and 2 of row 1, and i=10
    // goes to row 1+10/2=6, column 1. This matches the template box spanning rows 1 to 6.
    for (int i = 0; i < 11; ++i) {
        auto *b = Set_Array(new QPushButton(QString::fromUtf8(Magics[i].caption), frame), QStringLiteral("cmd_Magic"), i);
        // Without this, a focused placeholder button would become the default button that Enter
        // presses.
        b->setAutoDefault(false);
        b->setProperty("Tag", Magics[i].inserts ? QString::fromUtf8(Magics[i].inserts) : QString());
        connect(b, &QPushButton::clicked, this, [this, i] { cmd_Magic_Click(i); });
        grid->addWidget(b, 1 + i / 2, 1 + i % 2);
    }
    top->addWidget(frame);
    auto *frame2 = new QWidget(this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto *row = new QVBoxLayout(frame2);
    row->setContentsMargins(0, 0, 0, 0);
    QPushButton *save = Save_Exit_Row(row);
    top->addWidget(frame2);

    // toggled also fires when L_Data sets the box from the row, so a loaded switch updates the
    // enabled states too.
    connect(sw, &QCheckBox::toggled, this, [this] { switchChanged(); });
    Enter_To(sw, text); // switchChanged moves it to the save button while the box is disabled
    Q_UNUSED(save);

    Form_Load_Common();
    L_Data();
}

void frm_SMS_Setting_S::switchChanged()
{
    const bool on = static_cast<QCheckBox *>(Item(QStringLiteral("CheBox"), 0))->isChecked();
    QWidget *text = Item(QStringLiteral("TxT"), 0);
    text->setEnabled(on);
    Item(QStringLiteral("cmd_Template"), 0)->setEnabled(on);
    Array_Walk(this, QStringLiteral("cmd_Magic"), [on](QWidget *b) { b->setEnabled(on); });
    // A disabled template box cannot take focus, so while the switch is off, Enter from the switch
    // goes to the save button.
    Enter_To(Item(QStringLiteral("CheBox"), 0), on ? text : static_cast<QWidget *>(Button(QStringLiteral("cmdSave"))));
}

void frm_SMS_Setting_S::L_Data()
{
    Mdl_Clear_Form(this);
    // Called directly because setChecked with an unchanged state emits no toggled. This keeps the
    // enabled states right even when no row is found below.
    switchChanged();
    // Cleared first so that a missing row leaves no earlier version for Version_Hold to check
    // against.
    Version().Clear();
    Recordset rs;
    // When no row exists, the form stays cleared with the switch off, and a save adds the row at
    // 396.
    if (!MDL_Open_Recordset(rs, Con_H, Shown_Sql, 0, {qlonglong(ID_SH)}) || rs.EOF_())
        return;
    // Recorded with the same query and key that Version_Written uses at 406, so the two versions
    // can be compared on the next save.
    Version().Take(Con_H, Shown_Sql, {qlonglong(ID_SH)}, rs);
    // A Null switch or template (a row older than the two columns) loads as off and empty.
    static_cast<QCheckBox *>(Item(QStringLiteral("CheBox"), 0))->setChecked(rs[QStringLiteral("SMS_S")].toInt() == 1);
    Set_TxT_Text(0, rs[QStringLiteral("SMS_Matn_S")].toString());
}

bool frm_SMS_Setting_S::S_Data()
{
    return Save_Record(Con_H, [&] {
        Transaction_Guard tx(Con_H);
        // A failed version check returns before anything is written.
        if (!Version_Hold(tx))
            return false;
        Recordset rs;
        if (!MDL_Open_Recordset(rs, Con_H, QStringLiteral("Select * from S_Setting Where ID_SH = ?"), 1,
                                {qlonglong(ID_SH)}))
            return false;
        if (rs.EOF_()) {
            // A new row under the settings key, so that it is found again.
            rs.AddNew();
            rs.setField(QStringLiteral("ID_SH"), qlonglong(ID_SH));
        }
        rs.setField(QStringLiteral("SMS_Matn_S"), TxT_Text(0).trimmed());
        // Stored as 1 or 0. L_Data treats only 1 as on.
        rs.setField(QStringLiteral("SMS_S"),
                    static_cast<QCheckBox *>(Item(QStringLiteral("CheBox"), 0))->isChecked() ? 1 : 0);
        if (!MDL_Update_Recordset(rs, 0))
            return false;
        Version_Written(Con_H, Shown_Sql, {qlonglong(ID_SH)});
        return tx.Commit();
    });
}

void frm_SMS_Setting_S::cmdSave_Click()
{
    // A failed save keeps the window open with its edits.
    if (S_Data())
        Mdl_Unload_Form(this);
}

void frm_SMS_Setting_S::cmd_Magic_Click(int index)
{
    QWidget *text = Item(QStringLiteral("TxT"), 0);
    // An index outside the eleven buttons, or a click while the switch is off, changes nothing.
    if (index < 0 || index > 10 || !text->isEnabled())
        return;
    // Index 10 takes the institution's name at click time, not from the button.
    const QString add = index == 10 ? Company_Name : Item(QStringLiteral("cmd_Magic"), index)->property("Tag").toString();
    // Appended at the end, never at the caret; the box's limit holds.
    Set_TxT_Text(0, TxT_Text(0) + add);
    text->setFocus();
}

void frm_SMS_Setting_S::cmd_Template_Click()
{
    QWidget *text = Item(QStringLiteral("TxT"), 0);
    if (text->isEnabled())
        Mdl_SMS_Select_Template(text);
}
