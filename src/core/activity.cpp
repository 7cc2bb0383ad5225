/*
 * Locates the activity server and sends activity messages to it over one socket kept for the whole
 * process. Mdl_Server_Host must run first: it reads the server's machine name, turns other names
 * for this computer into its host name, aims the socket there with ports from system-wide
 * settings, and sets the local name used in messages. Mdl_Send_Server then formats a message and
 * sends it, doing nothing while no remote host is set.
 */
#include "core/activity.h"
#include "core/globals.h"
#include "core/serversettings.h"
#include "core/winsock.h"
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSettings>

Winsock &Activity_Socket()
{
    // Created on first use and kept until the process ends.
    static Winsock *s = new Winsock;
    return *s;
}

// A stored value that is not a number or lies outside 0..65535 falls back to def, so "70000" gives
// def.
static int portSetting(const char *name, int def)
{
    QSettings s(QSettings::SystemScope, QStringLiteral("CharityBox"), QStringLiteral("CharityBox"));
    bool ok = false;
    const int v = s.value(QStringLiteral("Activity/") + QLatin1String(name), def).toInt(&ok);
    return ok && v >= 0 && v <= 65535 ? v : def;
}

int Activity_Local_Port() { return portSetting("LocalPort", 10); }
int Activity_Remote_Port() { return portSetting("RemotePort", 11); }

bool Is_This_Computer_Name(const QString &host)
{
    const QString h = host.trimmed();
    if (h.isEmpty())
        return false;
    if (h.compare(QLatin1String("(Local)"), Qt::CaseInsensitive) == 0 || h == QLatin1String("."))
        return true;
    const QString local = QHostInfo::localHostName();
    if (h.compare(local, Qt::CaseInsensitive) == 0)
        return true;
    const QString domain = QHostInfo::localDomainName();
    // The full name, such as "pc1.corp" for host "pc1" in domain "corp", is tried only when a
    // domain is known.
    return !domain.isEmpty() && h.compare(local + QLatin1Char('.') + domain, Qt::CaseInsensitive) == 0;
}

bool Is_This_Computer(const QString &host)
{
    const QString h = host.trimmed();
    if (Is_This_Computer_Name(h) || h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress a;
    if (!a.setAddress(h))
        return false;
    if (a.isLoopback())
        return true;
    // TolerantConversion lets an IPv4 address match its IPv4-mapped IPv6 form.
    const auto own = QNetworkInterface::allAddresses();
    for (const QHostAddress &o : own)
        if (o.isEqual(a, QHostAddress::TolerantConversion))
            return true;
    return false;
}

QString Activity_Message(long kind, const QString &text)
{
    // Kind 3 and text "x" give "3(Name_Com\Name_U_Active) :  Date = Date_Today [x]", with two
    // spaces after the colon.
    return QString::number(kind) + QLatin1Char('(') + Name_Com + QLatin1Char('\\') + Name_U_Active
           + QStringLiteral(") : ") + QStringLiteral(" Date = ") + Date_Today + QStringLiteral(" [") + text
           + QLatin1Char(']');
}

void Mdl_Send_Server(long kind, const QString &text)
{
    // Fire and forget: a failure (no host, no port, unresolvable name) is
    // neither retried nor shown.
    Winsock &s = Activity_Socket();
    if (s.RemoteHost().isEmpty())
        return;
    s.SendText(Activity_Message(kind, text));
}

bool Mdl_Server_Host()
{
    if (Load_Holder_Form)
        Load_Holder_Form();
    const QString host = Server_Address().machine;
    const QString local = QHostInfo::localHostName();
    // Every other way of naming this computer becomes its host name; the
    // name itself stays as written.
    Server_Host = Is_This_Computer(host) && host.compare(local, Qt::CaseInsensitive) != 0 ? local : host;
    const bool isServer = local.toUpper() == Server_Host.toUpper();
    Winsock &s = Activity_Socket();
    s.setRemoteHost(Server_Host);
    Name_Com = local;
    s.setLocalPort(Activity_Local_Port());
    s.setRemotePort(Activity_Remote_Port());
    return isServer;
}
