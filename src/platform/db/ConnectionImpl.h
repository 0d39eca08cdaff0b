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
    // Inserts a row and returns it as stored (with defaults and identity).
    virtual QVector<Value> insertRow(const QString& table, const QStringList& cols, const Params& values,
                                     const QVector<Column>& wanted) = 0;
    virtual void setTimeout(int seconds) = 0;
    // Columns of a table that hold date-times although their type says text
    // (the local bank keeps them as checked text).
    virtual QStringList dateTextColumns(const QString& table) { Q_UNUSED(table); return {}; }
    // False once the connection has failed in a way that makes it unusable.
    virtual bool healthy() const = 0;

    QString connStr;
    bool inTransaction = false;
};

// "INSERT INTO table (cols) VALUES (?, …)", or DEFAULT VALUES without columns.
QString insertStatement(const QString& table, const QStringList& cols);
QStringList columnNames(const QVector<Column>& columns);

std::unique_ptr<ConnectionImpl> openSqlite(const ConnectionInfo& info, bool create);
std::unique_ptr<ConnectionImpl> openPostgres(const ConnectionInfo& info, int timeoutSeconds);

} // namespace db
