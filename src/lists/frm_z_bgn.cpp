/*
 * Builds the archive dialog at fixed twip positions, shows the record's description in the
 * disabled top box, and archives the record on save. Form_Load shows the reason, date and
 * description frame only when the list definition marks a box archive, then fills the description
 * through L_Data. cmdSave_Click runs the checks and a confirmation, then calls S_Data, which
 * either moves a box's code in saveBox or runs the definition's archive SQL. IS_Save_Data turns
 * true only when something is stored, and done clears ID_F on every close.
 */
#include "lists/frm_z_bgn.h"
#include "controls/z_date.h"
#include "controls/z_select.h"
#include "core/codelock.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "lists/list_def.h"
#include "ui/look.h"
#include "ui/numformat.h"
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <limits>

namespace {
// Twips to pixels at 15 twips per pixel, rounded; for example 7485 twips gives 499 px.
int px(double twips) { return int(std::lround(twips / 15.0)); }
void place(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}
// The digits of a box code compared, and the shift of a move.
int codeDigits(bool bigCodes) { return bigCodes ? 11 : 6; }
// The shift is ten to the power of the compared digits, so a move keeps the low digits:
// Moved_Code(123456, 0, false) is 123456 + 1000000 × 10 = 10123456, whose last six digits are
// still 123456.
long long codeShift(bool bigCodes) { return bigCodes ? 100000000000LL : 1000000LL; }
} // namespace

Frm_Z_BGN::Frm_Z_BGN(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("Frm_Z_BGN"));
    setWindowTitle(QStringLiteral("بايگاني"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("B Traffic"), 12);
    f.setBold(true);
    setFont(f);

    TxThesab = new QLineEdit(this);
    TxThesab->setObjectName(QStringLiteral("TxThesab"));
    TxThesab->setEnabled(false);
    place(TxThesab, 120, 120, 7245, 435);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    place(Frame1, 120, 660, 7245, 2235);
    Frame1->hide();
    // The SQL_Plus filter lists only reasons with ids above 1, which matches the save check that
    // treats an id of 1 or less as no choice.
    Z_Select0 = Set_Array(new Z_Select(Frame1), QStringLiteral("Z_Select"), 0);
    Z_Select0->set_z_Caption(QStringLiteral("علت بايگاني"));
    Z_Select0->set_z_Filde_Name(QStringLiteral("K_BGN"));
    Z_Select0->set_z_ID_Name(QStringLiteral("ID_K_BGN"));
    Z_Select0->set_z_Name_Name(QStringLiteral("Name_K_BGN"));
    Z_Select0->set_z_SQL_Plus(QStringLiteral("AND ID_K_BGN > 1"));
    place(Z_Select0, 120, 120, 7005, 495);
    auto *dateCaption = new QLabel(QStringLiteral(":تاريخ"), Frame1);
    place(dateCaption, 5880, 780, 1245, 435);
    Z_Date0 = Set_Array(new Z_Date(Frame1), QStringLiteral("Z_Date"), 0);
    place(Z_Date0, 3840, 780, 1995, 435);
    auto *textCaption = new QLabel(QStringLiteral(":توضيحات"), Frame1);
    place(textCaption, 5880, 1440, 1245, 435);
    TxT0 = New_TxT(0, Frame1, 50);
    place(TxT0, 120, 1440, 5715, 435);

    QPushButton *save = New_Button(QStringLiteral("cmdSave"), QStringLiteral("ذخيره"), this);
    place(save, 6120, 3120, 1245, 495);
    QPushButton *exit = New_Button(QStringLiteral("cmdExit"), QStringLiteral("خروج"), this);
    place(exit, 120, 3120, 1245, 495);
    Set_Cancel_Button(this, exit);

    setTabOrder(Z_Select0, Z_Date0);
    setTabOrder(Z_Date0, TxT0);
    setTabOrder(TxT0, save);
    setTabOrder(save, exit);
    // KeyLost on each picker hands the focus to the next field, following the same chain as the
    // tab order above.
    connect(Z_Select0, &Z_Select::KeyLost, this, [this] { Z_Date0->setFocus(); });
    connect(Z_Date0, &Z_Date::KeyLost, this, [this] { TxT0->setFocus(); });
    Enter_To(TxT0, save);
    setFixedSize(px(7485), px(3750));
}

Frm_Z_BGN::~Frm_Z_BGN()
{
    if (Form_Active == this)
        Form_Active = nullptr;
}

const List_Record_Def *Frm_Z_BGN::record() const
{
    const List_Def *d = Find_List_Def(NoeForm);
    return d ? &d->record : nullptr;
}

void Frm_Z_BGN::Form_Load()
{
    // Reset on each load so the caller sees false unless this opening stores something.
    IS_Save_Data = false;
    Form_Load_Common();
    const List_Record_Def *r = record();
    // A list kind without a definition, or one without archiveBox, keeps the frame hidden, so only
    // the description and the buttons show.
    Frame1->setVisible(r && r->archiveBox);
    // ID_F is a double and is rounded to the nearest key; zero or a negative value leaves TxThesab
    // empty.
    if (ID_F > 0)
        L_Data((long long)std::llround(ID_F));
    Z_Date0->setText(Date_Today);
}

bool Frm_Z_BGN::L_Data(long long key)
{
    const List_Def *d = Find_List_Def(NoeForm);
    if (!d || !d->conn || d->record.archiveText.isEmpty())
        return false;
    // archiveText runs with the key as its only bind; an empty or null answer leaves the box
    // unchanged and returns false.
    const QVariant text = MDL_Find_Data(*d->conn(), d->record.archiveText, {key});
    if (Is_Empty(text) || text.isNull())
        return false;
    TxThesab->setText(text.toString());
    return true;
}

void Frm_Z_BGN::cmdSave_Click()
{
    // The order is the input and date checks, then the reason for box kinds, then the
    // confirmation; any failure returns with nothing stored.
    if (!Mdl_Check_Input(TxThesab, 0) || !Mdl_Check_Dates(this))
        return;
    const List_Record_Def *r = record();
    if (r && r->archiveBox && Z_Select0->z_ID() <= 1) {
        Mdl_MsgBox(QStringLiteral("لطفاً علت بايگاني را انتخاب كنيد"), 1, windowTitle());
        Z_Select0->setFocus();
        return;
    }
    // Any answer other than 6 leaves the dialog open with nothing stored.
    if (Mdl_MsgBox(QStringLiteral("آيا مايل به بايگاني ") + TxThesab->text() + QStringLiteral(" هستيد؟") +
                       QStringLiteral("\r\n") + QStringLiteral("با اين كار اطلاعات بايگاني مي شود"),
                   5, windowTitle())
        != 6)
        return;
    // The dialog unloads only when S_Data reports that the record was stored.
    if (S_Data((long long)std::llround(ID_F)))
        Mdl_Unload_Form(this);
}

bool Frm_Z_BGN::S_Data(long long key)
{
    const List_Def *d = Find_List_Def(NoeForm);
    if (!d || !d->conn)
        return false;
    // Box kinds go to saveBox and never use archiveSql; other kinds need a non-empty archiveSql,
    // run with the key as its bind.
    if (d->record.archiveBox)
        return saveBox(key);
    if (d->record.archiveSql.isEmpty() || !MDL_Command_Recordset(*d->conn(), d->record.archiveSql, true, {key}))
        return false;
    IS_Save_Data = true;
    return true;
}

// Worked example with small codes: code 42 with taken 3 gives 42 + 1000000 × 13 = 13000042.
long long Frm_Z_BGN::Moved_Code(long long code, long long taken, bool bigCodes)
{
    return code + codeShift(bigCodes) * (10 + taken);
}

// The box's code moves under the boxes' code lock: the count of codes ending
// in its value gives the first candidate, and a candidate that is taken
// (a code wider than the compared digits can meet another box's move) gives
// way to the next one, so no archived box is ever overwritten. The move, the
// state and the log row are one transaction, run once more when the server
// undoes it to break a deadlock.
bool Frm_Z_BGN::saveBox(long long key)
{
    const bool saved = Db_Save(Con_H, windowTitle(), [&] {
        // The lock lives for the whole lambda; if it is not held, the lambda returns false and
        // nothing is written.
        Code_Lock lock(Con_H, QStringLiteral("S_Dorvik"), QStringLiteral("Code_S"));
        if (!lock.Held())
            return false;
        // The row must still have BGN = 1, because another station may have archived or removed it
        // since the dialog opened.
        const QVariant current =
            MDL_Find_Data(Con_H, QStringLiteral("SELECT Code_S FROM S_Dorvik WHERE Code_S = ? AND BGN = 1"), {key});
        if (Is_Empty(current) || current.isNull()) {
            lock.Rollback();
            Mdl_MsgBox(QStringLiteral("اين صندوق در ايستگاه ديگري حذف يا بايگاني شده است"), 1, windowTitle());
            return false;
        }
        const bool big = IS_Code_S_BigInt;
        // The count includes the box itself, since its own code ends in its value. A lone box 500
        // gives taken 1 and a first candidate of 500 + 1000000 × 11 = 11000500.
        const long long taken =
            MDL_Find_Data(Con_H,
                          QStringLiteral("SELECT count(Code_S) FROM S_Dorvik WHERE right(Code_S::text, ?)::bigint = ?"),
                          {codeDigits(big), key})
                .toLongLong();
        // Small codes must stay within the int range, while big codes may use the full range of
        // long long.
        const long long limit = big ? std::numeric_limits<long long>::max() : std::numeric_limits<int>::max();
        long long moved = Moved_Code(key, taken, big);
        // Each taken candidate steps up by one shift, so the low digits are kept; the loop stops
        // at the first free code or when the value passes the limit.
        while (moved > 0 && moved <= limit && lock.Taken(moved, QStringLiteral("Code_S"), key))
            moved += codeShift(big);
        if (moved <= 0 || moved > limit) {
            lock.Rollback();
            Mdl_MsgBox(QStringLiteral("براي بايگاني اين صندوق كد آزادي باقي نمانده است"), 4, windowTitle());
            return false;
        }
        // The UPDATE again requires BGN = 1 and the old code. The reason's id becomes the new BGN,
        // so the archived row no longer matches the current-state queries.
        const bool stored = MDL_Command_Recordset(
            Con_H,
            QStringLiteral("UPDATE S_Dorvik SET Code_S = ?, Date_T = ?, ID_U = ?, BGN = ?, BGN_Matn = ? "
                           "WHERE Code_S = ? AND BGN = 1"),
            true,
            {moved, Z_Date0->Text(), qlonglong(Code_U_Active), Z_Select0->z_ID(), TxT0->text().trimmed(), key});
        // Short-circuit evaluation means a failed update skips the log and the commit, and the
        // commit runs only after the log row is written.
        return stored && Mdl_User_Opr_Log_On(Con_H, 4, QString::number(key), windowTitle()) && lock.Commit();
    });
    if (!saved)
        return false;
    IS_Save_Data = true;
    return true;
}

void Frm_Z_BGN::done(int r)
{
    // Cleared before the base close, whatever the result, so a reused dialog never keeps the last
    // key.
    ID_F = 0;
    Form_Base::done(r);
}
