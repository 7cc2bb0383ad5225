#include "core/activity.h"
#include "core/globals.h"
#include <QHostInfo>

QString Activity_Message(long kind, const QString &text)
{
    return QString::number(kind) + QLatin1Char('(') + Name_Com + QLatin1Char('\\') + Name_U_Active
           + QStringLiteral(") : ") + QStringLiteral(" Date = ") + Date_Today + QStringLiteral(" [") + text
           + QLatin1Char(']');
}

void Mdl_Send_Server(long kind, const QString &text)
{
    // The activity socket lives on the holder form; until it is set up the
    // datagram has nowhere to go.
    Q_UNUSED(kind);
    Q_UNUSED(text);
}

bool Mdl_Server_Host()
{
    QString host = Con_Server.section(QLatin1Char('\\'), 0, 0);
    Server_Host = host;
    const QString local = QHostInfo::localHostName();
    if (host.compare(QLatin1String("(Local)"), Qt::CaseInsensitive) == 0 || host == QLatin1String("."))
        Server_Host = local;
    Name_Com = local;
    return local.toUpper() == Server_Host.toUpper();
}
