/*
 * A window for writing a short message and either queueing it for many recipients or sending it at
 * once to one person. The constructor builds every control as named array members (lbl, TxT,
 * Z_Date, Z_Select, cmd_Magic). The opener then sets Is_Fori, Noe_Software, cIS_Price and, for one
 * person, cNumber and cCode_s, and the first showEvent runs formLoad. formLoad either trims the
 * window down to the text or counts the recipients and loads them into the grid. S_Data is the one
 * path for preview, immediate send and queue write: it reads the chosen rows from the view, fills
 * the placeholders for each row, and then shows, sends or writes the result. queued_ keeps the
 * codes already saved from this window, so a repeat save asks first.
 */
#include "sms/frm_sms.h"
#include "sms/frm_sms_template.h"
#include "sms/mdl_sms_receipt.h"
#include "sms/sms_recipients.h"
#include "sms/smslink.h"
#include "controls/z_date.h"
#include "controls/z_select.h"
#include "controls/zgrid.h"
#include "controls/gridmodel.h"
#include "controls/zgridgroup.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/numwords.h"
#include "ui/mdlmsh.h"
#include "ui/numformat.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// The placeholder buttons. Entry 5 has no text of its own and inserts Company_Name when clicked.
// Entries 6 and 7 are shown only when cIS_Price is set.
const frm_SMS::Magic frm_SMS::Magics[8] = {
    {"نام مخاطب", "@NAME"}, {"آدرس", "@ADD"}, {" كد مخاطب", "@CODE"}, {"عنوان", "@ONVAN"},
    {"تلفن", "@TEL"},       {"نام موسسه", nullptr}, {"مبلغ", "@PRICE"}, {"تاريخ", "@DATE"},
};

namespace {

// Msg_Saved is shown after a successful queue write. Msg_Sent is passed to the immediate send only
// for a single person.
const QString Msg_Saved = QStringLiteral("پيام شما در بانك اطلاعاتي ذخيره شد - براي ارسال نرم افزار پيامك را باز نماييد");
const QString Msg_Sent =
    QStringLiteral("پيام شما براي ارسال فرستاده شد - درصورتي كه ارسال درست انجام شود يك پيام داده خواهد شد");
// The twips of the layout, as pixels.
int px(double twips) { return int(twips / 15.0 + 0.5); }

// A caption and its value label side by side (right to left: caption first).
QLabel *counter(QWidget *parent, QGridLayout *grid, int row, int col, int index, const QString &caption,
                const QString &unit)
{
    // Fills three grid cells: the caption at col, the value at col + 1 and the unit at col + 2.
    // For example, column 3 with index 1 puts value label lbl 1 in column 4.
    grid->addWidget(new QLabel(caption, parent), row, col);
    auto *value = Set_Array(new QLabel(parent), QStringLiteral("lbl"), index);
    value->setMinimumWidth(px(600));
    // AlignAbsolute keeps the value on the right, even when the layout is mirrored.
    value->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    value->setStyleSheet(QStringLiteral("font-weight: bold; color: #000080"));
    grid->addWidget(value, row, col + 1);
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit, parent), row, col + 2);
    return value;
}

} // namespace

frm_SMS::frm_SMS(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frm_SMS"));
    setWindowTitle(QStringLiteral("ارسال پيام كوتاه"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *top = new QVBoxLayout(this);
    top->setSpacing(4);

    // Counters.
    auto *frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *counts = new QGridLayout(frame1);
    // Value labels 0, 1, 2 and 7 are the counts of all, valid-mobile, waiting and skipped
    // recipients; labels 3 to 6 are in the bottom frame.
    counter(frame1, counts, 0, 0, 0, QStringLiteral(":تعداد مشتركين انتخاب شده"), QStringLiteral("نفر"));
    counter(frame1, counts, 0, 3, 1, QStringLiteral(":مشتركين داراي تلفن همراه"), QStringLiteral("نفر"));
    counter(frame1, counts, 0, 6, 2, QStringLiteral(":تعداد پيامك ارسال نشده"), QStringLiteral("پيامك"));
    counter(frame1, counts, 1, 0, 7, QStringLiteral(":بدون تلفن همراه معتبر (ارسال نمي شود)"), QStringLiteral("نفر"));
    // The stretch in column 9 takes the spare width, so the counters stay packed together.
    counts->setColumnStretch(9, 1);
    top->addWidget(frame1);

    // The fields of the queue rows.
    auto *frame4 = new QGroupBox(this);
    frame4->setObjectName(QStringLiteral("Frame4"));
    auto *fields = new QHBoxLayout(frame4);
    auto *date = Set_Array(new Z_Date(frame4), QStringLiteral("Z_Date"), 0);
    // TxT 0 is the title of the queued rows; it is checked on save only for a group.
    QLineEdit *title = New_TxT(0, frame4, 50);
    auto *kind = Set_Array(new Z_Select(frame4), QStringLiteral("Z_Select"), 0);
    kind->set_z_Caption(QStringLiteral("نوع ماهيت پيام"));
    kind->set_z_Filde_Name(QStringLiteral("SMS_Noe"));
    kind->set_z_ID_Name(QStringLiteral("ID_S_SMS"));
    kind->set_z_Name_Name(QStringLiteral("Name_S_SMS"));
    kind->set_z_Con(QStringLiteral("Con_H"));
    kind->setMinimumWidth(px(4400));
    fields->addWidget(new QLabel(QStringLiteral(":تاريخ ارسال"), frame4));
    fields->addWidget(date);
    fields->addSpacing(12);
    fields->addWidget(new QLabel(QStringLiteral(":عنوان"), frame4));
    fields->addWidget(title, 1);
    fields->addSpacing(12);
    fields->addWidget(kind, 1);
    top->addWidget(frame4);

    // The message, its preview and the placeholder buttons.
    auto *frame3 = new QGroupBox(QStringLiteral(":متن پيام"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto *msg = new QGridLayout(frame3);
    // TxT 1 is the message and TxT 2 the read-only preview; both are created with the SMS_Max_Text
    // limit.
    QPlainTextEdit *text = New_TxT_Lines(1, frame3, SMS_Max_Text);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The Tab key types into the message instead of moving focus.
    text->setTabChangesFocus(false);
    QPlainTextEdit *preview = New_TxT_Lines(2, frame3, SMS_Max_Text);
    preview->setReadOnly(true);
    text->setMinimumHeight(px(1700));
    preview->setMinimumHeight(px(1700));
    msg->addWidget(text, 0, 0, 5, 1);
    msg->addWidget(preview, 0, 1, 5, 1);
    msg->setColumnStretch(0, 3);
    msg->setColumnStretch(1, 3);
    for (int i = 0; i < 8; ++i) {
        auto *b = Set_Array(new QPushButton(QString::fromUtf8(Magics[i].caption), frame3), QStringLiteral("cmd_Magic"), i);
        b->setAutoDefault(false);
        b->setProperty("Tag", Magics[i].inserts ? QString::fromUtf8(Magics[i].inserts) : QString());
        connect(b, &QPushButton::clicked, this, [this, i] { cmd_Magic_Click(i); });
        // Two buttons to a row: i / 2 gives the row and 2 + i % 2 the column, so button 5 lands at
        // row 2, column 3.
        msg->addWidget(b, i / 2, 2 + i % 2);
    }
    // Hidden until formLoad knows whether prices apply.
    Item(QStringLiteral("cmd_Magic"), 6)->hide();
    Item(QStringLiteral("cmd_Magic"), 7)->hide();
    msg->addWidget(New_Button(QStringLiteral("cmd_Template"), QStringLiteral("الگوها"), frame3), 4, 2);
    msg->addWidget(New_Button(QStringLiteral("cmdPer"), QStringLiteral("پيش نمايش"), frame3), 4, 3);
    top->addWidget(frame3);

    // The recipients.
    zGridGroup1 = new zGridGroup(this);
    zGridGroup1->setObjectName(QStringLiteral("zGridGroup1"));
    zGridGroup1->setMinimumHeight(px(3600));
    top->addWidget(zGridGroup1, 1);
    auto *check = new QCheckBox(QStringLiteral("انتخاب"), this);
    check->setObjectName(QStringLiteral("Check1"));
    // Starts checked, matching the "1" tick that SMA gives every loaded row.
    check->setChecked(true);
    // Connected to clicked, not toggled, so only a user's click re-ticks the grid.
    connect(check, &QCheckBox::clicked, this, &frm_SMS::Check1_Click);
    top->addWidget(check);

    // Buttons, the part counter and the selected count.
    auto *frame2 = new QGroupBox(this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto *bottom = new QHBoxLayout(frame2);
    Button_Row({"cmdSave", {"cmdSend", QStringLiteral("ارسال")}, "cmdExit"}, bottom);
    auto *progress = new QProgressBar(frame2);
    progress->setObjectName(QStringLiteral("prgSave"));
    progress->setTextVisible(true);
    // Visible only while S_Data writes the queue.
    progress->hide();
    bottom->addWidget(progress, 1);
    bottom->addStretch(1);
    auto *parts = new QGridLayout;
    counter(frame2, parts, 0, 0, 3, QStringLiteral(":طول متن"), QString());
    counter(frame2, parts, 0, 2, 4, QStringLiteral(":تعداد پيامك"), QString());
    counter(frame2, parts, 0, 4, 5, QStringLiteral(":مانده"), QString());
    counter(frame2, parts, 0, 6, 6, QStringLiteral(":تعداد انتخابي"), QString());
    bottom->addLayout(parts);
    top->addWidget(frame2);

    // Focus chain: Enter in the title moves to the kind, leaving the date moves to the title, and
    // leaving the kind moves to the message.
    Enter_To(title, kind);
    connect(date, &Z_Date::KeyLost, this, [title] { Ctl_Focus(title); });
    connect(kind, &Z_Select::KeyLost, this, [text] { Ctl_Focus(text); });
    // The length and part counters follow every edit; the call in the last line fills them for the
    // empty text.
    connect(text, &QPlainTextEdit::textChanged, this, &frm_SMS::partCounter);
    IS_Save_Data = false;
    Form_Load_Common();
    partCounter();
}

QWidget *frm_SMS::frame(const char *name) const
{
    // Looks a control up by object name; it returns a QWidget, so callers cast when they need a
    // QGroupBox or QCheckBox.
    return findChild<QWidget *>(QLatin1String(name));
}

void frm_SMS::showEvent(QShowEvent *e)
{
    // The opener sets the members between making the window and showing it.
    if (!loaded_) {
        loaded_ = true;
        formLoad();
    }
    Form_Base::showEvent(e);
}

void frm_SMS::formLoad()
{
    // For one person, counters, fields, grid and checkbox are hidden, the frame title shows the
    // mobile number, and the window is fixed at 815 by 277 pixels.
    if (Is_Fori) {
        frame("Frame1")->hide();
        frame("Frame4")->hide();
        zGridGroup1->hide();
        frame("Check1")->hide();
        static_cast<QGroupBox *>(frame("Frame3"))->setTitle(cNumber);
        setFixedSize(px(12225), px(2415 + 735 + 1000));
    } else {
        L_Data();
        MSH = zGridGroup1->Grid();
        MSH->setObjectName(QStringLiteral("MSH"));
        // Only edits in column 1, the tick column, change the selection, so only they recount
        // label 6.
        connect(MSH, &zGrid::AfterEdit, this, [this](int, int col) {
            if (col == 1)
                Selected_Codes();
        });
        setFixedSize(px(12225), px(9900));
        SMA();
        // A group only queues; sending at once is for one person.
        Button(QStringLiteral("cmdSend"))->hide();
    }
    Ctl_Set_Text(Item(QStringLiteral("Z_Date"), 0), Date_Today);
    // Price and date placeholders follow cIS_Price as set by the opener.
    Item(QStringLiteral("cmd_Magic"), 6)->setVisible(cIS_Price);
    Item(QStringLiteral("cmd_Magic"), 7)->setVisible(cIS_Price);
}

// The rows of the queue still waiting to be sent.
static QVariant Waiting_Count()
{
    // Counts the queue rows whose BGN is 1.
    return MDL_Find_Data(Con_H, QStringLiteral("Select count(*) From SMS_Send Where BGN =1"));
}

void frm_SMS::L_Data()
{
    const QString from = QStringLiteral("Select count(*) From ") + SMS_View_Name();
    const QVariant all = MDL_Find_Data(Con_H, from);
    const QVariant valid = MDL_Find_Data(Con_H, from + QStringLiteral(" Where ") + SMS_Valid_Mobile_Sql);
    const QVariant waiting = Waiting_Count();
    // A failed query or a null result shows an empty label instead of a number.
    auto text = [](const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); };
    Ctl_Set_Text(label(0), text(all));
    Ctl_Set_Text(label(1), text(valid));
    Ctl_Set_Text(label(2), text(waiting));
    // Rows without a valid mobile are no recipients: shown as skipped.
    Ctl_Set_Text(label(7), all.isValid() && valid.isValid() && !all.isNull() && !valid.isNull()
                               ? QString::number(all.toLongLong() - valid.toLongLong())
                               : QString());
    // Reads the label back, so an empty label (a failed count) also counts as zero and disables
    // both buttons.
    if (Ctl_Text(label(1)).toLongLong() == 0) {
        Button(QStringLiteral("cmdSend"))->setEnabled(false);
        Button(QStringLiteral("cmdSave"))->setEnabled(false);
    }
}

void frm_SMS::SMA()
{
    // Column order: hidden code, tick, mobile, tel, name, title, optional price, code, and the row
    // number last. Selected_List relies on column 0 holding Code_S and column 1 holding the tick.
    const QString sql = QStringLiteral("Select Code_S,true as \"انتخاب\", Mobile as \"همراه\",Tel as \"تلفن\","
                                       "Name_S as \"نام\",Onvan as \"عنوان\" ")
                        + (cIS_Price ? QStringLiteral(",Price as \"مبلغ\" ") : QString())
                        + QStringLiteral(",Code_S as \"كد\",0 as \"رديف\" From ") + SMS_View_Name()
                        + QStringLiteral(" Where ") + SMS_Valid_Mobile_Sql;
    GridTableModel *t = MSH->Table();
    Recordset rs;
    // Redraw stays off while loading; the failure path turns it back on and sets the selected
    // count to zero.
    MSH->SetRedraw(false);
    MSH->ClearGrouping();
    if (!MDL_Open_Recordset(rs, Con_H, sql)) {
        MSH->LoadRows({});
        MSH->SetRedraw(true);
        Selected_Codes();
        return;
    }
    const int n = rs.FieldCount();
    MSH->SetCols(n);
    for (int c = 0; c < n; ++c)
        t->SetText(0, c, rs.FieldName(c));
    GridRows rows;
    rows.Reserve(rs.RecordCount());
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        for (int c = 0; c < n; ++c)
            rows.AddCell(c == n - 1 ? QString::number(rows.Count() + 1)
                         : c == 1   ? QStringLiteral("1")
                                    : SMS_Value_Text(rs.Fields(c)));
        rows.EndRow();
    }
    t->LoadRows(std::move(rows));

    // The fill's looks: tint, the last three columns in the digits font,
    // the row number grey.
    QPalette pal = MSH->palette();
    pal.setColor(QPalette::Base, Grid_Tint);
    MSH->setPalette(pal);
    const QFont traffic(QStringLiteral("H_Traffic"), MSH->font().pointSize());
    for (int c = 0; c < n; ++c) {
        t->SetColAlignment(c, Qt::AlignVCenter | Qt::AlignRight);
        // The last three columns use the H_Traffic font: with prices these are price, code and row
        // number, and without them title, code and row number.
        t->SetColFont(c, c >= n - 3 ? traffic : MSH->font());
    }
    t->SetColBackColor(n - 1, Grid_Grey);
    const double width = zGridGroup1->width() - 2;
    // Widths are fractions of the group's width. Entry 0 is unused because column 0 is hidden, and
    // the name column gets 0.28 when there is no price column.
    const double widths[] = {0, 0.1, 0.12, 0.12, cIS_Price ? 0.2 : 0.28, 0.15, 0.1, 0.1};
    for (int c = 1; c < 8 && c < n; ++c)
        MSH->SetColWidth(c, int(widths[c] * width));
    MSH->SetColFont(2, traffic);
    MSH->SetColFont(3, traffic);
    QFont bold = MSH->font();
    bold.setBold(true);
    MSH->SetColFont(4, bold);
    MSH->SetColVisible(0, false);
    MSH->SetColCheck(1, true);
    MSH->SetRedraw(true);
    Selected_Codes();
}

QVariantList frm_SMS::Selected_List()
{
    QVariantList out;
    if (!MSH)
        return out;
    const GridTableModel *t = MSH->Table();
    const int rows = t->Rows();
    // Skips header row 0 and collects column 0's code from each row ticked in column 1.
    for (int r = 1; r < rows; ++r)
        if (GridTableModel::Tick_Text(t->TextView(r, 1)))
            out << t->Text(r, 0);
    return out;
}

QString frm_SMS::Selected_Codes()
{
    // For one person, the selection is always the single code.
    if (Is_Fori)
        return Sql_Num(cCode_s);
    const QVariantList codes = Selected_List();
    // Updates the selected count (label 6) as a side effect of every call.
    Ctl_Set_Text(label(6), QString::number(codes.size()));
    if (codes.isEmpty())
        return QStringLiteral("0");
    QString out;
    out.reserve(codes.size() * 8);
    for (const QVariant &c : codes) {
        if (!out.isEmpty())
            out += QLatin1Char(',');
        out += c.toString();
    }
    return out;
}

void frm_SMS::Check1_Click()
{
    if (!MSH)
        return;
    // The checkbox state is applied to every data row, with row 0 left alone.
    const QString tick = static_cast<QCheckBox *>(frame("Check1"))->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    GridTableModel *t = MSH->Table();
    for (int r = 1; r < t->Rows(); ++r)
        t->SetText(r, 1, tick);
}

void frm_SMS::partCounter()
{
    // Length, parts and room left in the current part, as SMS_Count_Parts reports them for the
    // message text.
    const SMS_Parts p = SMS_Count_Parts(TxT_Text(1));
    Ctl_Set_Text(label(3), QString::number(p.length));
    Ctl_Set_Text(label(4), QString::number(p.parts));
    Ctl_Set_Text(label(5), QString::number(p.free));
}

void frm_SMS::cmd_Magic_Click(int index)
{
    if (index < 0 || index > 7)
        return;
    // Button 5 inserts the current Company_Name; every other button inserts its Tag.
    const QString add = index == 5 ? Company_Name : Item(QStringLiteral("cmd_Magic"), index)->property("Tag").toString();
    // Appended at the end, never at the caret; the box's limit holds.
    Set_TxT_Text(1, TxT_Text(1) + add);
    Item(QStringLiteral("TxT"), 1)->setFocus();
}

void frm_SMS::cmd_Template_Click()
{
    Mdl_SMS_Select_Template(Item(QStringLiteral("TxT"), 1));
}

// --- sending ----------------------------------------------------------------------------

bool frm_SMS::S_Data(bool xSocket, bool IS_Test)
{
    // For one person, the view is built for this kind and code; when SMS_Kind_View_Sql returns
    // empty text, the view is dropped instead.
    if (Is_Fori) {
        const QString view = SMS_Kind_View_Sql(Noe_Software, cCode_s);
        if (view.isEmpty())
            SMS_Drop_View();
        else if (!SMS_Build_View(view))
            return false;
    }
    // The selection goes to the server as one bound list of codes.
    QVariantList codes;
    if (Is_Fori)
        codes << Sql_Num(cCode_s);
    else
        codes = Selected_List();
    QString sql = QStringLiteral("Select * From ") + SMS_View_Name() + QStringLiteral(" Where ") + SMS_Valid_Mobile_Sql
                  + QStringLiteral(" And Code_S IN (SELECT unnest(CAST(? AS numeric[])))");
    // Sending and preview use only the first row.
    if (xSocket || IS_Test)
        sql += QStringLiteral(" LIMIT 1");
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con_H, sql, 0, {SMS_Array_Literal(codes)}))
        return false;
    // A failed query or an empty selection returns false without a message of its own.
    if (rs.EOF_())
        return false;

    bool payment = false, price = false;
    static const QStringList keyNames = {QStringLiteral("Code_K"), QStringLiteral("Code_MH"), QStringLiteral("Code_KM"),
                                         QStringLiteral("Code_M"), QStringLiteral("Code_TJ")};
    QList<QPair<int, QString>> keyColumns; // the sister editions' keys the rows carry, in column order
    for (int c = 0; c < rs.FieldCount(); ++c) {
        const QString name = rs.FieldName(c);
        // The column names are matched without regard to case. keyColumns keeps column order, so
        // for each row the first key column holding neither empty text nor "0" wins.
        payment = payment || name.compare(QLatin1String("Payment_ID_Meli"), Qt::CaseInsensitive) == 0;
        price = price || name.compare(QLatin1String("Price"), Qt::CaseInsensitive) == 0;
        for (const QString &k : keyNames)
            if (name.compare(k, Qt::CaseInsensitive) == 0)
                keyColumns << qMakePair(c, k);
    }
    // cIS_Price is replaced by whether the view actually has a Price column.
    cIS_Price = price;

    const QString message = TxT_Text(1);
    // fill reads whatever row rs currently points at, so it must be called once per row, after
    // positioning.
    auto fill = [&]() {
        const auto f = [&rs](const char *name) { return SMS_Value_Text(rs.Fields(QLatin1String(name))); };
        QList<QPair<QString, QString>> values = {
            {QStringLiteral("@CODE"), f("Code_S")}, {QStringLiteral("@NAME"), f("Name_S")},
            {QStringLiteral("@TEL"), f("Tel")},     {QStringLiteral("@ADD"), f("P_ADD")},
            {QStringLiteral("@ONVAN"), f("Onvan")},
        };
        if (payment)
            values << qMakePair(QStringLiteral("@PAY_MELI"), f("Payment_ID_Meli"));
        // @PRICE and @DATE are both filled only when the view has a Price column.
        if (price)
            values << qMakePair(QStringLiteral("@PRICE"), f("Price")) << qMakePair(QStringLiteral("@DATE"), f("Date_S"));
        return SMS_Fill(message, values);
    };

    // Sent only when the server's reply says so. A request it does not
    // answer counts as not sent (said by the wait) rather than passing
    // without a trace: the text stays in the window for the save. One
    // person's window says the request went out as soon as it has, before
    // the wait, so that the server's reply is shown after it.
    if (xSocket)
        return SMS_Send_Now(this, cNumber, fill(), cCode_s, Noe_Software, &requests_, Is_Fori ? Msg_Sent : QString())
               == SMS_Sent;
    if (IS_Test) {
        // The preview goes into TxT 2, and the false result tells callers that nothing was stored.
        Set_TxT_Text(2, fill());
        return false;
    }

    // The rows of the queue, checked before anything is written.
    QList<SMS_Queue_Row> rows;
    rows.reserve(rs.RecordCount());
    int tooLong = 0, noBox = 0, again = 0;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        SMS_Queue_Row row;
        row.text = fill();
        row.mobile = rs.Fields(QStringLiteral("Mobile")).toString();
        // A too-long row is still collected; the count is checked after the loop and stops the
        // whole save.
        if (row.text.size() > SMS_Max_Text)
            ++tooLong;
        for (const auto &[col, name] : keyColumns) {
            const QVariant v = MDL_Null_Empty(rs.Fields(col));
            if (v.isValid() && !v.toString().isEmpty() && v.toString() != QLatin1String("0")) {
                row.keyName = name;
                row.keyValue = v;
                break;
            }
        }
        if (Noe_Software == SMS_Kind_Box) {
            const QVariant box = rs.Fields(QStringLiteral("Code_SS"));
            if (box.isNull() || box.toDouble() == 0) {
                // In box mode, a row without a Code_SS value, or with a zero one, is counted and
                // left out of the write.
                ++noBox; // the queue needs the box; such a row is left out
                continue;
            }
            row.codeS = box;
        }
        // Counts rows whose code was already queued from this window, so the user can be asked
        // before a repeat.
        if (queued_.contains(SMS_Value_Text(rs.Fields(QStringLiteral("Code_S")))))
            ++again;
        rows << row;
    }
    // Any single over-long text stops the save before anything is written.
    if (tooLong > 0) {
        Mdl_MsgBox(QStringLiteral("متن پيامك ") + QString::number(tooLong) + QStringLiteral(" مخاطب پس از جايگذاري بيش از ")
                       + QString::number(SMS_Max_Text) + QStringLiteral(" حرف است؛ هيچ پيامي ذخيره نشد"),
                   1, windowTitle());
        return false;
    }
    // Any answer other than a result of 6 cancels the save.
    if (again > 0
        && Mdl_MsgBox(QStringLiteral("براي ") + QString::number(again)
                          + QStringLiteral(" نفر از اين مخاطبان قبلاً در همين پنجره پيام ذخيره شده است؛ آيا دوباره ذخيره شود؟"),
                      5, windowTitle())
               != 6)
        return false;

    SMS_Queue_Head head;
    head.date = Ctl_Text(Item(QStringLiteral("Z_Date"), 0));
    head.title = TxT_Text(0);
    const int kindId = Ctl_Get(Item(QStringLiteral("Z_Select"), 0), "z_ID").toInt();
    // A kind of 0 (nothing chosen) is stored as kind 1.
    head.kindId = kindId == 0 ? 1 : kindId;
    head.withCodeS = Noe_Software == SMS_Kind_Box;

    auto *bar = findChild<QProgressBar *>(QStringLiteral("prgSave"));
    bar->setRange(0, int(rows.size()));
    bar->setValue(0);
    bar->show();
    // The callback moves the bar and shows "done / total". processEvents leaves out user input, so
    // the bar repaints without new clicks arriving.
    const bool stored = SMS_Queue_Write(head, rows, [bar](int done, int total) {
        bar->setValue(done);
        bar->setFormat(QStringLiteral("%1 / %2").arg(done).arg(total));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    bar->hide();
    if (!stored)
        return false;
    // Every row the query returned is marked as queued, including those left out for a missing
    // box.
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
        queued_.insert(SMS_Value_Text(rs.Fields(QStringLiteral("Code_S"))));
    if (noBox > 0)
        Mdl_MsgBox(QString::number(noBox) + QStringLiteral(" مخاطب كد صندوق نداشت و پيامي براي او ذخيره نشد"), 1,
                   windowTitle());
    return true;
}

void frm_SMS::cmdPer_Click()
{
    S_Data(false, true);
}

void frm_SMS::cmdSave_Click()
{
    // saving_ stops a second save from starting while one is running.
    if (saving_)
        return;
    // A group must have a title and a kind; every save needs the message text and valid dates.
    if (!Is_Fori
        && (!Mdl_Check_Input(Item(QStringLiteral("TxT"), 0), 0) || !Mdl_Check_Input(Item(QStringLiteral("Z_Select"), 0), 0)))
        return;
    if (!Mdl_Check_Input(Item(QStringLiteral("TxT"), 1), 0) || !Mdl_Check_Dates(this))
        return;
    // (a "sent" may have come after the send gave up waiting)
    if (Is_Fori && !SMS_May_Queue_Again(requests_, windowTitle()))
        return;
    saving_ = true;
    Button(QStringLiteral("cmdSave"))->setEnabled(false);
    const bool stored = S_Data(false, false);
    Button(QStringLiteral("cmdSave"))->setEnabled(true);
    saving_ = false;
    if (!stored)
        return;
    // The waiting queue's counter takes in the rows just queued.
    Ctl_Set_Text(label(2), Waiting_Count().toString());
    Mdl_MsgBox(Msg_Saved, 0, windowTitle());
    // After a save, the immediate send is disabled.
    Button(QStringLiteral("cmdSend"))->setEnabled(false);
}

void frm_SMS::cmdSend_Click()
{
    if (!Mdl_Check_Input(Item(QStringLiteral("TxT"), 1), 0))
        return;
    // Sent again after the server said it went (its "sent" may have come
    // after an earlier send gave up waiting), it would reach the person
    // twice: asked first, as the save asks.
    if (Is_Fori && !SMS_May_Send_Again(requests_, windowTitle()))
        return;
    // Msg_Sent is said by the send itself, once the request has gone out.
    if (S_Data(true, false) && Is_Fori)
        Button(QStringLiteral("cmdSend"))->setEnabled(false);
}

// --- the openers --------------------------------------------------------------------------

void SMS_Show_Group(frm_SMS *form, QWidget *owner, qint32 kind, bool price)
{
    // A null form gets a new window; a given form keeps anything already set on it, such as a
    // title.
    if (!form)
        form = new frm_SMS(owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->Is_Fori = false;
    form->Noe_Software = kind;
    form->cIS_Price = price;
    Mdl_Show_Form(form, owner, true, true);
}

// Always returns 0; the window deletes itself when closed.
long SMS_Show_Fori(QWidget *owner, const QString &mobile, double code, qint32 kind, bool price)
{
    auto *form = new frm_SMS(owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->Is_Fori = true;
    form->cNumber = mobile;
    form->cCode_s = code;
    form->Noe_Software = kind;
    form->cIS_Price = price;
    Mdl_Show_Form(form, owner, true, true);
    return 0;
}

long Mdl_Birthday_SMS(QWidget *owner)
{
    // The last five characters of Date_Today, matched against the last five of Date_TV.
    const QString monthDay = Date_Today.right(5);
    const QVariant count = MDL_Find_Data(
        Con_H, QStringLiteral("Select Count(*) From S_Dorvik Where right(Date_TV,5) = ?"), {monthDay});
    // No matches, or a failed count, ends quietly with 0.
    if (!count.isValid() || count.isNull() || count.toLongLong() <= 0)
        return 0;
    const QString prompt = QStringLiteral("امروز سالگرد تولد ") + NumberWords(count.toString())
                           + QStringLiteral(" نفر از مخاطبان شماست آيا مايل به ارسال پيام تبريك براي آنها هستيد؟");
    // Any answer other than a result of 6 ends without opening the window.
    if (Mdl_MsgBox(prompt, 3, QStringLiteral("ارسال تبريك تولد")) != 6)
        return 0;
    // The recipient view is built before the window opens, so L_Data and SMA read it.
    if (!SMS_Build_View(SMS_Birthday_View_Sql(monthDay)))
        return 0;
    auto *form = new frm_SMS(owner);
    // The title is preset before SMS_Show_Group, which shows this same form instead of making a
    // new one.
    form->Set_TxT_Text(0, QStringLiteral("تبريك سالگرد تولد"));
    SMS_Show_Group(form, owner, SMS_Kind_Box, false);
    return 0;
}
