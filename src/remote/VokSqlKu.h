// The server link: whether the central bank answers, and on which of the two
// configured connection strings. Every test reads the versions the server
// publishes and its clock, which becomes ServerToday.
#pragma once

#include <QString>

// Runs the server function ReadVb6SqlVersion on the connection string (its
// own connection, 15-second time-out). Success sets RemoteProgramVersion,
// RemoteBaseVersion and ServerToday from the server; any failure sets the
// versions to 0 and ServerToday to EmptyDate. Shows no message.
bool ReadServerVersion(const QString& connStr);

// The same test for a connection string that is not the one in use (the
// update and private-server windows); same effects.
bool ServerReachable(const QString& connStr);

// Tests RemoteConnStr; when it fails and is not the backup string, switches
// RemoteConnStr to RemoteConnStrBackup for the rest of the run and tests that.
// False only after it has shown its own message.
bool EnsureRemoteConnection();
