#include "LocalAccess.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "platform/db/DbLog.h"

#include <cmath>
#include <limits>

namespace core_detail {

db::Connection openLocal(int timeoutSeconds)
{
    return db::Connection::open(LocalConnStr, timeoutSeconds);
}

db::Connection openLocalFile(const QString& path, const QString& password)
{
    return db::Connection::open(db::localConnectionString(path, password), CommandTimeout);
}

db::Connection openRemote(int timeoutSeconds)
{
    return db::Connection::open(RemoteConnStr, timeoutSeconds);
}

bool walkInTransaction(db::Connection& c, const std::function<void()>& walk)
{
    c.begin();
    bool ok = true;
    try {
        walk();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "walkInTransaction", e);
        ok = false;
    }
    c.commit();
    return ok;
}

QString textIfSet(const db::Recordset& rs, const QString& field)
{
    const QString s = rs.text(field);
    return s > QString() ? s : QString();
}

QString textIfNotBlank(const db::Recordset& rs, const QString& field)
{
    const QString s = rs.text(field);
    return SortsAfterBlank(s) ? s : QString();
}

int readInt(const db::Recordset& rs, const QString& field, int ifNull)
{
    if (rs.isNull(field))
        return ifNull;
    const double d = std::nearbyint(rs.toDouble(field));
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
        throw db::Error(QStringLiteral("数值溢出：") + field);
    return static_cast<int>(d);
}

std::uint8_t readByte(const db::Recordset& rs, const QString& field, std::uint8_t ifNull)
{
    if (rs.isNull(field))
        return ifNull;
    const double d = std::nearbyint(rs.toDouble(field));
    if (!(d >= 0 && d <= 255))
        throw db::Error(QStringLiteral("数值溢出：") + field);
    return static_cast<std::uint8_t>(d);
}

QDateTime readDate(const db::Recordset& rs, const QString& field, const QDateTime& ifNull)
{
    return rs.toDateTime(field, ifNull);
}

bool isPlainName(const QString& name)
{
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    }
    return true;
}

} // namespace core_detail
