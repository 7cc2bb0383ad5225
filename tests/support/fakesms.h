// A small stand-in for the outside SMS server program, on real UDP: it
// records every datagram with its source and sends replies on demand,
// well-formed or not.
#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>

class QUdpSocket;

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
    // Runs the event loop until `count` datagrams have arrived or `ms` passed.
    bool waitFor(int count, int ms = 3000);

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
