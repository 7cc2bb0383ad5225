// Activity datagrams to the server computer, and whether this computer is
// the database server.
#pragma once
#include <QString>
#include <functional>

class QWidget;
class Winsock;

// Datagram kinds.
enum Activity_Kind : long {
    Activity_Form = 1,   // a form opened (its caption)
    Activity_Error = 2,  // an unexpected error
    Activity_Login = 3,  // a user logged in
    Activity_Exit = 4,   // the user left the program
    Activity_Report = 5, // a report about to run
};

// The hidden holder form: loaded by Mdl_Server_Host through this hook (the
// form library installs it) and named as the owner of start-up errors.
inline std::function<void()> Load_Holder_Form;
inline QWidget *Holder_Form = nullptr;

// The activity socket (the holder form's Winsock1); it lives for the run.
Winsock &Activity_Socket();
// The activity socket's ports: machine-wide settings, defaults 10 and 11.
int Activity_Local_Port();
int Activity_Remote_Port();

// True when a host text means this computer: "(Local)", ".", "localhost",
// a loopback address, or one of this computer's own names and addresses.
bool Is_This_Computer(const QString &host);
// True when the host text is one of this computer's names ("(Local)", ".",
// its host name with or without its domain), not an address.
bool Is_This_Computer_Name(const QString &host);

// Builds the text of one activity datagram.
QString Activity_Message(long kind, const QString &text);
// Builds and sends one activity datagram; fire and forget.
void Mdl_Send_Server(long kind, const QString &text);
// Sets Server_Host, Name_Com and the activity socket; true on the server computer.
bool Mdl_Server_Host();
