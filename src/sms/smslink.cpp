#include "sms/smslink.h"
#include "core/busy.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "ui/modal.h"
#include "core/msgbox.h"
#include "core/persiandate.h"
#include "core/serversettings.h"
#include "core/textfold.h"
#include "core/winsock.h"
#include "ui/frmload.h"
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QLabel>
#include <QResizeEvent>
#include <QMainWindow>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <utility>

// Error numbers the link reports, as the file and socket layers number them.
constexpr long ERR_OVERFLOW = 6;
constexpr long ERR_TYPE_MISMATCH = 13;
constexpr long ERR_PAST_END = 62;
constexpr long ERR_FILE_ACCESS = 75;

QString SMS_Server_File()
{
    return Program_Path(QStringLiteral("SMS_Server.Inf"));
}

static void reportSetting(long number, const QString &description)
{
    Mdl_Error(Load_frmLoad(), number, description, QStringLiteral("SMS_Setting"));
}

// A whole-number item of the file: blanks around it ignored, an empty item
// 0, a fraction rounded half to even; false (*err set) when it is no number
// or does not fit 32 bits.
static bool readPort(const QString &item, qint32 *out, long *err)
{
    const QString t = item.trimmed();
    if (t.isEmpty()) {
        *out = 0;
        return true;
    }
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d)) {
        *err = ERR_TYPE_MISMATCH;
        return false;
    }
    const double r = std::nearbyint(d);
    if (r < -2147483648.0 || r > 2147483647.0) {
        *err = ERR_OVERFLOW;
        return false;
    }
    *out = qint32(r);
    return true;
}

// Writes the file for a host typed by the user: the host, then the two
// default ports, each between two blanks, every line ending in CR LF.
static bool writeServerFile(const QString &host)
{
    QSaveFile f(SMS_Server_File());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write((host + QStringLiteral("\r\n 1002 \r\n 1003 \r\n")).toUtf8());
    return f.commit();
}

bool SMS_Setting()
{
    const QString path = SMS_Server_File();
    for (int pass = 0; pass < 2; ++pass) {
        QFile f(path);
        if (!QFileInfo::exists(path)) {
            if (pass > 0)
                break; // written a moment ago and gone again
            const std::optional<QString> answer = Mdl_InputBox(
                QStringLiteral("لطفاً نام اس ام اس سرور را وارد نماييد (سيستمي كه مودم به آن متصل است)"), App_Title(),
                Load_frmLoad()->Winsock1->RemoteHost());
            if (!answer || answer->isEmpty()) {
                Mdl_End_Program(0);
                return false;
            }
            SMS_Host = *answer;
            if (!writeServerFile(*answer)) {
                reportSetting(ERR_FILE_ACCESS, QStringLiteral("Path/File access error: ") + path);
                return false;
            }
            continue;
        }
        if (!f.open(QIODevice::ReadOnly) || QFileInfo(path).isDir()) {
            reportSetting(ERR_FILE_ACCESS, QStringLiteral("Path/File access error: ") + path);
            return false;
        }
        const QStringList items = Read_Setting_Fields(f.readAll());
        long err = 0;
        if (!items.isEmpty())
            SMS_Host = items[0];
        if (items.size() >= 2 && !readPort(items[1], &SMS_Local_Port, &err)) {
            reportSetting(err, QStringLiteral("Type mismatch: the local port of ") + path);
            return false;
        }
        if (items.size() >= 3 && !readPort(items[2], &SMS_Remote_Port, &err)) {
            reportSetting(err, QStringLiteral("Type mismatch: the remote port of ") + path);
            return false;
        }
        if (items.size() < 3) {
            reportSetting(ERR_PAST_END, QStringLiteral("Input past end of file: ") + path);
            return false;
        }
        return true;
    }
    reportSetting(ERR_FILE_ACCESS, QStringLiteral("Path/File access error: ") + path);
    return false;
}

// The configured reply port could not be had (a port below 1024 needs a
// privilege on Linux, or another program holds it): the socket listens
// elsewhere, where no reply arrives. Said once for each port, in the log
// and in the main window's status bar.
static void reportReplyPort(int wanted, quint16 got)
{
    static QSet<int> reported;
    if (reported.contains(wanted))
        return;
    reported.insert(wanted);
    Mdl_Log(nullptr, ERR_FILE_ACCESS,
            QStringLiteral("The SMS reply port %1 cannot be bound (replies will not arrive; listening on %2 instead). "
                           "Use a port of 1024 or above on both sides (SMS_Server.Inf and the SMS server program), "
                           "or give the program the capability to bind it (setcap cap_net_bind_service=+ep).")
                .arg(wanted)
                .arg(got),
            QStringLiteral("Mdl_SMS_Socket_Open"));
    const QString note = QStringLiteral("درگاه پاسخ پيامك (%1) باز نشد و پاسخها نمي رسند؛ درگاه 1024 به بالا را در هر دو طرف به كار ببريد")
                             .arg(wanted);
    // The main window is shown later in the start: the note waits for it.
    QTimer::singleShot(0, qApp, [note] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<QMainWindow *>(w); m && m->objectName() == QLatin1String("MDIMainForm"))
                Status_Note(m->statusBar(), note);
    });
}

namespace {
// A note of the status bar in the room its panels leave: cut short with an
// ellipsis where the room is narrower, the whole text in its tooltip.
class Status_Note_Label : public QLabel
{
public:
    Status_Note_Label(const QString &text, QWidget *parent) : QLabel(parent), full_(text)
    {
        setObjectName(QStringLiteral("Status_Note"));
        setToolTip(text);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(0);
    }
    void Set_Note(const QString &text)
    {
        full_ = text;
        setToolTip(text);
        fit();
    }
    QString Note() const { return full_; }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QLabel::resizeEvent(e);
        fit();
    }

private:
    void fit() { setText(fontMetrics().elidedText(full_, Qt::ElideRight, contentsRect().width())); }
    QString full_;
};
} // namespace

// A message shown by QStatusBar::showMessage hides the panels (or is drawn
// over them, once a skin shows them again): the note takes a place of its
// own instead, beside the panels.
void Status_Note(QStatusBar *bar, const QString &text)
{
    if (!bar)
        return;
    auto *note = bar->findChild<Status_Note_Label *>(QStringLiteral("Status_Note"), Qt::FindDirectChildrenOnly);
    if (!note) {
        note = new Status_Note_Label(text, bar);
        bar->addWidget(note, 1);
    }
    note->Set_Note(text);
    note->show();
}

void Mdl_SMS_Socket_Open()
{
    SMS_Setting();
    if (Program_Ending)
        return;
    Winsock *s = Load_frmLoad()->WNS;
    s->setRemoteHost(SMS_Host);
    s->setLocalPort(SMS_Local_Port);
    s->setRemotePort(SMS_Remote_Port);
    s->Bind(); // replies arrive on the local port from now on
    SMS_Forget_Requests(); // nothing sent before is answered there
    if (SMS_Local_Port > 0 && s->BoundPort() != SMS_Local_Port)
        reportReplyPort(SMS_Local_Port, s->BoundPort());
    s->SendLong(qint32(ID_Sys));
    s->SendData(QByteArray());
}

// At least `width` digits with leading zeros, all digits when longer.
static QString zeros(long long v, int width)
{
    const QString digits = QString::number(v < 0 ? -v : v).rightJustified(width, QLatin1Char('0'));
    return v < 0 ? QLatin1Char('-') + digits : digits;
}

bool SMS_Request_Text(const QString &mobile, const QString &message, double code, qint32 kind, QString *text)
{
    if (!std::isfinite(code))
        return false;
    // The record code is written as a whole number, halves away from zero.
    const double r = std::round(code);
    QString codeText = QString::number(std::fabs(r), 'f', 0).rightJustified(15, QLatin1Char('0'));
    if (r < 0)
        codeText.prepend(QLatin1Char('-'));
    *text = zeros(ID_Sys, 3) + zeros(kind, 3) + zeros(Code_U_Active, 5) + codeText + mobile + message;
    return true;
}

bool SMS_Request_Message(const QString &message, QString *ready, QString *unsendable)
{
    // Windows-1256 holds the Persian kaf (0x98) but not the Persian yeh:
    // the kaf goes unchanged, the yeh as the Arabic one (0xED).
    QString text = Ascii_Digits(message);
    text.replace(QChar(0x06CC), QChar(0x064A));
    QString bad;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, n);
        if (Ansi_Text(Ansi_Bytes(ch)) != ch && !bad.contains(ch))
            bad += ch;
        i += n - 1;
    }
    if (ready)
        *ready = text;
    if (unsendable)
        *unsendable = bad;
    return bad.isEmpty();
}

namespace {
// The requests numbered so far; per record code the ones the server has not
// answered yet, oldest first; and the requests a reply was taken for with
// certainty, with its status.
quint64 g_requests = 0;
QHash<long long, QList<quint64>> g_unanswered;
QHash<quint64, QDeadlineTimer> g_keptUntil;   // when each unanswered request is taken as lost
QHash<quint64, SMS_Outcome> g_answered;
// The request a sender waits for.
struct Reply_Wait
{
    quint64 request = 0;
    QEventLoop loop;
};
Reply_Wait *g_waiting = nullptr;
} // namespace

// The unanswered requests to a record code, without those kept past
// SMS_Request_Kept_Ms (taken as lost).
static QList<quint64> &unanswered(long long code)
{
    QList<quint64> &list = g_unanswered[code];
    list.removeIf([](quint64 r) {
        if (!g_keptUntil.value(r).hasExpired())
            return false;
        g_keptUntil.remove(r);
        return true;
    });
    return list;
}

// Sends one request and keeps it, by a number of its own (from 1, in the
// order sent), among the unanswered requests to its record code; 0 when it
// could not be sent (reported).
static quint64 sendRequest(const QString &mobile, const QString &message, double code, qint32 kind)
{
    QString ready, bad;
    if (!SMS_Request_Message(message, &ready, &bad)) {
        Mdl_MsgBox(QStringLiteral("اين حروف در پيامك فرستاده نمي شوند: ") + bad, 1,
                   QStringLiteral("ارسال پيامك فوري"));
        return 0;
    }
    QString text;
    if (!SMS_Request_Text(Ascii_Digits(mobile), ready, code, kind, &text)) {
        Mdl_Error(Load_frmLoad(), ERR_OVERFLOW, QStringLiteral("Overflow: record code"),
                  QStringLiteral("Mdl_SMS_Socket_Send"));
        return 0;
    }
    // Kept from before the send: a reply read at once finds it.
    const long long key = std::llround(code);
    const quint64 request = ++g_requests;
    unanswered(key).append(request);
    g_keptUntil.insert(request, QDeadlineTimer(SMS_Request_Kept_Ms));
    Winsock *s = Load_frmLoad()->WNS;
    if (s->SendText(text))
        return request;
    g_keptUntil.remove(request);
    if (g_unanswered[key].removeOne(request) && g_unanswered[key].isEmpty())
        g_unanswered.remove(key);
    Mdl_Error(Load_frmLoad(), s->Error_Number(), s->Error_Text(), QStringLiteral("Mdl_SMS_Socket_Send"));
    return 0;
}

bool Mdl_SMS_Socket_Send(const QString &mobile, const QString &message, double code, qint32 kind)
{
    return sendRequest(mobile, message, code, kind) != 0;
}

void SMS_Forget_Requests()
{
    g_unanswered.clear();
    g_keptUntil.clear();
    g_answered.clear();
}

// Runs the event loop until the request's own reply has come or
// SMS_Reply_Wait_Ms pass; at once when it came before.
static SMS_Outcome waitReply(quint64 request)
{
    if (!g_answered.contains(request)) {
        Reply_Wait wait;
        wait.request = request;
        Reply_Wait *const outer = std::exchange(g_waiting, &wait);
        QTimer::singleShot(SMS_Reply_Wait_Ms, &wait.loop, &QEventLoop::quit);
        wait.loop.exec();
        g_waiting = outer;
    }
    return g_answered.value(request, SMS_No_Reply);
}

SMS_Outcome SMS_Send_Now(QWidget *window, const QString &mobile, const QString &message, double code, qint32 kind,
                         QList<quint64> *sent, const QString &handedOver)
{
    const quint64 request = sendRequest(mobile, message, code, kind);
    if (request == 0)
        return SMS_Not_Sent_Here;
    sent->append(request);
    // Said before the wait: it comes before the reply's message (a reply
    // that comes while it is open is taken all the same, and shown after).
    if (!handedOver.isEmpty())
        Mdl_MsgBox(handedOver, 0, window->windowTitle());
    SMS_Outcome outcome;
    {
        const Busy_Pointer busy;
        window->setEnabled(false);
        outcome = waitReply(request);
        window->setEnabled(true);
    }
    if (outcome == SMS_No_Reply)
        Mdl_MsgBox(Msg_SMS_No_Reply, 1, window->windowTitle());
    return outcome;
}

namespace {
// A reply's box not shown yet: only one message box is shown at a time, so
// a reply that comes while another box is open waits for it to close.
struct Reply_Box
{
    QString prompt;
    long type = 0;
    QString title;
};
QList<Reply_Box> g_replyBoxes;
} // namespace

// Whether the server has said "sent" of one of the requests, by a reply
// that could be no other request's.
static bool saidSent(const QList<quint64> &requests)
{
    return std::any_of(requests.begin(), requests.end(),
                       [](quint64 r) { return g_answered.value(r, SMS_No_Reply) == SMS_Sent; });
}

// Asks before the window's message goes again (queued or sent) when the
// server has said it was sent, which a second time would bring the holder
// twice. A reply that may be another request's asks nothing: it was said
// when it came, and it never keeps the message from going.
static bool mayGoAgain(const QList<quint64> &requests, const QString &question, const QString &title)
{
    return !saidSent(requests)
           || Mdl_MsgBox(QStringLiteral("سرور پيامك خبر داده است كه اين پيامك با موفقيت ارسال شد؛ ") + question, 5, title)
                  == 6;
}

bool SMS_May_Queue_Again(const QList<quint64> &requests, const QString &title)
{
    return mayGoAgain(requests, QStringLiteral("آيا باز هم مايل به ذخيره آن هستيد؟"), title);
}

bool SMS_May_Send_Again(const QList<quint64> &requests, const QString &title)
{
    return mayGoAgain(requests, QStringLiteral("آيا باز هم مايل به ارسال آن هستيد؟"), title);
}

// Shows the waiting replies' boxes in the order they came; while a box is
// open, looks again now and then until it has closed.
static void showReplyBoxes()
{
    static QPointer<QTimer> again;
    while (!g_replyBoxes.isEmpty() && !MsgBox_Open()) {
        const Reply_Box box = g_replyBoxes.takeFirst();
        Mdl_MsgBox(box.prompt, box.type, box.title);
    }
    if (g_replyBoxes.isEmpty()) {
        if (again)
            again->stop();
        return;
    }
    if (!again) {
        again = new QTimer(qApp);
        again->setInterval(100);
        QObject::connect(again, &QTimer::timeout, showReplyBoxes);
    }
    again->start();
}

// Takes a reply for the oldest request to its record code still unanswered
// (the server answers in the order it was asked). It is that request's own
// only when no later one to the code is unanswered too: otherwise it may
// be any of them (the oldest may never be answered), and none of them takes
// it, so that it neither ends a later request's wait nor counts as its
// "sent"; a box after the reply's says so. The next reply then goes to the
// next request. A reply with no request unanswered is only shown.
static void takeReply(long long code, SMS_Outcome status, const QString &title)
{
    unanswered(code);
    const auto found = g_unanswered.find(code);
    if (found->isEmpty()) {
        g_unanswered.erase(found);
        return;
    }
    const qsizetype candidates = found->size();
    const quint64 oldest = found->takeFirst();
    g_keptUntil.remove(oldest);
    if (candidates > 1) {
        g_replyBoxes.append({QStringLiteral("پاسخ سرور پيامك براي كد ") + QString::number(code)
                                 + QStringLiteral(" ممكن است از هر يك از ") + QString::number(candidates)
                                 + QStringLiteral(" پيامكي باشد كه به اين كد فرستاده شد و هنوز پاسخي نگرفته بود؛ "
                                                  "معلوم نيست اين پاسخ از كدام پيامك است"),
                             1, title});
        return;
    }
    g_unanswered.erase(found);
    g_answered.insert(oldest, status);
    if (g_waiting && g_waiting->request == oldest)
        g_waiting->loop.quit();
}

void Mdl_SMS_Socket_Result(const QString &reply)
{
    const QChar c = reply.size() > 3 ? reply.at(3) : QChar();
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return; // a status that is not a digit shows nothing
    const long long value = Text_Val(QStringView(reply).mid(4));
    const QString code = QString::number(value);
    if (c == QLatin1Char('1') || c == QLatin1Char('2')) {
        const bool sent = c == QLatin1Char('1');
        const QString title = sent ? QStringLiteral("ارسال پيامك فوري") : QStringLiteral("خطا در ارسال پيامك فوري");
        g_replyBoxes.append({QStringLiteral(" پيامك شما به كد ") + code
                                 + (sent ? QStringLiteral(" با موفقيت ارسال شد") : QStringLiteral(" ارسال نشده است")),
                             sent ? 0 : 4, title});
        // The awaited request's outcome is known before its message is shown.
        takeReply(value, sent ? SMS_Sent : SMS_Refused, title);
    }
    showReplyBoxes();
}
