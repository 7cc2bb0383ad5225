// The libpq link under a connection, for the few readers that talk to the
// server directly.
#pragma once
#include <libpq-fe.h>

struct DbConn;

// The connection's own link; null when the connection is closed or not
// PostgreSQL's.
PGconn *Db_Pq_Link(const DbConn &c);
