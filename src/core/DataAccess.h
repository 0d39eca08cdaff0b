// How routines reach the two banks: a connection on the local bank
// (LocalConnStr) or on the central bank in use (RemoteConnStr) with the
// command time-out a routine's statement gets, and the readings of stored
// columns that routines share. Every folder's routines open their
// connections here; a window opens none but its own bound recordset.
#pragma once

#include "platform/db/Db.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

// The command time-out of a routine's statements, in seconds.
inline constexpr int CommandTimeout = 15;
// The longer time-out of the statements that name none of their own (the
// data layer's old default): the remote paper list, the profile routines and
// the building of question sets.
inline constexpr int DefaultCommandTimeout = 30;

// A connection on LocalConnStr.
db::Connection openLocal(int timeoutSeconds = CommandTimeout);
// A bank file opened directly with its password.
db::Connection openLocalFile(const QString& path, const QString& password, int timeoutSeconds = CommandTimeout);
// A connection on RemoteConnStr (the central bank in use).
db::Connection openRemote(int timeoutSeconds = CommandTimeout);

// The column's text when it sorts after the empty text, else "".
QString textIfSet(const db::Recordset& rs, const QString& field);
// The column's text when it sorts after a single blank, else "".
QString textIfNotBlank(const db::Recordset& rs, const QString& field);
// A whole number; ifNull when the column holds no value. Throws db::Error
// when the value does not fit 32 bits.
int readInt(const db::Recordset& rs, const QString& field, int ifNull);
// An unsigned byte; throws db::Error for a value outside 0..255.
std::uint8_t readByte(const db::Recordset& rs, const QString& field, std::uint8_t ifNull);
QDateTime readDate(const db::Recordset& rs, const QString& field, const QDateTime& ifNull);
