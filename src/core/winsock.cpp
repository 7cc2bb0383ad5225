/*
 * Converts text to and from Windows-1256 bytes through one shared ICU converter, falling back to
 * Latin-1 when that converter cannot be opened. Winsock wraps a QUdpSocket. Bind tries the
 * configured local port before any free one. SendData binds, checks the remote port, resolves the
 * remote host and writes one datagram, recording a numbered error on each failure. The host lookup
 * is cached in addresses_ and accepted_ until setRemoteHost changes the name. readPending drains
 * arrived datagrams, optionally drops those whose sender is not in accepted_, and emits
 * DataArrival once per datagram.
 */
#include "core/winsock.h"
#include "core/activity.h"
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <QtEndian>
#include <unicode/ucnv.h>

// --- the code page ------------------------------------------------------------
static UConverter *ansiConverter()
{
    // The converter is opened on first use and shared by both conversions; a failed open leaves it
    // null for good, so both fall back to Latin-1.
    static UConverter *conv = [] {
        UErrorCode e = U_ZERO_ERROR;
        UConverter *c = ucnv_open("windows-1256", &e);
        if (U_FAILURE(e))
            return static_cast<UConverter *>(nullptr);
        // With fallback and "?" as the substitution character, an unmappable character never fails
        // the conversion.
        ucnv_setFallback(c, true); // closest form, as the platform's conversion does
        e = U_ZERO_ERROR;
        ucnv_setSubstChars(c, "?", 1, &e);
        return c;
    }();
    return conv;
}

QByteArray Ansi_Bytes(const QString &text)
{
    UConverter *c = ansiConverter();
    if (!c)
        return text.toLatin1();
    // The converter keeps state between calls, so it is reset before each use.
    ucnv_reset(c);
    // Two bytes per UTF-16 unit plus one gives room to spare, e.g. 5 characters get an 11-byte
    // buffer that is then truncated to the n bytes written.
    QByteArray out(text.size() * 2 + 1, '\0');
    UErrorCode e = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(c, out.data(), int32_t(out.size()),
                                      reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), &e);
    // A failure, including a buffer too small, yields an empty array rather than a partial one.
    if (U_FAILURE(e))
        return QByteArray();
    out.truncate(n);
    return out;
}

QString Ansi_Text(const QByteArray &bytes)
{
    UConverter *c = ansiConverter();
    if (!c)
        return QString::fromLatin1(bytes);
    ucnv_reset(c);
    QString out(bytes.size() * 2 + 1, QChar(0));
    UErrorCode e = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(c, reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                                    bytes.constData(), int32_t(bytes.size()), &e);
    if (U_FAILURE(e))
        return QString();
    // Trims the buffer to the n UTF-16 units the conversion wrote.
    out.truncate(n);
    return out;
}

// --- the socket -------------------------------------------------------------------
Winsock::Winsock(QObject *parent) : QObject(parent), sock_(new QUdpSocket(this))
{
    connect(sock_, &QUdpSocket::readyRead, this, &Winsock::readPending);
}

Winsock::~Winsock() = default;

void Winsock::setRemoteHost(const QString &host)
{
    // Only a changed host text forces a new lookup; setting the same name keeps the cached
    // addresses.
    if (host != remoteHost_) {
        remoteHost_ = host;
        resolved_ = false;
    }
}

void Winsock::setLocalPort(int port)
{
    if (port == localPort_)
        return;
    localPort_ = port;
    // An unbound socket takes the new port at its next Bind; a bound one is rebound at once.
    if (isBound()) {
        Close();
        Bind();
    }
}

void Winsock::setRemotePort(int port) { remotePort_ = port; }

bool Winsock::isBound() const { return sock_->state() == QAbstractSocket::BoundState; }

quint16 Winsock::BoundPort() const { return isBound() ? sock_->localPort() : 0; }

void Winsock::Close() { sock_->abort(); }

bool Winsock::Bind()
{
    if (isBound())
        return true;
    // An out-of-range port skips both configured-port attempts, e.g. 70000 goes straight to Any
    // with port 0, which the system picks.
    const bool portOk = localPort_ >= 0 && localPort_ <= 65535;
    const auto tryBind = [this](const QHostAddress &a, quint16 p) {
        // Aborting before each attempt clears the state a failed bind left behind.
        sock_->abort();
        return sock_->bind(a, p, QAbstractSocket::DontShareAddress);
    };
    // The configured port first; any free port when it cannot be had.
    if (portOk && tryBind(QHostAddress::Any, quint16(localPort_)))
        return true;
    // Any before AnyIPv4 tries a dual-stack socket first; the IPv4-only binds are tried only when
    // that fails.
    if (tryBind(QHostAddress::Any, 0))
        return true;
    if (portOk && tryBind(QHostAddress::AnyIPv4, quint16(localPort_)))
        return true;
    return tryBind(QHostAddress::AnyIPv4, 0);
}

QList<QHostAddress> Winsock::Remote_Addresses()
{
    // An empty or unresolvable host is also cached, as an empty list, so the blocking lookup is
    // not repeated for the same name.
    if (resolved_)
        return addresses_;
    resolved_ = true;
    addresses_.clear();
    accepted_.clear();
    const QString host = remoteHost_.trimmed();
    if (host.isEmpty())
        return addresses_;
    QHostAddress literal;
    // A literal address is used as written, with no lookup.
    if (literal.setAddress(host)) {
        addresses_ << literal;
    } else {
        // IPv4 results are listed before the rest, so SendData, which uses only the first address,
        // picks IPv4 when there is one.
        const QList<QHostAddress> all = QHostInfo::fromName(host).addresses();
        for (const QHostAddress &a : all)
            if (a.protocol() == QAbstractSocket::IPv4Protocol)
                addresses_ << a;
        for (const QHostAddress &a : all)
            if (a.protocol() != QAbstractSocket::IPv4Protocol)
                addresses_ << a;
    }
    // The accepted senders start as the resolved addresses.
    accepted_ = addresses_;
    // A name of this computer may resolve to an address the other program
    // does not answer from (127.0.1.1): every own address is then the host.
    if (Is_This_Computer_Name(host))
        accepted_ << QNetworkInterface::allAddresses() << QHostAddress(QHostAddress::LocalHost)
                  << QHostAddress(QHostAddress::LocalHostIPv6);
    return addresses_;
}

bool Winsock::Is_From_Remote(const QHostAddress &sender)
{
    // Fills accepted_ when the host has not been resolved yet.
    Remote_Addresses();
    for (const QHostAddress &a : std::as_const(accepted_))
        if (a.isEqual(sender, QHostAddress::TolerantConversion))
            return true;
    return false;
}

void Winsock::fail(long number, const QString &text)
{
    errNumber_ = number;
    errText_ = text;
}

bool Winsock::SendData(const QByteArray &bytes)
{
    // Clearing first makes Error_Number 0 after a successful send.
    errNumber_ = 0;
    errText_.clear();
    if (!Bind()) {
        // The numbers are the Windows Sockets error codes for each case, e.g. 10048 for an address
        // in use.
        fail(10048, QStringLiteral("Address in use: ") + sock_->errorString());
        return false;
    }
    if (remotePort_ <= 0 || remotePort_ > 65535) {
        fail(10049, QStringLiteral("Invalid remote port ") + QString::number(remotePort_));
        return false;
    }
    const QList<QHostAddress> addrs = Remote_Addresses();
    if (addrs.isEmpty()) {
        fail(11001, QStringLiteral("Host not found: ") + remoteHost_);
        return false;
    }
    QHostAddress to = addrs.first();
    // An IPv4-only socket cannot reach an IPv6 address, so this fails before writing.
    if (sock_->localAddress().protocol() == QAbstractSocket::IPv4Protocol
        && to.protocol() != QAbstractSocket::IPv4Protocol) {
        fail(10047, QStringLiteral("No IPv4 address for ") + remoteHost_);
        return false;
    }
    const qint64 n = sock_->writeDatagram(bytes, to, quint16(remotePort_));
    // A short write or -1 both count as failure.
    if (n != bytes.size()) {
        fail(10040, sock_->errorString());
        return false;
    }
    return true;
}

bool Winsock::SendLong(qint32 value)
{
    QByteArray b(4, '\0');
    // E.g. 1 is sent as the bytes 01 00 00 00.
    qToLittleEndian(value, b.data());
    return SendData(b);
}

void Winsock::readPending()
{
    // Drain what is waiting first, then hand the datagrams on. Qt emits no
    // readyRead from inside this handler, and leaves a datagram socket's
    // reading off until the next read: whatever came while the handlers ran
    // (a handler that runs the event loop) is read here, before returning,
    // or it would wait in the socket for good.
    for (int round = 0; round < 100 && sock_->hasPendingDatagrams(); ++round) {
        QList<QByteArray> arrived;
        for (int i = 0; i < 1000 && sock_->hasPendingDatagrams(); ++i) {
            const QNetworkDatagram d = sock_->receiveDatagram();
            // An invalid datagram ends the current round.
            if (!d.isValid())
                break;
            if (acceptOnlyRemote_ && !Is_From_Remote(d.senderAddress()))
                continue;
            arrived << d.data();
        }
        for (const QByteArray &d : std::as_const(arrived))
            Q_EMIT DataArrival(d);
    }
}
