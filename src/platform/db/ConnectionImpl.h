// Engine back ends of the data layer. Internal to src/platform/db.
#pragma once

#include "platform/db/Db.h"

namespace db {

// The rows of one query, as the engines hand them to a recordset.
struct QueryResult {
    QVector<Column> columns;
    QVector<QVector<Value>> rows;
};

class ConnectionImpl {
public:
    virtual ~ConnectionImpl() = default;
    virtual Engine engine() const = 0;
    virtual int execute(const QString& sql, const Params& params) = 0;
    virtual void executeScript(const QString& sql) = 0;
    virtual QueryResult query(const QString& sql, const Params& params) = 0;
    // Inserts a row and returns it as stored (with defaults and identity);
    // keyColumn names the column that identifies the row.
    virtual QVector<Value> insertRow(const QString& table, const QStringList& cols, const Params& values,
                                     const QVector<Column>& wanted, const QString& keyColumn) = 0;
    virtual void setTimeout(int seconds) = 0;
    // Columns of a table that hold date-times although their type says text
    // (the local bank keeps them as checked text).
    virtual QStringList dateTextColumns(const QString& table) { Q_UNUSED(table); return {}; }
    // Statements that change more than rows are refused while on (RowsOnly).
    virtual void setRowsOnly(bool on) { Q_UNUSED(on); }
    // False once the connection has failed in a way that makes it unusable.
    virtual bool healthy() const = 0;
    // Asks the other end whether it still answers, waiting at most
    // waitMilliseconds; an idle pooled connection is asked before reuse.
    virtual bool answers(int waitMilliseconds) { Q_UNUSED(waitMilliseconds); return true; }
    // Whether the engine still has a transaction open: it may roll one back
    // by itself (SQLite does on a full disk).
    virtual bool transactionOpen() const { return inTransaction; }
    // Replaces this bank's whole content by the source's (see
    // Connection::replaceContentFrom).
    virtual void replaceContentFrom(ConnectionImpl& source)
    {
        Q_UNUSED(source);
        throw Error(QStringLiteral("此数据库不支持整体替换内容"));
    }

    QString connStr;
    bool inTransaction = false;
    // The other end stopped answering: the connections idle beside this one
    // share its path and are given up with it.
    bool pathLost = false;
    qint64 idleSince = 0;   // QDateTime::currentMSecsSinceEpoch() when pooled
};

// Throws Error when a text parameter holds U+0000, which the engines would
// cut the text at (or keep, unlike the other engine).
void refuseNul(const Params& params);

// "INSERT INTO table (cols) VALUES (?, …)", or DEFAULT VALUES without columns.
QString insertStatement(const QString& table, const QStringList& cols);
QStringList columnNames(const QVector<Column>& columns);

// A central call's deadline in milliseconds for a time-out in seconds, within
// the cap that tests may set (capCentralDeadlines).
int centralDeadlineMs(int seconds);
// The moment a central wait of `milliseconds` ends, no later than the
// CentralDeadline of the thread.
QDeadlineTimer centralDeadline(int milliseconds);

std::unique_ptr<ConnectionImpl> openSqlite(const ConnectionInfo& info, bool create, int timeoutSeconds);
// connectSeconds: how long connecting may take (libpq's minimum is 2).
std::unique_ptr<ConnectionImpl> openPostgres(const ConnectionInfo& info, int connectSeconds);

} // namespace db
