#include "support/fakesms.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QThread>
#include <QUdpSocket>

FakeSmsServer::FakeSmsServer(const QHostAddress &address, quint16 port) : sock_(new QUdpSocket(this))
{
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
        received.append({d.data(), d.senderAddress(), quint16(d.senderPort())});
    }
}

bool FakeSmsServer::waitFor(int count, int ms)
{
    QDeadlineTimer deadline(ms);
    while (received.size() < count && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return received.size() >= count;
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
    return QByteArray::number(qlonglong(station)).rightJustified(3, '0') + QByteArray::number(status)
           + QByteArray::number(code).rightJustified(15, '0');
}

void Pump_Events(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}
