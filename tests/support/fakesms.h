// A small stand-in for the outside SMS server program, on real UDP: it
// records every datagram with its source and sends replies on demand,
// well-formed or not.
#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <functional>

class QUdpSocket;
class Winsock;

class FakeSmsServer : public QObject
{
    Q_OBJECT
public:
    struct Datagram
    {
        QByteArray data;
        QHostAddress sender;
        quint16 senderPort = 0;
    };

    // Listens on `address`:`port` (0: any free port).
    explicit FakeSmsServer(const QHostAddress &address = QHostAddress(QHostAddress::LocalHost), quint16 port = 0);
    ~FakeSmsServer() override;
    bool isListening() const;
    quint16 port() const;
    QHostAddress address() const;

    QList<Datagram> received;
    // When set, called for every datagram that arrives; a non-empty result
    // goes back to its sender at once, as the real server's reply would.
    std::function<QByteArray(const QByteArray &)> answer;
    // Runs the event loop until `count` datagrams have arrived or `ms` passed.
    bool waitFor(int count, int ms = 10000);
    // Runs the event loop until everything sent to this server before the
    // call has arrived, and gives the number received: a marker sent last,
    // from a socket of its own, arrives after them (loopback keeps the order)
    // and is not kept. -1 when the marker does not come within `ms`.
    int settle(int ms = 10000);

    // Sends raw bytes to an address and port.
    bool sendTo(const QByteArray &bytes, const QHostAddress &to, quint16 port);
    // Sends raw bytes back to where the last recorded datagram came from.
    bool reply(const QByteArray &bytes);

    // A well-formed 19-character reply: station (3 digits), status (1),
    // record code (15 digits).
    static QByteArray Reply(long station, int status, qint64 code);

private:
    void readPending();
    QUdpSocket *sock_;
};

// Runs the event loop for `ms` milliseconds.
void Pump_Events(int ms);

// Runs the event loop until `to` has handed on (DataArrival) a marker that
// `from` sends to it now; everything that reached `to` before the marker
// has been handled by then. False when it does not come within `ms`.
bool Wait_Handled(Winsock &to, FakeSmsServer &from, int ms = 10000);

// Aims `wns` at `port` on 127.0.0.1, bound afresh to a free port of its
// own (replies to what it sent before do not reach it there). True when bound.
bool Aim_At(Winsock &wns, quint16 port);

// Sends `server`'s replies of station `station` for record `code`, one per
// status in `statuses`, back to where its last datagram came from, and runs
// the event loop until `wns` has handled them. True then, and for none.
bool Reply_Handled(Winsock &wns, FakeSmsServer &server, long station, qint64 code, const QList<int> &statuses);

// Reads every datagram that reached `listener` (bound on loopback) before
// the call, waiting for a marker sent after them instead of a fixed time.
// Sets *ok false when the marker does not come within `ms`.
QList<QByteArray> Drain_Datagrams(QUdpSocket &listener, bool *ok = nullptr, int ms = 10000);
