// Helpers shared by the core's database routines (not for other folders).
#pragma once

#include "platform/db/Db.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>

namespace core_detail {

inline constexpr int CommandTimeout = 15;

// A connection on LocalConnStr with the usual command time-out.
db::Connection openLocal(int timeoutSeconds = CommandTimeout);
// The bank file opened directly with its password.
db::Connection openLocalFile(const QString& path, const QString& password);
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

// Runs a walk of row-by-row writes on the local bank in one transaction, for
// speed. As without one, what was written before a failure stays written: the
// transaction is committed either way. False when the walk failed.
bool walkInTransaction(db::Connection& c, const std::function<void()>& walk);

// Table and column names are put into SQL text: only plain names pass.
bool isPlainName(const QString& name);

} // namespace core_detail
