// A UDP socket with the properties the program's sockets expose: a remote
// host and port to send to, a local port to receive on, one datagram per
// send, and an arrival signal per received datagram.
//
// Texts travel in the workstation's ANSI code page (Windows-1256 for the
// Persian programs on the other end): Ansi_Bytes/Ansi_Text convert.
#pragma once
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

class QUdpSocket;

// Program text to Windows-1256 bytes, one byte a character; a character the
// code page cannot hold becomes its closest form or "?".
QByteArray Ansi_Bytes(const QString &text);
// Windows-1256 bytes back to text.
QString Ansi_Text(const QByteArray &bytes);

class Winsock : public QObject
{
    Q_OBJECT
public:
    explicit Winsock(QObject *parent = nullptr);
    ~Winsock() override;

    QString RemoteHost() const { return remoteHost_; }
    int LocalPort() const { return localPort_; }
    int RemotePort() const { return remotePort_; }
    void setRemoteHost(const QString &host);
    // A changed local port takes effect at once when the socket is bound.
    void setLocalPort(int port);
    void setRemotePort(int port);

    // Binds the local port; when that port cannot be bound (held by another
    // program, out of range, or privileged) any free port. True when bound.
    bool Bind();
    bool isBound() const;
    quint16 BoundPort() const;
    void Close();

    // Sends one datagram to RemoteHost:RemotePort (binding first when
    // needed). False on failure, with Error_Number/Error_Text set.
    bool SendData(const QByteArray &bytes);
    bool SendText(const QString &text) { return SendData(Ansi_Bytes(text)); }
    // A 32-bit whole number as 4 little-endian bytes.
    bool SendLong(qint32 value);
    long Error_Number() const { return errNumber_; }
    QString Error_Text() const { return errText_; }

    // When on, datagrams from any computer other than RemoteHost are dropped
    // before DataArrival.
    void setAcceptOnlyRemote(bool on) { acceptOnlyRemote_ = on; }
    bool Is_From_Remote(const QHostAddress &sender);

    // The addresses RemoteHost resolves to (IPv4 first); resolved once per host.
    QList<QHostAddress> Remote_Addresses();

Q_SIGNALS:
    // One received datagram that passed the sender check.
    void DataArrival(const QByteArray &data);

private:
    void readPending();
    void fail(long number, const QString &text);
    QUdpSocket *sock_ = nullptr;
    QString remoteHost_;
    int localPort_ = 0;
    int remotePort_ = 0;
    bool acceptOnlyRemote_ = false;
    bool resolved_ = false;
    QList<QHostAddress> addresses_;
    QList<QHostAddress> accepted_;
    long errNumber_ = 0;
    QString errText_;
};
