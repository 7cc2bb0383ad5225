#include "support/fakesms.h"
#include "core/winsock.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QThread>
#include <QUdpSocket>

FakeSmsServer::FakeSmsServer(const QHostAddress &address, quint16 port) : sock_(new QUdpSocket(this))
{
    // DontShareAddress makes the bind fail when the port is already taken, and isListening reports
    // that; port 0 lets the system choose, and port() reads the choice back.
    sock_->bind(address, port, QAbstractSocket::DontShareAddress);
    connect(sock_, &QUdpSocket::readyRead, this, &FakeSmsServer::readPending);
}

FakeSmsServer::~FakeSmsServer() = default;

bool FakeSmsServer::isListening() const { return sock_->state() == QAbstractSocket::BoundState; }
quint16 FakeSmsServer::port() const { return sock_->localPort(); }
QHostAddress FakeSmsServer::address() const { return sock_->localAddress(); }

void FakeSmsServer::readPending()
{
    while (sock_->hasPendingDatagrams()) {
        const QNetworkDatagram d = sock_->receiveDatagram();
        if (!d.isValid())
            break;
        // The datagram is recorded before any answer; an empty answer sends nothing back.
        received.append({d.data(), d.senderAddress(), quint16(d.senderPort())});
        if (answer) {
            const QByteArray back = answer(d.data());
            if (!back.isEmpty())
                sock_->writeDatagram(back, d.senderAddress(), quint16(d.senderPort()));
        }
    }
}

bool FakeSmsServer::waitFor(int count, int ms)
{
    // Pumps events until count datagrams are recorded; the result is true when enough arrived,
    // even if the deadline ran out at the same moment.
    QDeadlineTimer deadline(ms);
    while (received.size() < count && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return received.size() >= count;
}

static const QByteArray Settle_Marker = QByteArrayLiteral("\x01settle-marker\x01");

int FakeSmsServer::settle(int ms)
{
    // A socket bound to an any-address cannot be sent to, so the marker goes to the loopback
    // address instead.
    QHostAddress to = address();
    if (to.isNull() || to == QHostAddress::Any || to == QHostAddress::AnyIPv4 || to == QHostAddress::AnyIPv6)
        to = QHostAddress::LocalHost;
    QUdpSocket marker;
    if (marker.writeDatagram(Settle_Marker, to, port()) != Settle_Marker.size())
        return -1;
    // The marker is taken out of received so that counts and last() reflect only real traffic;
    // settle returns the count left, or -1 when sending fails or the marker does not arrive in
    // time.
    const auto arrived = [this] {
        for (qsizetype i = 0; i < received.size(); ++i)
            if (received[i].data == Settle_Marker) {
                received.removeAt(i);
                return true;
            }
        return false;
    };
    QDeadlineTimer deadline(ms);
    while (!arrived()) {
        if (deadline.hasExpired())
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return int(received.size());
}

bool Wait_Handled(Winsock &to, FakeSmsServer &from, int ms)
{
    bool seen = false;
    const QMetaObject::Connection c = QObject::connect(&to, &Winsock::DataArrival, [&seen](const QByteArray &d) {
        seen = seen || d == Settle_Marker;
    });
    // Sent again now and then: a flood that fills the socket's buffer drops
    // datagrams, the marker among them.
    QDeadlineTimer deadline(ms);
    // A zero deadline has already expired, so the first pass sends the marker at once.
    QDeadlineTimer again(0);
    while (!seen && !deadline.hasExpired()) {
        if (again.hasExpired()) {
            from.sendTo(Settle_Marker, QHostAddress::LocalHost, to.BoundPort());
            again.setRemainingTime(200);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    QObject::disconnect(c);
    // What the handlers left for the event loop (a reply's box is shown by
    // a timer once the socket's handler has returned) runs before the caller looks.
    if (seen)
        QCoreApplication::processEvents();
    return seen;
}

bool Aim_At(Winsock &wns, quint16 port)
{
    wns.Close();
    wns.setRemoteHost(QStringLiteral("127.0.0.1"));
    wns.setLocalPort(0);
    wns.setRemotePort(port);
    return wns.Bind();
}

bool Reply_Handled(Winsock &wns, FakeSmsServer &server, long station, qint64 code, const QList<int> &statuses)
{
    for (int status : statuses)
        if (!server.reply(FakeSmsServer::Reply(station, status, code)))
            return false;
    // An empty status list sends nothing and skips the wait; a failed reply (nothing received yet,
    // so no sender) returns false at once.
    return statuses.isEmpty() || Wait_Handled(wns, server);
}

QList<QByteArray> Drain_Datagrams(QUdpSocket &listener, bool *ok, int ms)
{
    QList<QByteArray> out;
    QUdpSocket marker;
    const bool sent = marker.writeDatagram(Settle_Marker, QHostAddress::LocalHost, listener.localPort()) == Settle_Marker.size();
    bool seen = false;
    QDeadlineTimer deadline(ms);
    while (sent && !seen && !deadline.hasExpired()) {
        while (listener.hasPendingDatagrams()) {
            // The buffer is sized to the pending datagram so it is read whole; datagrams behind
            // the marker stay unread.
            QByteArray b(int(listener.pendingDatagramSize()), 0);
            listener.readDatagram(b.data(), b.size());
            if (b == Settle_Marker) {
                seen = true;
                break;
            }
            out << b;
        }
        if (!seen) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
    }
    if (ok)
        *ok = seen;
    return out;
}

bool FakeSmsServer::sendTo(const QByteArray &bytes, const QHostAddress &to, quint16 port)
{
    return sock_->writeDatagram(bytes, to, port) == bytes.size();
}

bool FakeSmsServer::reply(const QByteArray &bytes)
{
    if (received.isEmpty())
        return false;
    return sendTo(bytes, received.last().sender, received.last().senderPort);
}

QByteArray FakeSmsServer::Reply(long station, int status, qint64 code)
{
    // Station 7, status 2, code 12345 give "007" + "2" + "000000000012345"; the status is not
    // padded, and longer values are not cut.
    return QByteArray::number(qlonglong(station)).rightJustified(3, '0') + QByteArray::number(status)
           + QByteArray::number(code).rightJustified(15, '0');
}

void Pump_Events(int ms)
{
    // Pumping always runs the full ms, whatever arrives.
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}
