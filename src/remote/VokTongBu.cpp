/*
 * Copies the classification lists from the central bank into the local tables of the same names.
 * Server rows are read and converted completely before the local bank is opened, so a bad value or
 * a lost connection leaves the local table as it was. DownloadClassLists replaces all the lists,
 * one transaction per table, while ClearLocalTable and CopyTableFromServer do the deleting and the
 * appending as separate steps. Table names become part of the SQL text and are therefore checked
 * against ClassListTables first.
 */
#include "remote/VokTongBu.h"

#include "core/DataAccess.h"
#include "platform/db/Db.h"
#include "platform/db/DbLog.h"

#include <limits>

namespace {

// How a value is carried from the server's row to the new local row.
enum class Carried { Whole, Text, Flag, Single };

struct ListColumn {
    const char* name;
    Carried as;
};

// This order fixes both the column names and the values of the local INSERT. A column added here
// must exist in each of the five tables on both sides, since a missing one fails the copy.
constexpr ListColumn CommonColumns[] = {
    {"排序", Carried::Whole},  {"编号", Carried::Text},   {"名称", Carried::Text},   {"英文名", Carried::Text},
    {"用户号", Carried::Text}, {"父关联", Carried::Text}, {"父计数", Carried::Whole}, {"平计数", Carried::Whole},
    {"子计数", Carried::Whole}, {"释义", Carried::Text},  {"用否", Carried::Flag},
};
constexpr ListColumn ScoreColumn{"得分", Carried::Single};   // 列性质 only

QVector<ListColumn> columnsOf(const QString& table)
{
    QVector<ListColumn> columns(std::begin(CommonColumns), std::end(CommonColumns));
    if (table == QStringLiteral("列性质"))
        columns.append(ScoreColumn);
    return columns;
}

// The names are put into SQL text: only the five fixed ones pass.
void requireListTable(const QString& table)
{
    // The db::Error is thrown inside the callers' try blocks, so an unknown name ends as their
    // ordinary failure result before any SQL is built from it.
    if (!ClassListTables().contains(table))
        throw db::Error(QStringLiteral("不是分类列表：") + table);
}

// A value without value, or one that does not convert, fails the copy.
db::Value carried(const db::Recordset& rs, const ListColumn& column)
{
    const QString name = QString::fromUtf8(column.name);
    const db::Value v = rs.value(name);
    if (!v.isValid())
        throw db::Error(name + QStringLiteral(" 无值"));
    bool ok = true;
    db::Value out;
    switch (column.as) {
    case Carried::Text:
        out = v.toString();
        break;
    case Carried::Whole: {
        const qlonglong n = v.toLongLong(&ok);
        // A value can fit 64 bits and still not an int: 3000000000 converts, but exceeds
        // 2147483647, so ok turns false and the narrowed number is never returned.
        ok = ok && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
        out = static_cast<int>(n);
        break;
    }
    case Carried::Flag:
        // Any nonzero number counts as true, so -1 and 1 both arrive as the same flag.
        out = v.toLongLong(&ok) != 0;
        break;
    case Carried::Single:
        // Rounds to single precision before widening again, so 0.1 is stored as about 0.100000001.
        out = static_cast<double>(static_cast<float>(v.toDouble(&ok)));
        break;
    }
    if (!ok)
        throw db::Error(name + QStringLiteral(" 的值无法转换：") + v.toString());
    return out;
}

// Each entry of rows holds its values in the order of columns; appendRows relies on this when it
// binds them by position.
struct ServerRows {
    QVector<ListColumn> columns;
    QVector<db::Params> rows;
};

// Every row of the server's table, read and converted before the local bank
// is touched.
ServerRows readServerRows(const QString& table)
{
    requireListTable(table);
    ServerRows out{columnsOf(table), {}};
    db::Connection remote = openRemote();
    // The values are picked by column name afterwards, so the server's column order doesn't matter
    // and extra columns are ignored.
    db::Recordset rs = remote.query(QStringLiteral("SELECT * FROM ") + table);
    out.rows.reserve(rs.RecordCount());
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        db::Params values;
        values.reserve(out.columns.size());
        for (const ListColumn& column : out.columns)
            values.append(carried(rs, column));
        out.rows.append(values);
    }
    return out;
}

void deleteRows(db::Connection& local, const QString& table)
{
    requireListTable(table);
    local.execute(QStringLiteral("DELETE FROM ") + table);
}

// Does not check the table name itself: it must be given the same name that readServerRows
// accepted for these rows. With the 11 common columns the statement gets 11 placeholders, with 得分
// it gets 12.
void appendRows(db::Connection& local, const QString& table, const ServerRows& server)
{
    QStringList names;
    for (const ListColumn& column : server.columns)
        names << QString::fromUtf8(column.name);
    const QString insert = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES (") + QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))
        + QLatin1Char(')');
    for (const db::Params& values : server.rows)
        local.execute(insert, values);
}

// One table replaced: the server's rows first, then the local delete and
// copy in one transaction that is kept only when rows arrived.
bool replaceTable(const QString& table)
{
    try {
        const ServerRows server = readServerRows(table);
        // An empty server table counts as a failure and returns before the delete, so the existing
        // local list is kept.
        if (server.rows.isEmpty()) {
            db::logFault(lcRemoteDb(), "DownloadClassLists", table + QStringLiteral(" 在服务器上没有数据"));
            return false;
        }
        db::Connection local = openLocal();
        db::Transaction t(local);
        deleteRows(local, table);
        appendRows(local, table, server);
        t.commit();
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "DownloadClassLists", e);
        return false;
    }
}

} // namespace

// Serves both as the list of permitted names and as the download order, so a table added here is
// at once accepted by the SQL helpers and fetched by DownloadClassLists.
const QStringList& ClassListTables()
{
    static const QStringList tables{QStringLiteral("列位置"), QStringLiteral("列阶段"), QStringLiteral("列类别"),
                                    QStringLiteral("列性质"), QStringLiteral("列难度")};
    return tables;
}

// Stops at the first table that fails. If the third fails, the first two are already committed
// with new rows, and the third and those after it keep their old ones.
bool DownloadClassLists()
{
    for (const QString& table : ClassListTables()) {
        if (!replaceTable(table))
            return false;
    }
    return true;
}

bool ClearLocalTable(const QString& table)
{
    try {
        db::Connection local = openLocal();
        deleteRows(local, table);
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "ClearLocalTable", e);
        return false;
    }
}

// Appends without deleting, so rows already in the local table stay beside the new ones unless
// ClearLocalTable ran first. An empty server table gives 0, distinct from -1 for a failure, and a
// failed insert skips the commit.
int CopyTableFromServer(const QString& table)
{
    try {
        const ServerRows server = readServerRows(table);
        db::Connection local = openLocal();
        db::Transaction t(local);
        appendRows(local, table, server);
        t.commit();
        return static_cast<int>(server.rows.size());
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "CopyTableFromServer", e);
        return -1;
    }
}
