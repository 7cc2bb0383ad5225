/*
 * Records one emptying of a box: the box, the operation type, the amount, the receipt number, the
 * emptying and registration dates, the collector, the new serial, a description and a custom
 * field. Each control is registered in a named array: Z_SH 0 is the box, Z_SH 1 the collector,
 * Z_Date 0 the emptying date, Z_Date 1 the registration date, Z_Select 0 the type and Z_Price 0
 * the amount. The accessors read the controls back from these arrays. Choosing a box fills the
 * read-only panel through Load_Box_Stats, and Type_Entered decides from the type whether an amount
 * may be entered. The constructor opens either a new emptying dated today or the row Sel_ID_S_T
 * names, in edit mode. Edit_Mode reads the mode from Save's enabled state.
 */
#include "boxes/frm_s_takhlie.h"
#include "boxes/takhlie_lookup.h"
#include "controls/z_date.h"
#include "controls/z_lookup.h"
#include "controls/z_price.h"
#include "controls/z_select.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/session.h"
#include "ui/numformat.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Caption i labels stats_[i], which Load_Box_Stats fills from column i of its query.
const char *const Stat_Captions[] = {":آخرين تخليه", ":آخرين مبلغ", ":جمع تخليه", ":بيشترين مبلغ", ":ميانگين تخليه", ":كمترين"};

// A box that only shows: never enabled, outside the arrays the mode routine walks.
QLineEdit *Shown_Box(QWidget *parent, int width)
{
    // Being both read-only and disabled, the box can be neither typed into nor focused.
    auto *b = new QLineEdit(parent);
    b->setReadOnly(true);
    b->setEnabled(false);
    b->setMaxLength(15);
    b->setAlignment(Qt::AlignAbsolute | Qt::AlignRight);
    b->setFixedWidth(Twips(width));
    return b;
}

} // namespace

Frm_S_Takhlie::Frm_S_Takhlie(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("Frm_S_Takhlie"));
    setWindowTitle(QStringLiteral("تخليه صندوقها"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    // The form's own TxT boxes come first: the controls made after them hold
    // inner boxes of the same name, which the framework then never reaches.
    QLineEdit *receipt = New_TxT(T_Receipt, this, 9, Key_Filter::Digits);
    QLineEdit *serial = New_TxT(T_Serial, this, 6, Key_Filter::Digits);
    QLineEdit *matn = New_TxT(T_Matn, this, Matn_Max);
    QLineEdit *custom = New_TxT(T_Custom, this, 13, Key_Filter::Digits);
    // Set_Array fixes which accessor returns which control: Date(1) is this registration date, and
    // Date(0) is the emptying date made further down.
    auto *dateSabt = Set_Array(new Z_Date(this), QStringLiteral("Z_Date"), 1);
    // serialNow_ shows the serial S_Dorvik holds for the chosen box, next to the new serial typed
    // into T_Serial.
    serialNow_ = Shown_Box(this, 1200);
    serialNow_->setObjectName(QStringLiteral("TxTx"));
    serialNow_->setMaxLength(6);
    auto *box = Set_Array(New_Box_Lookup(this), QStringLiteral("Z_SH"), 0);
    box->setMinimumWidth(Twips(4500));
    auto *type = Set_Array(new Z_Select(this), QStringLiteral("Z_Select"), 0);
    type->set_z_Filde_Name(QStringLiteral("Noe_T"));
    type->set_z_ID_Name(QStringLiteral("ID_Noe_T"));
    type->set_z_Name_Name(QStringLiteral("Name_Noe_T"));
    type->set_z_Caption(QStringLiteral(":عمليات"));
    // The six statistics boxes go both into array TxTL 0..5 and into stats_, which Load_Box_Stats
    // and New_Emptying walk.
    for (int i = 0; i < 6; ++i)
        stats_ << Set_Array(Shown_Box(this, 1600), QStringLiteral("TxTL"), i);
    auto *amount = Set_Array(new Z_Price(this), QStringLiteral("Z_Price"), 0);
    lblPrice_ = Caption_Label(QStringLiteral(":مبلغ"), this);
    lblPrice_->setObjectName(QStringLiteral("lblPrice"));
    lblHorof_ = Set_Array(new QLabel(this), QStringLiteral("lblHorof"), 0);
    lblHorof_->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    lblHorof_->setWordWrap(true);
    auto *dateT = Set_Array(new Z_Date(this), QStringLiteral("Z_Date"), 0);
    auto *collector = Set_Array(New_Collector_Lookup(this), QStringLiteral("Z_SH"), 1);
    collector->setMinimumWidth(Twips(4500));
    receipt->setFixedWidth(Twips(1600));
    serial->setFixedWidth(Twips(1200));
    custom->setFixedWidth(Twips(2000));

    // --- layout, top to bottom ---
    auto *top = new QVBoxLayout(this);
    auto *head = new QGridLayout;
    head->addWidget(Caption_Label(QStringLiteral(":تاريخ ثبت"), this), 0, 0);
    head->addWidget(dateSabt, 0, 1, Qt::AlignLeading);
    head->addWidget(Caption_Label(QStringLiteral(":سريال صندوق فعلي"), this), 0, 2);
    head->addWidget(serialNow_, 0, 3, Qt::AlignLeading);
    head->addWidget(Caption_Label(QStringLiteral("كد صندوق"), this), 1, 0);
    head->addWidget(box, 1, 1, 1, 3);
    head->addWidget(type, 2, 0, 1, 4);
    head->setColumnStretch(3, 1);
    top->addLayout(head);

    auto *panel = new QGroupBox(this);
    auto *stats = new QGridLayout(panel);
    for (int i = 0; i < 6; ++i) {
        // Two statistics share each row. For example, i = 3 lands in row 3/2 = 1, with its caption
        // in column (3%2)*2 = 2 and its box in column 3.
        stats->addWidget(Caption_Label(QString::fromUtf8(Stat_Captions[i]), panel), i / 2, (i % 2) * 2);
        stats->addWidget(stats_[i], i / 2, (i % 2) * 2 + 1);
    }
    top->addWidget(panel);

    auto *entry = new QGridLayout;
    entry->addWidget(lblPrice_, 0, 0);
    entry->addWidget(amount, 0, 1, Qt::AlignLeading);
    entry->addWidget(lblHorof_, 1, 1);
    entry->addWidget(Caption_Label(QStringLiteral(":شماره قبض"), this), 2, 0);
    entry->addWidget(receipt, 2, 1, Qt::AlignLeading);
    entry->addWidget(Caption_Label(QStringLiteral(":تاريخ تخليه"), this), 3, 0);
    entry->addWidget(dateT, 3, 1, Qt::AlignLeading);
    entry->addWidget(Caption_Label(QStringLiteral("تحصيلدار"), this), 4, 0);
    entry->addWidget(collector, 4, 1);
    entry->addWidget(Caption_Label(QStringLiteral(":سريال صندوق جديد"), this), 5, 0);
    entry->addWidget(serial, 5, 1, Qt::AlignLeading);
    entry->addWidget(Caption_Label(QStringLiteral(":توضيحات"), this), 6, 0);
    entry->addWidget(matn, 6, 1);
    entry->setColumnStretch(1, 1);
    top->addLayout(entry);

    auto *own = new QGroupBox(QStringLiteral("اطلاعات اختصاصي"), this);
    auto *ownRow = new QHBoxLayout(own);
    customCaption_ = Set_Array(Caption_Label(QString(), own), QStringLiteral("SkinLabel1"), 11);
    ownRow->addWidget(customCaption_);
    ownRow->addWidget(custom);
    ownRow->addStretch();
    top->addWidget(own);
    Button_Row({"cmdSave", "cmdNew", "cmdCancel", Row_Gap, "cmdExit"}, top);

    // --- moving through the fields ---
    connect(box, &Coin_Pick::KeyLost, this, [this] {
        // Leaving the box lookup refreshes the serial and the statistics for the chosen box before
        // focus moves to the type.
        Load_Box_Stats();
        Ctl_Focus(Type());
    });
    connect(type, &Z_Select::KeyLost, this, &Frm_S_Takhlie::Type_Entered);
    // The amount in words is rewritten on every change of the amount.
    connect(amount, &Z_Price::Change, this, [this] { lblHorof_->setText(Amount()->Horof()); });
    connect(amount, &Z_Price::KeyLost, this, [receipt] { Ctl_Focus(receipt); });
    Enter_To(receipt, dateT);
    connect(dateT, &Z_Date::KeyLost, this, [collector] { Ctl_Focus(collector); });
    connect(collector, &Coin_Pick::KeyLost, this, [serial] { Ctl_Focus(serial); });
    Enter_To(serial, matn);
    Enter_To(matn, custom);
    Enter_To(custom, Button(QStringLiteral("cmdSave")));
    const QList<QWidget *> tabs = {dateSabt, box, type, amount, receipt, dateT, collector, serial, matn, custom,
                                   Button(QStringLiteral("cmdSave")), Button(QStringLiteral("cmdNew")),
                                   Button(QStringLiteral("cmdCancel")), Button(QStringLiteral("cmdExit"))};
    // Tab order follows the Enter chain through the fields and then walks the four buttons.
    for (int i = 0; i + 1 < tabs.size(); ++i)
        setTabOrder(tabs[i], tabs[i + 1]);

    // Designed in view mode.
    for (const char *array : {"TxT", "Z_Date", "Z_Select", "Z_SH", "Z_Price"})
        Array_Walk(this, QLatin1String(array), [](QWidget *w) { Ctl_Set_Enabled(w, false); });
    // Every array-registered control, the amount caption, and Save and Cancel start disabled.
    // Save's state is what Edit_Mode later reads as the mode.
    lblPrice_->setEnabled(false);
    Button(QStringLiteral("cmdSave"))->setEnabled(false);
    Button(QStringLiteral("cmdCancel"))->setEnabled(false);

    // If the user check fails, construction stops here: the window stays in view mode, nothing is
    // loaded and the custom caption stays empty.
    if (!Mdl_User_Form_Check(this))
        return;
    IS_Save_Data = false;
    Form_Load_Common();
    // A Sel_ID_S_T of 0 or less starts a new emptying with both dates set to today.
    if (Sel_ID_S_T <= 0) {
        New_Emptying();
        dateT->setText(Date_Today);
        dateSabt->setText(Date_Today);
    } else {
        current_ = Sel_ID_S_T;
        // Sel_ID_S_T is zeroed at once, so the next window opened starts a new emptying.
        Sel_ID_S_T = 0;
        L_Data(current_);
        // The loaded row opens editable with the amount enabled, whatever its type.
        Set_Edit(true, true);
        // With IS_Vosol set, the type is forced to 1, the only type for which Type_Entered enables
        // the amount.
        if (IS_Vosol)
            type->set_z_ID(1);
    }
    customCaption_->setText(STMX1);
}

Coin_Pick *Frm_S_Takhlie::Box() const
{
    return Array_As<Coin_Pick>(this, QStringLiteral("Z_SH"), 0);
}

Coin_Pick *Frm_S_Takhlie::Collector() const
{
    return Array_As<Coin_Pick>(this, QStringLiteral("Z_SH"), 1);
}

Z_Select *Frm_S_Takhlie::Type() const
{
    return Array_As<Z_Select>(this, QStringLiteral("Z_Select"), 0);
}

Z_Price *Frm_S_Takhlie::Amount() const
{
    return Array_As<Z_Price>(this, QStringLiteral("Z_Price"), 0);
}

Z_Date *Frm_S_Takhlie::Date(int i) const
{
    return Array_As<Z_Date>(this, QStringLiteral("Z_Date"), i);
}

QString Frm_S_Takhlie::Stat(int i) const
{
    // value(i) yields nullptr outside 0..5, so an out-of-range index returns an empty string.
    return stats_.value(i) ? stats_[i]->text() : QString();
}

bool Frm_S_Takhlie::Edit_Mode() const
{
    return Button(QStringLiteral("cmdSave"))->isEnabled();
}

void Frm_S_Takhlie::Set_Amount_On(bool on)
{
    Amount()->Set_Enabled(on);
    lblPrice_->setEnabled(on);
}

void Frm_S_Takhlie::Set_Edit(bool on, bool amountOn)
{
    // Mdl_Change_Mode is called only when the mode differs, so Set_Edit(true, …) while already
    // editing does not switch back. The amount is enabled only when both flags are true.
    if (Edit_Mode() != on)
        Mdl_Change_Mode(this);
    Set_Amount_On(on && amountOn);
}

void Frm_S_Takhlie::L_Data(long id)
{
    // Version and loadedSerial_ are cleared before the read. A missing id therefore leaves them
    // empty while the boxes keep whatever they showed.
    Version().Clear();
    loadedSerial_ = QVariant();
    Recordset loaded;
    if (!MDL_Open_Recordset(loaded, Con_H, Emptying_Sql, 0, {qlonglong(id)}) || loaded.EOF_())
        return;
    Version().Take(Con_H, Emptying_Sql, {qlonglong(id)}, loaded);
    const auto text = [&loaded](const char *column) {
        return MDL_Null_Empty(loaded.Fields(QLatin1String(column))).toString();
    };
    Box()->Set_z_ID(loaded.Fields(QStringLiteral("Code_S")).toDouble());
    Amount()->Set_Price(Mdl_Round_Number(loaded.Fields(QStringLiteral("Price"))));
    lblHorof_->setText(Amount()->Horof());
    Date(0)->setText(text("Date_T"));
    Collector()->Set_z_ID(loaded.Fields(QStringLiteral("Code_ST")).toDouble());
    Set_TxT_Text(T_Receipt, text("Ghabz"));
    Type()->set_z_ID(MDL_Null_Empty(loaded.Fields(QStringLiteral("ID_Noe_T"))).toInt());
    // loadedSerial_ keeps the raw Code_SS value, null included, apart from the text shown in
    // T_Serial.
    loadedSerial_ = loaded.Fields(QStringLiteral("Code_SS"));
    Set_TxT_Text(T_Serial, text("Code_SS"));
    Set_TxT_Text(T_Matn, text("Matn"));
    Date(1)->setText(text("Date_Sabt"));
    Set_TxT_Text(T_Custom, text("STMX1"));
    // The statistics are refreshed last, once Box() holds the loaded box's code.
    Load_Box_Stats();
}

void Frm_S_Takhlie::Load_Box_Stats()
{
    const qlonglong code = qlonglong(Box()->z_ID());
    const QVariant serial = MDL_Find_Data(Con_H, QStringLiteral("Select Code_SS From S_Dorvik Where Code_S = ?"), {code});
    serialNow_->setText(MDL_Null_Empty(serial).toString());
    Recordset rs;
    // Only rows of this box with BGN > 0 are aggregated. Column 1 is a placeholder 0, so the
    // columns line up with stats_; it is overwritten below. For prices 100 and 300 the boxes show
    // total 400, largest 300, average 400/2 = 200 and smallest 100. If the query fails, the serial
    // is already updated while the statistics keep the previous box's values.
    if (!MDL_Open_Recordset(rs, Con_H,
                            QStringLiteral("Select Max(Date_T),0,Sum(Price),Max(Price),Sum(Price)/Count(Price),Min(Price) "
                                           "From S_Takhlie Where BGN > 0 AND Code_S = ?"),
                            0, {code})
        || rs.EOF_())
        return;
    // Column 0 is a date and is shown as text; columns 1 to 5 go through Mdl_Format_Number.
    stats_[0]->setText(MDL_Null_Empty(rs.Fields(0)).toString());
    for (int i = 1; i < stats_.size(); ++i)
        stats_[i]->setText(Mdl_Format_Number(rs.Fields(i)));
    // The last amount is the price of the newest row by Date_T, with ties going to the larger
    // ID_S_T; it replaces the placeholder.
    stats_[1]->setText(Mdl_Format_Number(MDL_Find_Data(
        Con_H, QStringLiteral("Select Price From S_Takhlie Where BGN > 0 AND Code_S = ? Order By Date_T Desc, ID_S_T Desc Limit 1"),
        {code})));
}

void Frm_S_Takhlie::Type_Entered()
{
    // Type 1 is the only type that takes an amount. Any other type zeroes and disables the amount
    // and sends focus to the receipt number.
    if (Type()->z_ID() == 1) {
        Set_Amount_On(true);
        Ctl_Focus(Amount());
        return;
    }
    Ctl_Focus(Item(QStringLiteral("TxT"), T_Receipt));
    Amount()->Set_Price(0);
    Set_Amount_On(false);
}

void Frm_S_Takhlie::New_Emptying()
{
    current_ = 0;
    Version().Clear();
    loadedSerial_ = QVariant();
    // Edit mode starts with the amount enabled before any type is chosen. Box, type, amount, both
    // serials and the statistics are cleared. The dates, collector, receipt, description and
    // custom field are left as they were.
    Set_Edit(true, true);
    Box()->Clear();
    Type()->Clear();
    Amount()->Set_Price(0);
    lblHorof_->clear();
    // A serial belongs to one box: the next box starts without one.
    Set_TxT_Text(T_Serial, QString());
    serialNow_->clear();
    for (QLineEdit *s : stats_)
        s->clear();
    Ctl_Focus(Box());
}

void Frm_S_Takhlie::cmdNew_Click()
{
    if (!Ctl_Can_Press(Button(QStringLiteral("cmdNew"))))
        return;
    New_Emptying();
}

void Frm_S_Takhlie::cmdCancel_Click()
{
    if (!Ctl_Can_Press(Button(QStringLiteral("cmdCancel"))))
        return;
    // Cancel leaves the shown values in place. It returns to view mode with the amount disabled
    // and forgets the row and its snapshot.
    Set_Edit(false, false);
    serialNow_->clear();
    current_ = 0;
    Version().Clear();
    Ctl_Focus(Button(QStringLiteral("cmdNew")));
}

bool Frm_S_Takhlie::event(QEvent *e)
{
    // Base handling runs first. Focus goes to the amount only on the first activation and only
    // with IS_Vosol set; clearing firstActivation_ keeps later activations from pulling focus
    // back.
    const bool done = Form_Base::event(e);
    if (e->type() == QEvent::WindowActivate && IS_Vosol && firstActivation_) {
        firstActivation_ = false;
        Ctl_Focus(Amount());
    }
    return done;
}

void Frm_S_Takhlie::closeEvent(QCloseEvent *e)
{
    // current_ is dropped before the base close, so nothing keyed on it still names the closed
    // row.
    current_ = 0;
    Form_Base::closeEvent(e);
}
