// The register of the workstations allowed to work with the databases, and
// the check that admits this computer at start.
#pragma once
#include <QString>
#include <QStringList>

// Creates the register Sysclient in the main database when it is missing.
bool Mdl_Create_Sysclient();
// The statements that make it.
QStringList Sysclient_Statements();
// Admits this computer by its enciphered name: false when it is not
// registered (unless in the service mode) or outside its allowed hours
// by the server's clock. Sets ID_Sys to the workstation's number (0 when
// not registered) and shows the refusal messages itself.
bool Mdl_Client_Access(const QString &encipheredName);
// The station number of the database-server computer: the highest number
// below 1000 that no registered workstation holds (0 when none is free).
long Server_Station_Number();
