// The hidden holder form: loaded once at start-up and never shown. It holds
// what the whole program shares and what needs a window to live on: two
// timers, the two UDP sockets, the shortcut buttons' popup menu and the
// stored SQL scripts.
#pragma once
#include <QDialog>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QAction;
class QMenu;
class QTimer;
class Winsock;

// The shortcut button the popup menu was opened on, and its index
// (Index_Sc of its User_SC row); set by the shortcut bar before the popup.
inline QPointer<QAbstractButton> SC_Button;
inline long SC_Index = 0;

class frmLoad : public QDialog
{
    Q_OBJECT
public:
    explicit frmLoad(QWidget *parent = nullptr);

    QTimer *timHotkey = nullptr;  // 1 ms, runs the button of a pressed hot key
    QTimer *timUnload = nullptr;  // 5 ms, unloads the form in FrmUnload
    QPointer<QWidget> FrmUnload;  // the form timUnload is to unload
    Winsock *Winsock1 = nullptr;  // activity datagrams (the core's socket)
    Winsock *WNS = nullptr;       // the SMS link: requests and replies
    QMenu *CMD_SC_MNU = nullptr;
    QAction *MNU_CMD_Edit = nullptr, *MNU_CMD_Delte = nullptr;

    // The text of a stored SQL script (TxT(3) the address function, TxT(11)
    // the voucher procedure, TxT(12) the payment-identifier function); empty
    // for a box that holds none.
    QString Stored_Script(int index) const;
    // The file of the Data folder that holds a stored script ("" for none).
    static QString Stored_Script_File(int index);

    // True when an SMS reply text is for this station: exactly 19
    // characters whose first three read as ID_Sys.
    static bool SMS_Reply_Accepted(const QString &reply);

    // Filled by the subsystems above: the hot-key runner, the shortcut
    // editor, and the SMS reply routine.
    static inline std::function<void()> Hot_Key_Run;
    static inline std::function<void()> Shortcut_Edit;
    static inline std::function<void(const QString &)> SMS_Result;

public Q_SLOTS:
    void timHotkey_Timer();
    void timUnload_Timer();
    void MNU_CMD_Edit_Click();
    void MNU_CMD_Delte_Click();
    void Winsock1_DataArrival(const QByteArray &data);
    void WNS_DataArrival(const QByteArray &data);
};

// The holder form, loaded on first use and kept until the program ends.
frmLoad *Load_frmLoad();
