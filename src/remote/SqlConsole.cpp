#include "remote/SqlConsole.h"

#include "core/DataAccess.h"
#include "core/VokMain.h"
#include "core/VokRemoteUser.h"
#include "platform/db/Db.h"
#include "platform/db/DbLog.h"

#include <functional>

namespace {

constexpr int ReadTimeoutSeconds = 20;
constexpr int ChangeTimeoutSeconds = 30;

db::Connection openBank(ConsoleBank bank, int timeoutSeconds)
{
    return bank == ConsoleBank::Central ? openRemote(timeoutSeconds) : openLocal(timeoutSeconds);
}

void logFailure(ConsoleBank bank, const char* routine, const db::Error& e)
{
    db::logFault(bank == ConsoleBank::Central ? lcRemoteDb() : lcLocalDb(), routine, e);
}

QString failureText(const db::Error& e)
{
    if (e.detail().isEmpty() || e.detail() == e.description())
        return e.description();
    return e.description() + QStringLiteral("\r\n") + e.detail();
}

// A change on the bank, confined to rows.
ConsoleChange change(ConsoleBank bank, const char* routine, const std::function<int(db::Connection&)>& run)
{
    try {
        db::Connection c = openBank(bank, ChangeTimeoutSeconds);
        const db::RowsOnly typed(c);
        return {true, run(c), {}};
    } catch (const db::Error& e) {
        logFailure(bank, routine, e);
        return {false, 0, failureText(e)};
    }
}

bool isCentralAccountTable(ConsoleBank bank, const QString& table)
{
    if (table.trimmed() != QStringLiteral("用户表"))
        return false;
    try {
        return db::parseConnectionString(ConsoleConnStr(bank)).engine == db::Engine::PostgreSQL;
    } catch (const db::Error&) {
        return false;   // the write itself then reports the unusable string
    }
}

// The typed condition selects the accounts as an argument of the call, so
// with the login role's rights; the server function then proves the current
// user by his credential, which travels as a parameter and so never shows in
// statement text or the server's log. The condition stands on lines of its
// own: a trailing comment cannot swallow the rest.
int writeAccounts(db::Connection& c, const QString& column, const QString& condition, const QString& value)
{
    const QString accounts = QStringLiteral("ARRAY(SELECT 用户号 FROM 用户表\n") + condition
        + QStringLiteral("\n)::text[]");
    const QString sql = QStringLiteral("SELECT brx_set_account_values(?::text, ?::text, ") + accounts
        + QStringLiteral(", ?::text, ?::text)");
    return c.scalar(sql, {CurrentUser.用户号, RemoteCredential(), column, value}).toInt();
}

} // namespace

const QString& ConsoleConnStr(ConsoleBank bank)
{
    return bank == ConsoleBank::Central ? RemoteConnStr : LocalConnStr;
}

std::optional<QString> ReadConsoleValue(ConsoleBank bank, const QString& table, const QString& column,
                                        const QString& condition)
{
    try {
        db::Connection c = openBank(bank, ReadTimeoutSeconds);
        const db::RowsOnly typed(c);
        const db::Recordset rs = c.query(QStringLiteral("SELECT ") + column + QStringLiteral(" AS ZiDuan FROM ") + table
                                         + QLatin1Char(' ') + condition + QStringLiteral(" LIMIT 1"));
        if (rs.RecordCount() == 0)
            return QString();
        if (rs.isNull(QStringLiteral("ZiDuan")))
            throw db::Error(QStringLiteral("所读字段无值"));
        return rs.text(QStringLiteral("ZiDuan"));
    } catch (const db::Error& e) {
        logFailure(bank, "ReadConsoleValue", e);
        return std::nullopt;
    }
}

ConsoleChange WriteConsoleValue(ConsoleBank bank, const QString& table, const QString& column, const QString& condition,
                                const QString& value)
{
    if (isCentralAccountTable(bank, table))
        return change(bank, "WriteConsoleValue",
                      [&](db::Connection& c) { return writeAccounts(c, column, condition, value); });
    // One statement: a failure changes no row.
    const QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column + QStringLiteral(" = ? ")
        + condition;
    return change(bank, "WriteConsoleValue", [&](db::Connection& c) { return c.execute(sql, {value}); });
}

ConsoleChange RunConsoleCommand(ConsoleBank bank, const QString& command)
{
    return change(bank, "RunConsoleCommand", [&](db::Connection& c) { return c.execute(command); });
}
