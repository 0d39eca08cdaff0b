// The classification lists from the central bank: the five local list tables
// replaced by the server's rows of the same tables. Only the local bank
// changes; the lists in memory were loaded at start-up and stay as they are
// until the program starts again.
#pragma once

#include <QString>
#include <QStringList>

// The five list tables in the order they are replaced.
const QStringList& ClassListTables();

// Replaces 列位置, 列阶段, 列类别, 列性质 and 列难度, in that order. Each table
// is emptied and refilled in one local transaction, so a table whose copy
// fails or brings no row keeps its former rows. False at the first such
// table; the tables after it are not touched.
bool DownloadClassLists();

// Deletes every row of one of the five local list tables (own connection,
// 15-second time-out). False on an error or for any other name.
bool ClearLocalTable(const QString& table);

// Appends every row of the server's table to the local table of the same
// name, all of them or none: the number of rows, -1 on an error or for a name
// that is not one of the five.
int CopyTableFromServer(const QString& table);
