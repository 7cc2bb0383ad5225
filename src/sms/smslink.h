// The link to the outside SMS server program: the SMS-server file, the
// start-up datagrams, the request datagram and the server's replies.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
class QStatusBar;
class QWidget;

// Link settings, read once per run from SMS_Server.Inf.
inline QString SMS_Host;
inline qint32 SMS_Local_Port = 0;
inline qint32 SMS_Remote_Port = 0;

// Kinds of record a request's record code belongs to.
enum SMS_Kind : qint32 {
    SMS_Kind_Donor = 10,
    SMS_Kind_Donor_M = 11,
    SMS_Kind_Box = 12,
    SMS_Kind_Recipient = 13,
    SMS_Kind_Sponsor = 14,
    SMS_Kind_Ceremony = 15,
    SMS_Kind_Ceremony_Pay = 16,
    SMS_Kind_Sheep = 17,
    SMS_Kind_Sheep_Pay = 18,
    SMS_Kind_Group_Donor = 100,
};

// The SMS-server file of the program folder.
QString SMS_Server_File();
// Reads SMS_Server.Inf into the link settings, asking for the host and
// writing the file when it is missing; true when all three items were read.
bool SMS_Setting();
// Start-up of the link: settings, the socket, and the two start-up datagrams.
void Mdl_SMS_Socket_Open();
// Shows a note in a status bar beside its panels (never over them); the
// note keeps its place and a later note replaces its text.
void Status_Note(QStatusBar *bar, const QString &text);
// The request text: station, kind, user and record code with their leading
// zeros, then the mobile and the message unchanged. False when the record
// code cannot be written as a whole number.
bool SMS_Request_Text(const QString &mobile, const QString &message, double code, qint32 kind, QString *text);
// The message as a request carries it: the Persian yeh written as the
// Arabic one and Persian digits as ASCII ones, so that the code page of the
// datagram holds them (it has the Persian kaf, which stays). False when some character still has no place
// in that code page; *unsendable then lists those characters, once each.
bool SMS_Request_Message(const QString &message, QString *ready, QString *unsendable = nullptr);
// Sends one request; false (reported) when it could not be sent. A message
// with characters the code page cannot carry is refused with a message
// naming them, before anything is sent. The request is kept among those to
// its record code that the server has not answered yet (see
// Mdl_SMS_Socket_Result).
bool Mdl_SMS_Socket_Send(const QString &mobile, const QString &message, double code, qint32 kind);
// Forgets the requests sent so far: no reply is taken for them any more.
// Opening the link starts with it.
void SMS_Forget_Requests();
// How long a sender that waits for the server's reply gives it.
inline int SMS_Reply_Wait_Ms = 8000;
// How long a request the server has not answered is kept: one older is
// taken as lost (the server answers within seconds), so that a datagram
// lost once does not leave every later reply to its record code unclear.
inline int SMS_Request_Kept_Ms = 120000;
// The outcomes of a request waited for: its own reply's status; unclear
// when replies came of which one may be its own, but which cannot be told;
// or none.
enum SMS_Outcome { SMS_Not_Sent_Here = -1, SMS_No_Reply = 0, SMS_Sent = 1, SMS_Refused = 2, SMS_Unclear = 3 };
// The start of the question asked before a message goes again when a reply
// that said "sent" may have been its own.
inline const QString Msg_SMS_Maybe_Sent = QStringLiteral("ممكن است اين پيامك پيش از اين ارسال شده باشد؛ ");
// Said when "send now" had no reply from the SMS server in time.
inline const QString Msg_SMS_No_Reply = QStringLiteral(
    "پاسخي از سرور پيامك نرسيد و ممكن است پيامك ارسال نشده باشد؛ براي ارسال بعدي آن را ذخيره كنيد");
// "Send now" of a window: one request sent (its number appended to *sent,
// the window's requests; SMS_Not_Sent_Here when it could not be sent,
// reported), `handedOver` shown once it has gone out when not empty, then
// the event loop run, with the window disabled and the busy pointer shown,
// until the request is settled (its own reply came, or the replies to its
// record code leave it unclear) or SMS_Reply_Wait_Ms pass; when no reply
// that may be its own came, Msg_SMS_No_Reply above the window, titled with
// its caption. The window keeps its text either way, so that it can be
// queued instead.
SMS_Outcome SMS_Send_Now(QWidget *window, const QString &mobile, const QString &message, double code, qint32 kind,
                         QList<quint64> *sent, const QString &handedOver = QString());
// Takes one accepted reply and shows it, after the socket's handler has
// returned: a reply that comes while a message box is open is shown once
// that box has closed. A reply names only the record code, and the server
// may answer in any order: the requests to one code whose waits overlapped
// share the replies that came meanwhile. A reply is a request's own only
// when it can be no other's (the only one unanswered, or each of the
// requests has had a reply and they all say the same); otherwise a box
// after it says that it cannot be told whose it is.
void Mdl_SMS_Socket_Result(const QString &reply);
// Before a window queues its message, or sends it again: when the server has
// said "sent" of one of the window's requests, by a reply that could be no
// other request's (it may have come after the send gave up waiting), asks
// whether to go on, No first; when a reply that said "sent" may have been
// one of them, asks too, with going on first. True when it may.
bool SMS_May_Queue_Again(const QList<quint64> &requests, const QString &title);
bool SMS_May_Send_Again(const QList<quint64> &requests, const QString &title);
