/*
 * Builds and runs the user editor for one PUser row: code, name, password, level, the running
 * edition's command rights and six operation flags. The constructor lays out the fields, operation
 * boxes and buttons, then either starts a new user or loads the one handed over in Sel_ID_U.
 * Load_MNU_OB creates one rights box per captioned catalogue command and tags it with the command
 * number. Load_S_BIN and Save_S_BIN convert between those boxes and the three-digit rights text,
 * and Save_S_Od turns the operation boxes into a digit string. cmdSave_Click validates the input
 * and hands over to S_Data, which hashes the password and writes the row inside Save_Record under
 * the users' code lock. id_ carries the current row between L_Data, S_Data and Version_Reload.
 */
#include "shell/frmtuser.h"
#include "core/catalogue.h"
#include "core/codelock.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "shell/frmsubsystem.h"
#include "ui/numformat.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Takes one bound parameter, ID_U. Loading opens it in mode 0 and saving in mode 1, and the
// version calls pass the same text and binds to identify the row.
const QString User_Sql = QStringLiteral("Select * from PUser Where ID_U = ?");
const QString Msg_Password_Differs = QStringLiteral("تكرار كلمه عبور با كلمه عبور يكسان نيست، دوباره سعي كنيد");
const QString Msg_Code_Refused = QStringLiteral("كد كاربري شما قابل پذيرش نمي باشد");
const QString Msg_Code_Taken = QStringLiteral("اين كد كاربري قبلاً براي كاربر ديگري ثبت شده است، كد ديگري وارد كنيد");

// The user code nobody may have.
constexpr long Refused_Code = 90;
// Rights boxes in one column before the next column starts: as many as
// keep the editor within a 1366 x 768 screen at the usual font size.
constexpr int Boxes_Per_Column = 14;
// The most rights boxes the form builds.
constexpr int Rights_Boxes_Max = 71;
// The dynamic property in which each rights box carries its catalogue command number; Load_S_BIN
// matches against it and Save_S_BIN writes it out.
constexpr const char *TAG_PROPERTY = "Tag";

// Any character key (Enter too) in the level list moves on to the name.
class Level_Keys : public QObject
{
public:
    Level_Keys(QObject *parent, QWidget *to) : QObject(parent), to_(to) {}
    // A Ctrl chord, or a key with no printable text other than Enter, passes on to the list. Any
    // other key press moves the focus and is swallowed, so the typed character never changes the
    // chosen level.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->modifiers() & Qt::ControlModifier)
            return false;
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // An arrow key, for example, has empty or non-printable text, so it still moves through
        // the list.
        if (!enter && (k->text().isEmpty() || !k->text().at(0).isPrint()))
            return false;
        Ctl_Focus(to_);
        return true;
    }

private:
    // A QPointer turns null if the target widget is destroyed before the filter.
    QPointer<QWidget> to_;
};

// Makes sure a null QString never reaches the record; only an empty one does.
QString notNull(const QString &s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

// The table row is the edition minus one: edition 2 reads row 1 and gives "EN_M" and "MLW". For an
// edition outside 1-4, both outputs are left untouched.
bool Edition_Rights_Columns(int edition, QString *rights, QString *flags)
{
    static const char *const columns[][2] = {{"EN_S", "SLW"}, {"EN_M", "MLW"}, {"EN_K", "KLW"}, {"EN_R", "RLW"}};
    if (edition < 1 || edition > 4)
        return false;
    *rights = QLatin1String(columns[edition - 1][0]);
    *flags = QLatin1String(columns[edition - 1][1]);
    return true;
}

frmTUser::frmTUser(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frmTUser"));
    setWindowTitle(QStringLiteral("تعريف كاربران"));
    // Takes away the minimise, maximise and context-help buttons from the frame.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));

    auto *top = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    // The code box accepts digits only, at most five of them; the name box accepts up to 50
    // characters.
    QLineEdit *code = New_TxT(0, this, 5, Key_Filter::Digits, true);
    QLineEdit *name = New_TxT(1, this, 50, Key_Filter::None, true);
    QLineEdit *password = New_TxT(2, this, User_Password_Max, Key_Filter::None, true);
    QLineEdit *again = New_TxT(3, this, User_Password_Max, Key_Filter::None, true);
    password->setEchoMode(QLineEdit::Password);
    again->setEchoMode(QLineEdit::Password);
    auto *level = Set_Array(new QComboBox(this), QStringLiteral("Combox"), 0);
    level->addItems({QStringLiteral("كاربر ساده"), QStringLiteral("كاربر ارشد"), QStringLiteral("مديريت")});
    fields->addWidget(new QLabel(QStringLiteral(":كد كاربر"), this), 0, 0);
    fields->addWidget(code, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral(":نام كاربر"), this), 0, 2);
    fields->addWidget(name, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral(":كلمه عبور"), this), 1, 0);
    fields->addWidget(password, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral(":تكرار"), this), 1, 2);
    fields->addWidget(again, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral(":سطح كاربري"), this), 2, 0);
    fields->addWidget(level, 2, 1);
    top->addLayout(fields);

    auto *menus = Set_Array(new QGroupBox(this), QStringLiteral("FrameMNU"), 0);
    auto *rights = new QGridLayout(menus);
    rights->setVerticalSpacing(2);
    top->addWidget(menus);
    auto *operations = Set_Array(new QGroupBox(this), QStringLiteral("FrameMNU"), 1);
    auto *opRows = new QGridLayout(operations);
    // The caption order is the order of the flag digits that Save_S_Od writes and L_Data reads.
    static const char *const opCaptions[Operation_Rights] = {
        "اجازه حذف اطلاعات", "اجازه بايگاني اطلاعات", "اجازه اصلاح اطلاعات",
        "اجازه اضافه كردن اطلاعات", "اجازه مديريت ميانبرها", "اجازه گزارشگيري"};
    for (int i = 0; i < Operation_Rights; ++i) {
        auto *box = Set_Array(new QCheckBox(QString::fromUtf8(opCaptions[i]), operations), QStringLiteral("ChBox"), i);
        box->setEnabled(false);
        // Three boxes per row: box 4 goes to row 1, column 1.
        opRows->addWidget(box, i / 3, i % 3);
    }
    top->addWidget(operations);

    Button_Row({"cmdNew", "cmdSave", "cmdCancel", "cmdExit"}, top);
    QPushButton *save = Button(QStringLiteral("cmdSave"));

    // The view state: inputs, Save and Cancel disabled; Esc closes.
    for (QWidget *w : std::initializer_list<QWidget *>{code, name, password, again, level, menus, operations, save,
                                                       Button(QStringLiteral("cmdCancel"))})
        w->setEnabled(false);

    Enter_When_Filled(code, name);
    Enter_When_Filled(name, password);
    Enter_When_Filled(password, again);
    // The filter is parented to the list, so it is destroyed together with the list.
    level->installEventFilter(new Level_Keys(level, name));
    // Enter walks through the operation boxes in order; the last one hands the focus to Save.
    for (int i = 0; i < Operation_Rights; ++i)
        Enter_To(Item(QStringLiteral("ChBox"), i),
                 i + 1 < Operation_Rights ? Item(QStringLiteral("ChBox"), i + 1) : static_cast<QWidget *>(save));

    // When the user check fails, the form stays built but gets no rights boxes and loads no data.
    if (!Mdl_User_Form_Check(this))
        return;
    Load_MNU_OB();
    Form_Load_Common();
    level->setCurrentIndex(0);
    // Sel_ID_U is a one-shot hand-over: it is read and then reset to 0, so the next opening starts
    // with a new user unless it is set again.
    if (Sel_ID_U <= 0) {
        cmdNew_Click();
    } else {
        id_ = Sel_ID_U;
        Sel_ID_U = 0;
        L_Data(id_);
        Mdl_Change_Mode(this);
    }
}

QList<QCheckBox *> frmTUser::Rights_Boxes() const
{
    QList<QCheckBox *> out;
    // Only members of the "CheBox" array that really are check boxes are collected; the operation
    // boxes live in the separate "ChBox" array.
    for (QWidget *w : Array_Items(this, QStringLiteral("CheBox")))
        if (auto *b = qobject_cast<QCheckBox *>(w))
            out << b;
    return out;
}

void frmTUser::Load_MNU_OB()
{
    // The catalogue is filled lazily. A zero Number in slot 1 is taken to mean it has not been
    // loaded yet.
    if (MNU_Array[1].Number == 0)
        Load_MNU_Array();
    auto *frame = Item(QStringLiteral("FrameMNU"), 0);
    auto *grid = qobject_cast<QGridLayout *>(frame->layout());
    // The old boxes are deleted first, so a second call rebuilds the set instead of adding
    // duplicates.
    qDeleteAll(Rights_Boxes());
    int i = 0;
    for (const MNU_Item &m : MNU_Array) {
        if (m.Caption.isEmpty())
            continue;
        // Boxes stop at 71. With 14 per column, that fills columns 0 to 5.
        if (i >= Rights_Boxes_Max)
            break;
        auto *box = Set_Array(new QCheckBox(m.Caption, frame), QStringLiteral("CheBox"), i);
        box->setProperty(TAG_PROPERTY, m.Number);
        // New boxes take the frame's current enabled state, so a rebuild during editing leaves
        // them usable.
        box->setEnabled(Ctl_Enabled(frame));
        // Boxes are placed column by column: box 15 lands at row 1, column 1 (15 % 14 and 15 /
        // 14).
        grid->addWidget(box, i % Boxes_Per_Column, i / Boxes_Per_Column);
        ++i;
    }
    // Enter walks the boxes, then the operation rights.
    const QList<QCheckBox *> boxes = Rights_Boxes();
    // The last rights box hands Enter on to the first operation box.
    QWidget *after = Item(QStringLiteral("ChBox"), 0);
    for (int k = 0; k < boxes.size(); ++k)
        Enter_To(boxes[k], k + 1 < boxes.size() ? boxes[k + 1] : after);
    if (!boxes.isEmpty())
        Enter_When_Filled(Item(QStringLiteral("TxT"), 3), boxes.first());
}

// Reads the text in three-character groups. It stops at the number of boxes or at the last full
// group, so a trailing partial group is ignored. Each group ticks every box whose tag equals its
// value; boxes are only ever ticked, and L_Data clears the form before calling this. For example,
// "005012" ticks the boxes tagged 5 and 12.
void frmTUser::Load_S_BIN(const QString &rights)
{
    const QList<QCheckBox *> boxes = Rights_Boxes();
    for (int g = 0; g < boxes.size() && (g + 1) * 3 <= rights.size(); ++g) {
        const double value = Code_Value(rights.mid(g * 3, 3));
        for (QCheckBox *b : boxes)
            if (b->property(TAG_PROPERTY).toInt() == value)
                b->setChecked(true);
    }
}

// Boxes tagged 5 and 12 when checked give "005012", followed by blanks up to 250 characters. At
// most 71 boxes times 3 is 213 characters, which stays within the width.
QString frmTUser::Save_S_BIN() const
{
    QString s;
    for (const QCheckBox *b : Rights_Boxes())
        if (b->isChecked())
            s += QStringLiteral("%1").arg(b->property(TAG_PROPERTY).toInt(), 3, 10, QLatin1Char('0'));
    return s.leftJustified(Rights_Text_Width, QLatin1Char(' '), true);
}

// Writes "1" or "0" per operation box in caption order; a box that cannot be found counts as 0.
// Delete and report allowed give "100001" plus four blanks, 10 characters in all.
QString frmTUser::Save_S_Od() const
{
    QString s;
    for (int i = 0; i < Operation_Rights; ++i) {
        auto *b = qobject_cast<QCheckBox *>(Item(QStringLiteral("ChBox"), i));
        s += b && b->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    }
    return s.leftJustified(Flags_Text_Width, QLatin1Char(' '), true);
}

void frmTUser::cmdNew_Click()
{
    // When Mdl_User_Add refuses, the form is left exactly as it was.
    if (!Mdl_User_Add())
        return;
    Mdl_Change_Mode(this);
    Mdl_Clear_Form(this);
    Ctl_Set(Item(QStringLiteral("Combox"), 0), "ListIndex", 0);
    // id_ 0 makes S_Data insert a new row. Clearing the version means no earlier row's state is
    // compared on save.
    id_ = 0;
    Version().Clear();
    // Proposes a code from MDL_Max_Data over PUser.Code_U, passing Admin_Code as its last
    // argument.
    Set_TxT_Text(0, MDL_Max_Data(Con, QStringLiteral("Code_U"), QStringLiteral("PUser"), qlonglong(Admin_Code)).toString());
}

bool frmTUser::L_Data(long id)
{
    // The form and version are cleared first, so a failed query or a missing row leaves an empty
    // form and returns false.
    Mdl_Clear_Form(this);
    Version().Clear();
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con, User_Sql, 0, {qlonglong(id)}))
        return false;
    if (rs.EOF_())
        return false;
    // The row's state is recorded before the fields are filled, for the version calls made during
    // a later save.
    Version().Take(Con, User_Sql, {qlonglong(id)}, rs);
    Set_TxT_Text(0, MDL_Null_Empty(rs.Fields(QStringLiteral("Code_U"))).toString());
    Set_TxT_Text(1, MDL_Null_Empty(rs.Fields(QStringLiteral("Name_U"))).toString());
    // A stored password is never shown: both fields stay empty, and left
    // empty they keep it.
    const long level = long(MDL_Null_Empty(rs.Fields(QStringLiteral("User_Noe_BG"))).toLongLong());
    // The stored level is clamped to the list's range: 5 shows as 2, and a negative value shows as
    // 0.
    Ctl_Set(Item(QStringLiteral("Combox"), 0), "ListIndex", int(qBound(0L, level, 2L)));
    QString rightsColumn, flagsColumn;
    // With an unknown edition no rights are loaded, yet the load still counts as a success.
    if (!Edition_Rights_Columns(Noe_Pr, &rightsColumn, &flagsColumn))
        return true;
    Load_S_BIN(MDL_Null_Empty(rs.Fields(rightsColumn)).toString());
    const QString flags = MDL_Null_Empty(rs.Fields(flagsColumn)).toString();
    for (int n = 0; n < Operation_Rights; ++n)
        Ctl_Set(Item(QStringLiteral("ChBox"), n), "Value", Code_Value(flags.mid(n, 1)) != 0 ? 1 : 0);
    return true;
}

void frmTUser::cmdSave_Click()
{
    Ctl_Focus(Ctl(QStringLiteral("cmdSave")));
    QWidget *code = Item(QStringLiteral("TxT"), 0);
    if (!Mdl_Check_Input(code, 1))
        return;
    // The code is a whole number of digits (pasted text passes the key filter).
    const QString digits = Ascii_Digits(TxT_Text(0)).trimmed();
    if (!Is_Digits(digits)) {
        Mdl_MsgBox(Msg_Input_Digits, 0, windowTitle());
        Ctl_Focus(code);
        return;
    }
    if (!Mdl_Check_Input(Item(QStringLiteral("TxT"), 1), 0))
        return;
    if (TxT_Text(1).trimmed().isEmpty()) {
        Mdl_MsgBox(Msg_Input_Empty, 0, windowTitle());
        Ctl_Focus(Item(QStringLiteral("TxT"), 1));
        return;
    }
    // A new user needs a password; an existing one keeps the stored
    // password when both fields are left empty.
    if (id_ <= 0 && !Mdl_Check_Input(Item(QStringLiteral("TxT"), 2), 0))
        return;
    // The raw texts are compared. For an existing user both fields empty passes and keeps the
    // stored password, while one filled and one empty is refused.
    if (TxT_Text(2) != TxT_Text(3)) {
        Mdl_MsgBox(Msg_Password_Differs, 0);
        return;
    }
    // The value is compared after conversion, so "090" is refused just as "90" is.
    if (digits.toLong() == Refused_Code) {
        Mdl_MsgBox(Msg_Code_Refused, 0);
        return;
    }
    // The result is not used here; S_Data shows its own messages.
    S_Data(id_);
}

bool frmTUser::S_Data(long id)
{
    // Uses the same conversion as cmdSave_Click, so "0012" is stored as 12.
    const long code = Ascii_Digits(TxT_Text(0)).trimmed().toLong();
    const QString password = TxT_Text(2);
    // Hashed before the row is locked: the slow hash takes a while.
    const QString hash = password.isEmpty() ? QString() : Mdl_User_Crypt(password, 0);
    // A non-empty password whose hash came back empty stops the save before anything is written.
    if (!password.isEmpty() && hash.isEmpty())
        return false;

    // The code check and the write run under the users' code lock, so two
    // workstations never store one code twice. Leaving early rolls back; the
    // lock goes before a message waits for the user.
    const bool stored = Save_Record(Con, [&] {
        Code_Lock lock(Con, QStringLiteral("PUser"), QStringLiteral("Code_U"));
        if (!lock.Held())
            return false;
        if (lock.Taken(code, QStringLiteral("ID_U"), id)) {
            lock.Rollback();
            Mdl_MsgBox(Msg_Code_Taken, 0, windowTitle());
            Ctl_Focus(Item(QStringLiteral("TxT"), 0));
            return false;
        }
        // Version_Hold is given the lock's rollback to run when it does not go ahead.
        if (!Version_Hold([&lock] { lock.Rollback(); }))
            return false;
        Recordset rs;
        if (!MDL_Open_Recordset(rs, Con, User_Sql, 1, {qlonglong(id)}))
            return false;
        // For a new row, all four editions' rights are set empty and their flags to "00000", so
        // every edition's columns start defined. The running edition's columns are overwritten
        // below.
        if (rs.EOF_()) {
            rs.AddNew();
            for (const char *c : {"EN_M", "EN_K", "EN_R", "EN_S"})
                rs.setField(QLatin1String(c), QStringLiteral(""));
            for (const char *c : {"MLW", "KLW", "RLW", "SLW"})
                rs.setField(QLatin1String(c), QStringLiteral("00000"));
            // A new user is current: the users list shows him among them.
            rs.setField(QStringLiteral("BGN"), 1);
        }
        rs.setField(QStringLiteral("Code_U"), qlonglong(code));
        rs.setField(QStringLiteral("Name_U"), notNull(TxT_Text(1).trimmed()));
        auto *level = qobject_cast<QComboBox *>(Item(QStringLiteral("Combox"), 0));
        // A list with nothing chosen (index -1) is stored as level 0.
        rs.setField(QStringLiteral("User_Noe_BG"), level ? qMax(0, level->currentIndex()) : 0);
        // An empty password leaves ID_S, the stored hash, untouched.
        if (!hash.isEmpty())
            rs.setField(QStringLiteral("ID_S"), hash);
        QString rightsColumn, flagsColumn;
        if (Edition_Rights_Columns(Noe_Pr, &rightsColumn, &flagsColumn)) {
            rs.setField(rightsColumn, Save_S_BIN());
            rs.setField(flagsColumn, Save_S_Od());
        }
        // Log entry 4 is written with this row's id, which is 0 for a new user.
        if (!MDL_Update_Recordset(rs, 0) || !Save_Log(Con, 4, qlonglong(id)))
            return false;
        // Only for an existing user: Pass gets a fresh gen_random_uuid() value after the write,
        // and the row is then recorded as written.
        if (id > 0) {
            if (!MDL_Command_Recordset(Con, QStringLiteral("Update PUser Set Pass = gen_random_uuid() Where ID_U = ?"), true,
                                       {qlonglong(id)}))
                return false;
            Version_Written(Con, User_Sql, {qlonglong(id)});
        }
        return lock.Commit();   // a refused commit is reported
    });
    if (!stored)
        return false;
    // Only after a stored write does the form change mode and set IS_Save_Data.
    Mdl_Change_Mode(this);
    IS_Save_Data = true;
    // When the edited user is the one logged in, Mdl_User_Login is run again for them.
    if (id > 0 && id == ID_U_Active)
        Mdl_User_Login(id);
    return true;
}

void frmTUser::cmdCancel_Click()
{
    // Back to view mode with no current row; the fields are not reloaded.
    Mdl_Change_Mode(this);
    id_ = 0;
    Ctl_Focus(Ctl(QStringLiteral("cmdNew")));
}
