#include "LocalAccess.h"

#include "core/VokMain.h"
#include "platform/db/DbLog.h"

#include <QScopeGuard>

namespace core_detail {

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
    // A full disk makes the engine roll the whole walk back by itself.
    if (c.inTransaction())
        c.commit();
    return ok;
}

namespace {

// Pages a whole-table rewrite may hold in memory: its one transaction dirties
// the table and its rebuilt indexes whole (about 3 MB on a bank of 100,000
// questions, more than the engine's default cache of 2 MB), and pages that
// spill out of the cache are written to the log twice.
constexpr int RewriteCacheKiB = 16384;

} // namespace

int rewriteWholeTable(db::Connection& c, const QString& table, const QString& statement, const db::Params& params)
{
    const int cacheSize = c.scalar(QStringLiteral("PRAGMA cache_size")).toInt();
    c.execute(QStringLiteral("PRAGMA cache_size = -%1").arg(RewriteCacheKiB));
    const auto restoreCache = qScopeGuard([&c, cacheSize] {
        try {
            c.execute(QStringLiteral("PRAGMA cache_size = %1").arg(cacheSize));
        } catch (const db::Error& e) {
            db::logFault(lcLocalDb(), "rewriteWholeTable", e);
        }
    });
    db::Transaction t(c);
    db::Recordset indexes = c.query(
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"),
        {table});
    for (indexes.MoveFirst(); !indexes.isEOF(); indexes.MoveNext())
        c.execute(QStringLiteral("DROP INDEX ") + indexes.text(QStringLiteral("name")));
    const int written = c.execute(statement, params);
    for (indexes.MoveFirst(); !indexes.isEOF(); indexes.MoveNext())
        c.executeScript(indexes.text(QStringLiteral("sql")));
    t.commit();
    return written;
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
