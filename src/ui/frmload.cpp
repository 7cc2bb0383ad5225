/*
 * Implements the hidden holder form, a single instance that lives for the whole run and wires
 * shared services to program-wide hooks. It holds two timers that run a pending hot key and close
 * a pending form, and a popup that edits or deletes a shortcut. It also holds the SMS socket,
 * whose replies are filtered before they reach SMS_Result, and thirteen hidden text boxes with the
 * stored SQL scripts read at construction. The hooks are static std::function members that other
 * subsystems fill, and every call site checks that a hook is set before calling it.
 */
#include "ui/frmload.h"
#include "core/activity.h"
#include "core/database.h"
#include "ui/formnames.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/persiandate.h"
#include "core/upgrade.h"
#include "core/winsock.h"
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <exception>

frmLoad *Load_frmLoad()
{
    // A QPointer turns null if the form is ever deleted, so the next call builds a new one and
    // updates Holder_Form.
    static QPointer<frmLoad> form;
    if (!form) {
        form = new frmLoad;
        Holder_Form = form;
    }
    return form;
}

QString frmLoad::Stored_Script_File(int index)
{
    // Only boxes 3, 11 and 12 have a script file; every other index gives an empty name, and its
    // box stays empty.
    switch (index) {
    case 3: return QStringLiteral("Get_Add.sql");
    case 11: return QStringLiteral("Send_Sanad.sql");
    case 12: return QStringLiteral("PaymentId_Meli.sql");
    default: return QString();
    }
}

frmLoad::frmLoad(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLoad"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setLayoutDirection(Qt::RightToLeft);

    timHotkey = new QTimer(this);
    timHotkey->setObjectName(QStringLiteral("timHotkey"));
    timHotkey->setInterval(1);
    connect(timHotkey, &QTimer::timeout, this, &frmLoad::timHotkey_Timer);
    timUnload = new QTimer(this);
    timUnload->setObjectName(QStringLiteral("timUnload"));
    timUnload->setInterval(5);
    connect(timUnload, &QTimer::timeout, this, &frmLoad::timUnload_Timer);

    // The activity socket belongs to the core. Here it is only borrowed, and its arrivals are
    // connected to a handler that drops them.
    Winsock1 = &Activity_Socket();
    connect(Winsock1, &Winsock::DataArrival, this, &frmLoad::Winsock1_DataArrival);
    WNS = new Winsock(this);
    WNS->setObjectName(QStringLiteral("WNS"));
    WNS->setLocalPort(1002);
    WNS->setRemotePort(1003);
    WNS->setAcceptOnlyRemote(true); // replies count only from the SMS server computer
    connect(WNS, &Winsock::DataArrival, this, &frmLoad::WNS_DataArrival);

    CMD_SC_MNU = new QMenu(this);
    CMD_SC_MNU->setObjectName(QStringLiteral("CMD_SC_MNU"));
    CMD_SC_MNU->setLayoutDirection(Qt::RightToLeft);
    MNU_CMD_Edit = CMD_SC_MNU->addAction(QStringLiteral("اصلاح ميانبر"));
    MNU_CMD_Edit->setObjectName(QStringLiteral("MNU_CMD_Edit"));
    MNU_CMD_Delte = CMD_SC_MNU->addAction(QStringLiteral("حذف ميانبر"));
    MNU_CMD_Delte->setObjectName(QStringLiteral("MNU_CMD_Delte"));
    connect(MNU_CMD_Edit, &QAction::triggered, this, &frmLoad::MNU_CMD_Edit_Click);
    connect(MNU_CMD_Delte, &QAction::triggered, this, &frmLoad::MNU_CMD_Delte_Click);

    // The stored scripts, in hidden multi-line boxes TxT(0..12).
    for (int i = 0; i <= 12; ++i) {
        // All thirteen boxes are created, even those without a file, so Stored_Script finds a box
        // for any index from 0 to 12.
        auto *box = Set_Array(new QPlainTextEdit(this), QStringLiteral("TxT"), i);
        box->hide();
        const QString file = Stored_Script_File(i);
        if (file.isEmpty())
            continue;
        QString text;
        // The call's result isn't checked; the box simply gets whatever text it left in `text`.
        Upgrade::Stored_Script(file, &text);
        box->setPlainText(text);
    }
}

QString frmLoad::Stored_Script(int index) const
{
    // An index outside 0..12 finds no box and yields an empty string.
    const auto *box = Array_As<QPlainTextEdit>(this, QStringLiteral("TxT"), index);
    return box ? box->toPlainText() : QString();
}

void frmLoad::timHotkey_Timer()
{
    if (Hot_Key_Run)
        Hot_Key_Run();
    // Stopping after one run makes the 1 ms timer act as a single shot each time it is started.
    timHotkey->stop();
}

void frmLoad::timUnload_Timer()
{
    // The QPointer is null if the form was deleted first; clearing it afterwards keeps a later
    // start from closing anything twice.
    if (FrmUnload)
        FrmUnload->close(); // a form already gone is skipped
    timUnload->stop();
    FrmUnload = nullptr;
}

void frmLoad::MNU_CMD_Edit_Click()
{
    if (Shortcut_Edit)
        Shortcut_Edit();
}

void frmLoad::MNU_CMD_Delte_Click()
{
    QAbstractButton *b = SC_Button;
    // A button with no caption is an unused slot, so there is no User_SC row to delete.
    if (!b || b->text().isEmpty())
        return; // an empty slot
    // 6 is the result the message box gives for its confirm button; any other answer leaves the
    // shortcut untouched.
    if (Mdl_MsgBox(QStringLiteral("آيا مايل به حذف ميانبر هستيد؟"), 2, QStringLiteral("ميانبر")) != 6)
        return;
    // The button is blanked first, then the row for this user, Noe_Pr and slot index is deleted.
    b->setText(QString());
    b->setToolTip(QString());
    b->setProperty("Tag", QString());
    MDL_Command_Recordset(Con,
                          QStringLiteral("Delete From User_SC Where ID_U =") + QString::number(ID_U_Active)
                              + QStringLiteral(" And Noe_Pr = ") + QString::number(Noe_Pr)
                              + QStringLiteral(" And Index_Sc=") + QString::number(SC_Index),
                          true);
}

void frmLoad::Winsock1_DataArrival(const QByteArray &)
{
    // Nothing answers activity datagrams: whatever arrives is dropped.
}

bool frmLoad::SMS_Reply_Accepted(const QString &reply)
{
    // A 19-character reply whose first three characters Text_Val reads as ID_Sys passes. An 18- or
    // 20-character reply fails, whatever it starts with.
    return reply.size() == 19 && Text_Val(QStringView(reply).left(3)) == ID_Sys;
}

void frmLoad::WNS_DataArrival(const QByteArray &data)
{
    const QString reply = Ansi_Text(data);
    if (!SMS_Reply_Accepted(reply) || !SMS_Result)
        return;
    // Only std::exception is caught here, which keeps the datagram slot returning normally after a
    // failed reply routine.
    try {
        SMS_Result(reply);
    } catch (const std::exception &) {
        // a failure inside the reply routine is ignored
    }
}
