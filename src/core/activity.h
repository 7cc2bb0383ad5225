// Activity datagrams to the server computer.
#pragma once
#include <QString>

// Builds the text of one activity datagram.
QString Activity_Message(long kind, const QString &text);
// Builds and sends one activity datagram; fire and forget.
void Mdl_Send_Server(long kind, const QString &text);
// Sets Server_Host, Name_Com and the activity socket; true on the server computer.
bool Mdl_Server_Host();
