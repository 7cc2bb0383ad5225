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
// What is known of one request: the reply that is its own, or that replies
// came of which one may be its own.
struct Request_State
{
    long long code = 0;
    QDeadlineTimer keptUntil; // taken as lost when unanswered by then
    qsizetype joinedAt = 0;   // replies its group had when it was sent
    bool settled = false;     // no reply is taken for it any more
    SMS_Outcome outcome = SMS_No_Reply;
    bool candidate = false;  // a reply came that may be its own
    bool maybeSent = false;  // and one such reply said "sent"
};
// The requests to one record code whose waits for a reply overlapped, oldest
// first, and the replies to the code that came meanwhile, in order. A reply
// names only the code, and the server may answer in any order, so a reply
// is one of the requests sent before it came; which one cannot be told
// while more than one is unanswered.
struct Reply_Group
{
    QList<quint64> members;
    QList<SMS_Outcome> replies;
};
// The request a sender waits for.
struct Reply_Wait
{
    quint64 request = 0;
    QEventLoop loop;
};
quint64 g_requests = 0;
QHash<quint64, Request_State> g_state;
QHash<long long, Reply_Group> g_groups; // per code, its requests not settled yet
QList<Reply_Wait *> g_waits;             // the sender waits running, innermost last
} // namespace

static void settle(quint64 request, SMS_Outcome outcome)
{
    Request_State &st = g_state[request];
    st.settled = true;
    st.outcome = outcome;
    for (Reply_Wait *w : std::as_const(g_waits))
        if (w->request == request)
            w->loop.quit();
}

// Each reply of the group went to one of its requests: when they all say
// the same, each request has it as its own (two "sent": both went);
// otherwise none can be told, and each is left unclear. True when they all
// said the same.
static bool settleGroup(const Reply_Group &group)
{
    const bool same = std::all_of(group.replies.begin(), group.replies.end(),
                                  [&](SMS_Outcome o) { return o == group.replies.first(); });
    for (quint64 r : group.members)
        settle(r, same ? group.replies.first() : SMS_Unclear);
    return same;
}

// Brings the code's group up to date with the time. A request kept past
// SMS_Request_Kept_Ms is taken as lost (the server answers within seconds),
// so that a datagram lost once does not leave later replies to its code
// unclear: one that no reply may belong to leaves the group; once every
// request of the group is past it, the group ends, each request unclear
// when a reply may have been its own. Gives the group, or null.
static Reply_Group *groupOf(long long code)
{
    const auto found = g_groups.find(code);
    if (found == g_groups.end())
        return nullptr;
    Reply_Group &group = *found;
    const auto expired = [](quint64 r) { return g_state.value(r).keptUntil.hasExpired(); };
    if (std::all_of(group.members.begin(), group.members.end(), expired)) {
        for (quint64 r : std::as_const(group.members))
            settle(r, g_state.value(r).candidate ? SMS_Unclear : SMS_No_Reply);
        g_groups.erase(found);
        return nullptr;
    }
    group.members.removeIf([&](quint64 r) {
        if (!expired(r) || g_state.value(r).candidate)
            return false;
        settle(r, SMS_No_Reply);
        return true;
    });
    if (!group.replies.isEmpty() && group.replies.size() == group.members.size()) {
        settleGroup(group);
        g_groups.erase(found);
        return nullptr;
    }
    return &group;
}

// Sends one request and keeps it, by a number of its own (from 1, in the
// order sent), in its record code's group; 0 when it could not be sent
// (reported).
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
    groupOf(key);
    Reply_Group &group = g_groups[key];
    const quint64 request = ++g_requests;
    group.members.append(request);
    Request_State &st = g_state[request];
    st.code = key;
    st.keptUntil = QDeadlineTimer(SMS_Request_Kept_Ms);
    st.joinedAt = group.replies.size();
    Winsock *s = Load_frmLoad()->WNS;
    if (s->SendText(text))
        return request;
    g_state.remove(request);
    group.members.removeOne(request);
    if (group.members.isEmpty())
        g_groups.remove(key);
    Mdl_Error(Load_frmLoad(), s->Error_Number(), s->Error_Text(), QStringLiteral("Mdl_SMS_Socket_Send"));
    return 0;
}

bool Mdl_SMS_Socket_Send(const QString &mobile, const QString &message, double code, qint32 kind)
{
    return sendRequest(mobile, message, code, kind) != 0;
}

void SMS_Forget_Requests()
{
    g_groups.clear();
    g_state.clear();
}

// What is known of a request now: its own reply's status, SMS_Unclear when
// replies came of which one may be its own, else SMS_No_Reply.
static SMS_Outcome known(quint64 request)
{
    if (!g_state.contains(request))
        return SMS_No_Reply;
    groupOf(g_state.value(request).code);
    const Request_State &st = g_state[request];
    if (st.settled)
        return st.outcome;
    return st.candidate ? SMS_Unclear : SMS_No_Reply;
}

// Runs the event loop until the request is settled (its own reply came, or
// the replies of its group leave it unclear) or SMS_Reply_Wait_Ms pass; at
// once when it was before.
static SMS_Outcome waitReply(quint64 request)
{
    groupOf(g_state.value(request).code);
    if (!g_state.value(request).settled) {
        Reply_Wait wait;
        wait.request = request;
        g_waits.append(&wait);
        QTimer::singleShot(SMS_Reply_Wait_Ms, &wait.loop, &QEventLoop::quit);
        wait.loop.exec();
        g_waits.removeOne(&wait);
    }
    return known(request);
}

static void showReplyBoxes();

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
    // The replies taken meanwhile are shown before the send returns.
    showReplyBoxes();
    // A reply that may be this request's was shown, with a box saying that
    // it cannot be told whose it is: the wait does not then say that none came.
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

// Asks before the window's message goes again (queued or sent). When the
// server has said "sent" of one of the window's requests by a reply that
// could be no other's, a second time would bring the holder the message
// twice: asked with going on as No. When a reply that said "sent" may only
// be one of them, the message may have gone or not: asked with going on as
// the default, so that nothing is dropped unless the user says so.
static bool mayGoAgain(const QList<quint64> &requests, const QString &question, const QString &title)
{
    bool sent = false, maybe = false;
    for (quint64 r : requests) {
        const SMS_Outcome o = known(r);
        sent = sent || o == SMS_Sent;
        maybe = maybe || (o == SMS_Unclear && g_state.value(r).maybeSent);
    }
    if (sent)
        return Mdl_MsgBox(QStringLiteral("سرور پيامك خبر داده است كه اين پيامك با موفقيت ارسال شد؛ ") + question, 5, title)
               == 6;
    // (this question and its default are the link's own: the server's
    // replies cannot always be told apart)
    if (maybe)
        return Mdl_MsgBox(Msg_SMS_Maybe_Sent + question, 1, title) == 6;
    return true;
}

bool SMS_May_Queue_Again(const QList<quint64> &requests, const QString &title)
{
    return mayGoAgain(requests, QStringLiteral("آيا باز هم مايل به ذخيره آن هستيد؟"), title);
}

bool SMS_May_Send_Again(const QList<quint64> &requests, const QString &title)
{
    return mayGoAgain(requests, QStringLiteral("آيا باز هم مايل به ارسال آن هستيد؟"), title);
}

// The timer that shows the replies' boxes: they are never opened from
// inside the socket's handler, where a modal box would keep the socket from
// being read while it is open.
static QTimer *replyBoxTimer()
{
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(qApp);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, showReplyBoxes);
    }
    return timer;
}

// Shows the waiting replies' boxes in the order they came; while a box is
// open, looks again now and then until it has closed.
static void showReplyBoxes()
{
    while (!g_replyBoxes.isEmpty() && !MsgBox_Open()) {
        const Reply_Box box = g_replyBoxes.takeFirst();
        Mdl_MsgBox(box.prompt, box.type, box.title);
    }
    if (!g_replyBoxes.isEmpty())
        replyBoxTimer()->start(100);
}

// Takes a reply into its record code's group. It is a request's own only
// when it can be no other's: the group's only request, or one of a group
// whose replies, once each request has had one, all say the same. Otherwise
// a box after the reply's says that it cannot be told whose it is. A reply
// with no request unanswered is only shown.
static void takeReply(long long code, SMS_Outcome status, const QString &title)
{
    Reply_Group *group = groupOf(code);
    if (!group)
        return;
    group->replies.append(status);
    qsizetype present = 0;
    for (quint64 r : std::as_const(group->members)) {
        Request_State &st = g_state[r];
        if (st.joinedAt >= group->replies.size())
            continue; // sent after this reply came
        ++present;
        st.candidate = true;
        st.maybeSent = st.maybeSent || status == SMS_Sent;
    }
    bool own = false;
    if (group->replies.size() == group->members.size()) {
        own = settleGroup(*group);
        g_groups.remove(code);
    }
    if (!own)
        g_replyBoxes.append({QStringLiteral("پاسخ سرور پيامك براي كد ") + QString::number(code)
                                 + QStringLiteral(" ممكن است از هر يك از ") + QString::number(present)
                                 + QStringLiteral(" پيامكي باشد كه به اين كد فرستاده شد و هنوز پاسخي نگرفته بود؛ "
                                                  "معلوم نيست اين پاسخ از كدام پيامك است"),
                             1, title});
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
        const qsizetype at = g_replyBoxes.size();
        // The awaited request's outcome is known before its message is shown.
        takeReply(value, sent ? SMS_Sent : SMS_Refused, title);
        g_replyBoxes.insert(at, {QStringLiteral(" پيامك شما به كد ") + code
                                     + (sent ? QStringLiteral(" با موفقيت ارسال شد") : QStringLiteral(" ارسال نشده است")),
                                 sent ? 0 : 4, title});
    }
    // Shown once the socket's handler has returned.
    if (!g_replyBoxes.isEmpty() && !replyBoxTimer()->isActive())
        replyBoxTimer()->start(0);
}
