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
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QLabel>
#include <QResizeEvent>
#include <QMainWindow>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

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

bool Mdl_SMS_Socket_Send(const QString &mobile, const QString &message, double code, qint32 kind)
{
    QString ready, bad;
    if (!SMS_Request_Message(message, &ready, &bad)) {
        Mdl_MsgBox(QStringLiteral("اين حروف در پيامك فرستاده نمي شوند: ") + bad, 1,
                   QStringLiteral("ارسال پيامك فوري"));
        return false;
    }
    QString text;
    if (!SMS_Request_Text(Ascii_Digits(mobile), ready, code, kind, &text)) {
        Mdl_Error(Load_frmLoad(), ERR_OVERFLOW, QStringLiteral("Overflow: record code"),
                  QStringLiteral("Mdl_SMS_Socket_Send"));
        return false;
    }
    Winsock *s = Load_frmLoad()->WNS;
    if (!s->SendText(text)) {
        Mdl_Error(Load_frmLoad(), s->Error_Number(), s->Error_Text(), QStringLiteral("Mdl_SMS_Socket_Send"));
        return false;
    }
    return true;
}

namespace {
// The request a sender waits for: its record code, and the reply's status
// once it came.
struct Reply_Wait
{
    long long code = 0;
    SMS_Outcome outcome = SMS_No_Reply;
    QEventLoop loop;
};
Reply_Wait *g_waiting = nullptr;
} // namespace

SMS_Outcome Mdl_SMS_Socket_Send_Wait(const QString &mobile, const QString &message, double code, qint32 kind)
{
    Reply_Wait wait;
    wait.code = std::isfinite(code) ? std::llround(code) : 0;
    // Waiting from before the send: a reply read at once is not missed.
    g_waiting = &wait;
    if (!Mdl_SMS_Socket_Send(mobile, message, code, kind)) {
        g_waiting = nullptr;
        return SMS_Not_Sent_Here;
    }
    QTimer::singleShot(SMS_Reply_Wait_Ms, &wait.loop, &QEventLoop::quit);
    if (wait.outcome == SMS_No_Reply)
        wait.loop.exec();
    g_waiting = nullptr;
    return wait.outcome;
}

SMS_Outcome SMS_Send_Now(QWidget *window, const QString &mobile, const QString &message, double code, qint32 kind)
{
    SMS_Outcome outcome;
    {
        const Busy_Pointer busy;
        window->setEnabled(false);
        outcome = Mdl_SMS_Socket_Send_Wait(mobile, message, code, kind);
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
// The replies counted from the start, and the count at each record code's
// last "sent" reply.
quint64 g_replies = 0;
QHash<long long, quint64> g_sentAt;
} // namespace

quint64 SMS_Reply_Mark()
{
    return g_replies;
}

// Whether the server has said "sent" for a record code since the mark (a
// reply after the wait gave up on it counts too).
static bool sentSince(double code, quint64 mark)
{
    return std::isfinite(code) && g_sentAt.value(std::llround(code), 0) > mark;
}

bool SMS_May_Queue_Again(double code, const std::optional<quint64> &mark, const QString &title)
{
    // Queued again, the message would reach the holder twice.
    return !mark || !sentSince(code, *mark)
           || Mdl_MsgBox(QStringLiteral("سرور پيامك خبر داده است كه اين پيامك با موفقيت ارسال شد؛ آيا باز هم مايل به ذخيره آن هستيد؟"),
                         5, title)
                  == 6;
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

void Mdl_SMS_Socket_Result(const QString &reply)
{
    const QChar c = reply.size() > 3 ? reply.at(3) : QChar();
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return; // a status that is not a digit shows nothing
    const long long value = Text_Val(QStringView(reply).mid(4));
    // The awaited request's outcome is known before its message is shown.
    if (g_waiting && g_waiting->code == value && (c == QLatin1Char('1') || c == QLatin1Char('2'))) {
        g_waiting->outcome = c == QLatin1Char('1') ? SMS_Sent : SMS_Refused;
        g_waiting->loop.quit();
    }
    const QString code = QString::number(value);
    if (c == QLatin1Char('1')) {
        g_sentAt.insert(value, ++g_replies);
        g_replyBoxes.append({QStringLiteral(" پيامك شما به كد ") + code + QStringLiteral(" با موفقيت ارسال شد"), 0,
                             QStringLiteral("ارسال پيامك فوري")});
    } else if (c == QLatin1Char('2')) {
        ++g_replies;
        g_replyBoxes.append({QStringLiteral(" پيامك شما به كد ") + code + QStringLiteral(" ارسال نشده است"), 4,
                             QStringLiteral("خطا در ارسال پيامك فوري")});
    }
    showReplyBoxes();
}
