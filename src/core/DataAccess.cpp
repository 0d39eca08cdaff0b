/*
 * Opens connections to the local and central banks and turns stored columns into checked C++
 * values. Each opener makes a new connection with the caller's time-out. The number readers settle
 * a missing value first, then round, then check the range before narrowing.
 */
#include "core/DataAccess.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"

#include <cmath>
#include <limits>

db::Connection openLocal(int timeoutSeconds)
{
    return db::Connection::open(LocalConnStr, timeoutSeconds);
}

db::Connection openLocalFile(const QString& path, const QString& password, int timeoutSeconds)
{
    return db::Connection::open(db::localConnectionString(path, password), timeoutSeconds);
}

db::Connection openRemote(int timeoutSeconds)
{
    return db::Connection::open(RemoteConnStr, timeoutSeconds);
}

QString textIfSet(const db::Recordset& rs, const QString& field)
{
    const QString s = rs.text(field);
    return s > QString() ? s : QString();
}

QString textIfNotBlank(const db::Recordset& rs, const QString& field)
{
    const QString s = rs.text(field);
    // A text starting with a control character, such as a tab, sorts before the blank and is
    // dropped too, whatever follows it.
    return SortsAfterBlank(s) ? s : QString();
}

int readInt(const db::Recordset& rs, const QString& field, int ifNull)
{
    if (rs.isNull(field))
        return ifNull;
    const double d = std::nearbyint(rs.toDouble(field));
    // The negated test also catches NaN, for which both comparisons are false; casting it or an
    // out-of-range double to int would be undefined.
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
        throw db::Error(QStringLiteral("数值溢出：") + field);
    return static_cast<int>(d);
}

std::uint8_t readByte(const db::Recordset& rs, const QString& field, std::uint8_t ifNull)
{
    if (rs.isNull(field))
        return ifNull;
    const double d = std::nearbyint(rs.toDouble(field));
    // Tested after rounding: 255.4 passes as 255, while 255.5 becomes 256 and throws.
    if (!(d >= 0 && d <= 255))
        throw db::Error(QStringLiteral("数值溢出：") + field);
    return static_cast<std::uint8_t>(d);
}

QDateTime readDate(const db::Recordset& rs, const QString& field, const QDateTime& ifNull)
{
    return rs.toDateTime(field, ifNull);
}
