// The local bank: an SQLite file encrypted by SQLCipher, through its C API.
#include "ConnectionImpl.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace db {
namespace {

ColumnKind kindOfDecl(const char* decl)
{
    if (!decl)
        return ColumnKind::Unknown;
    const QByteArray d = QByteArray(decl).toUpper();
    if (d.contains("INT"))
        return ColumnKind::Integer;
    if (d.contains("CHAR") || d.contains("TEXT") || d.contains("CLOB"))
        return ColumnKind::Text;
    if (d.contains("BLOB"))
        return ColumnKind::Blob;
    if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB"))
        return ColumnKind::Real;
    return ColumnKind::Unknown;
}

// Why a bank file cannot be opened or written, from what the file system
// allows this process.
Error::Cause causeOfFile(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::access(file.constData(), F_OK) == 0 && ::access(file.constData(), R_OK) != 0)
        return Error::Cause::NoPermission;
    if (::access(folder.constData(), X_OK) != 0)
        return Error::Cause::NoPermission;
    if (::access(file.constData(), W_OK) != 0 || ::access(folder.constData(), W_OK) != 0)
        return Error::Cause::ReadOnly;
    // A run while the bank was read-only leaves its log files read-only too;
    // the engine then cannot open the bank even once it is writable again.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const QByteArray log = file + suffix;
        if (::access(log.constData(), F_OK) == 0 && ::access(log.constData(), R_OK | W_OK) != 0)
            return Error::Cause::LogReadOnly;
    }
    return Error::Cause::Other;
}

// The engine's failure as the user should read it; the engine's own text
// (such as "no such table: 用户表") goes to the log only. `path` is the bank
// file when the handle does not know it yet (a failed open).
Error engineError(sqlite3* db, int rc, QString path = {})
{
    const QString engine = QString::fromUtf8(sqlite3_errmsg(db));
    const char* file = sqlite3_db_filename(db, "main");
    if (path.isEmpty() && file)
        path = QString::fromUtf8(file);
    int code = rc & 0xff;
    // A fault inside an SQL function (sqlcipher_export) comes back as a
    // plain error that carries the engine's text of the real one.
    if (code == SQLITE_ERROR && engine == QLatin1String(sqlite3_errstr(SQLITE_FULL)))
        code = SQLITE_FULL;
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Error(causeText(Error::Cause::InUse), engine, Error::Cause::InUse);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN: {
        Error::Cause cause = path.isEmpty() ? Error::Cause::Other : causeOfFile(path);
        if (cause == Error::Cause::Other && code == SQLITE_READONLY)
            cause = Error::Cause::ReadOnly;
        if (cause == Error::Cause::Other && code != SQLITE_CANTOPEN)
            cause = Error::Cause::NoPermission;
        return Error(cause == Error::Cause::Other ? QStringLiteral("无法打开数据库文件") : causeText(cause), engine,
                     cause);
    }
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE)
            return Error(QStringLiteral("数据重复：同样的编号已经存在"), engine);
        if (rc == SQLITE_CONSTRAINT_NOTNULL)
            return Error(QStringLiteral("必须填写的数据是空的"), engine);
        return Error(QStringLiteral("数据不符合要求（格式或取值不对）"), engine);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Error(QStringLiteral("密码不对或文件已损坏"), engine);
    case SQLITE_FULL:
        return Error(QStringLiteral("磁盘已满，无法写入数据库"), engine);
    case SQLITE_IOERR:
        return Error(QStringLiteral("读写数据库文件时出错"), engine);
    case SQLITE_TOOBIG:
        return Error(QStringLiteral("数据太长"), engine);
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
        return Error(QStringLiteral("数据类型不符"), engine);
    default:
        if (engine.startsWith(QLatin1String("no such table")) || engine.startsWith(QLatin1String("no such column"))
            || engine.contains(QLatin1String("has no column")))
            return Error(QStringLiteral("数据库中缺少程序需要的表或字段（文件不是本程序的题库，或版本不符）"), engine);
        return Error(QStringLiteral("数据库操作出错"), engine);
    }
}

// The prepared statements of one connection, kept for the next use of the
// same SQL text: preparing costs more than a short query itself, and the
// routines run the same few statements over and over. A statement in use is
// out of the cache, so a text used twice at once gets a second one.
class StatementCache {
public:
    ~StatementCache()
    {
        for (sqlite3_stmt* st : std::as_const(m_statements))
            sqlite3_finalize(st);
    }

    sqlite3_stmt* take(const QString& sql)
    {
        sqlite3_stmt* st = m_statements.take(sql);
        if (st)
            m_order.removeOne(sql);
        return st;
    }

    // Takes back a statement after use, reset and without bindings.
    void put(const QString& sql, sqlite3_stmt* st)
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (m_statements.contains(sql)) {
            sqlite3_finalize(st);
            return;
        }
        if (m_order.size() >= MaxStatements)
            sqlite3_finalize(m_statements.take(m_order.takeFirst()));
        m_statements.insert(sql, st);
        m_order.append(sql);
    }

private:
    static constexpr int MaxStatements = 48;
    QHash<QString, sqlite3_stmt*> m_statements;
    QStringList m_order;   // least recently used first
};

// What a statement the rows-only authorizer refused reads as.
const QString RowsOnlyText =
    QStringLiteral("此处只能读写数据记录，不能更改数据库的结构、密码、设置或附加文件，该语句未执行。");

class Statement {
public:
    // A fresh statement is prepared anew and not kept: it must pass the
    // authorizer in force now, which a cached one never met.
    Statement(sqlite3* db, StatementCache& cache, const QString& sql, bool fresh = false)
        : m_db(db)
        , m_cache(cache)
        , m_sql(sql)
        , m_stmt(fresh ? nullptr : cache.take(sql))
        , m_keep(!fresh)
    {
        if (m_stmt)
            return;
        const QByteArray utf8 = sql.toUtf8();
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &m_stmt, &tail);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            if (rc == SQLITE_AUTH)
                throw Error(RowsOnlyText, QString::fromUtf8(sqlite3_errmsg(db)));
            throw engineError(db, sqlite3_extended_errcode(db));
        }
        refuseSecondStatement(tail, utf8.constData() + utf8.size());
    }
    ~Statement()
    {
        if (m_stmt && m_keep)
            m_cache.put(m_sql, m_stmt);
        else
            sqlite3_finalize(m_stmt);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(const Params& params)
    {
        const int expected = sqlite3_bind_parameter_count(m_stmt);
        if (expected != params.size())
            throw Error(QStringLiteral("参数个数不符：需要 %1 个，给了 %2 个").arg(expected).arg(params.size()));
        refuseNul(params);
        for (int i = 0; i < params.size(); ++i)
            bindOne(i + 1, params[i]);
    }

    // True while a row is ready.
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw engineError(m_db, sqlite3_extended_errcode(m_db));
    }

    sqlite3_stmt* get() const { return m_stmt; }

private:
    // SQLite compiles the first statement of a text and leaves the rest
    // unread; a text holding a second statement is refused whole, so nothing
    // of it runs and nothing is silently dropped.
    void refuseSecondStatement(const char* tail, const char* end)
    {
        while (tail && tail < end) {
            sqlite3_stmt* next = nullptr;
            const char* rest = nullptr;
            const int rc = sqlite3_prepare_v2(m_db, tail, static_cast<int>(end - tail), &next, &rest);
            sqlite3_finalize(next);
            if (rc != SQLITE_OK || next) {
                sqlite3_finalize(m_stmt);
                m_stmt = nullptr;
                throw Error(QStringLiteral("一次只能执行一条SQL语句：第一条语句之后还有其他语句，全部未执行。"));
            }
            if (rest == tail)
                break;
            tail = rest;
        }
    }

    void bindOne(int i, const Value& v)
    {
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(m_stmt, i);
        } else {
            switch (v.metaType().id()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(m_stmt, i, v.toBool() ? -1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::UChar:
            case QMetaType::Char:
            case QMetaType::SChar:
                rc = sqlite3_bind_int64(m_stmt, i, v.toLongLong());
                break;
            case QMetaType::ULongLong:
            case QMetaType::ULong:
                rc = sqlite3_bind_int64(m_stmt, i, static_cast<sqlite3_int64>(v.toULongLong()));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, i, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob64(m_stmt, i, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                         SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDateTime:
                rc = bindText(i, dateTimeText(v.toDateTime()));
                break;
            case QMetaType::QDate:
                rc = bindText(i, dateTimeText(v.toDate().startOfDay()));
                break;
            default:
                rc = bindText(i, v.toString());
            }
        }
        if (rc != SQLITE_OK)
            throw engineError(m_db, sqlite3_extended_errcode(m_db));
    }

    int bindText(int i, const QString& s)
    {
        const QByteArray utf8 = s.toUtf8();
        return sqlite3_bind_text64(m_stmt, i, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    sqlite3* m_db;
    StatementCache& m_cache;
    QString m_sql;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_keep = true;
};

Value columnValue(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return Null();
    case SQLITE_INTEGER: {
        const qlonglong n = sqlite3_column_int64(st, i);
        if (n >= INT_MIN && n <= INT_MAX)
            return Value(static_cast<int>(n));
        return Value(n);
    }
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(st, i));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(st, i);
        const int n = sqlite3_column_bytes(st, i);
        return Value(QByteArray(static_cast<const char*>(p), n));
    }
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const int n = sqlite3_column_bytes(st, i);
        return Value(QString::fromUtf8(p, n));
    }
    }
}

QString quoted(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

class SqliteConnection final : public ConnectionImpl {
public:
    explicit SqliteConnection(sqlite3* db) : m_db(db) { sqlite3_update_hook(m_db, &SqliteConnection::noteWrite, this); }
    ~SqliteConnection() override
    {
        m_statements.reset();
        sqlite3_close_v2(m_db);
    }

    Engine engine() const override { return Engine::SQLCipher; }

    int execute(const QString& sql, const Params& params) override
    {
        Statement st(m_db, *m_statements, sql, m_rowsOnly);
        st.bind(params);
        m_writes.clear();
        const int before = sqlite3_total_changes(m_db);
        while (st.step()) {
        }
        // sqlite3_changes() keeps the count of the last statement that wrote,
        // so a statement that wrote nothing (a SELECT) would report it.
        if (sqlite3_total_changes(m_db) == before)
            return 0;
        const int direct = sqlite3_changes(m_db);
        if (direct > 0)
            return direct;
        return rowsWrittenThroughView(sqlite3_total_changes(m_db) - before);
    }

    void executeScript(const QString& sql) override
    {
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw engineError(m_db, sqlite3_extended_errcode(m_db));
    }

    QueryResult query(const QString& sql, const Params& params) override
    {
        Statement st(m_db, *m_statements, sql, m_rowsOnly);
        st.bind(params);
        QueryResult r;
        const int n = sqlite3_column_count(st.get());
        r.columns.reserve(n);
        for (int i = 0; i < n; ++i)
            r.columns.push_back(Column{QString::fromUtf8(sqlite3_column_name(st.get(), i)),
                                       kindOfDecl(sqlite3_column_decltype(st.get(), i))});
        while (st.step()) {
            QVector<Value> row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row.push_back(columnValue(st.get(), i));
            r.rows.push_back(std::move(row));
        }
        return r;
    }

    QVector<Value> insertRow(const QString& table, const QStringList& cols, const Params& values,
                             const QVector<Column>& wanted, const QString& keyColumn) override
    {
        execute(insertStatement(table, cols), values);
        const QStringList names = columnNames(wanted);
        if (names.isEmpty())
            return {};
        const QString select = QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table;
        // A row given its key is read back by that key: the rows of a view are
        // inserted by its triggers, which last_insert_rowid() does not see.
        for (int i = 0; i < cols.size(); ++i) {
            if (cols[i].compare(keyColumn, Qt::CaseInsensitive) == 0) {
                const QueryResult r = query(select + QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" = ?"), {values[i]});
                return r.rows.isEmpty() ? QVector<Value>() : r.rows.first();
            }
        }
        const QueryResult r = query(select + QStringLiteral(" WHERE rowid = last_insert_rowid()"), {});
        return r.rows.isEmpty() ? QVector<Value>() : r.rows.first();
    }

    void setTimeout(int seconds) override { sqlite3_busy_timeout(m_db, seconds > 0 ? seconds * 1000 : 0); }

    bool healthy() const override { return true; }

    void setRowsOnly(bool on) override
    {
        m_rowsOnly = on;
        sqlite3_set_authorizer(m_db, on ? &SqliteConnection::rowsOnly : nullptr, nullptr);
    }

    bool transactionOpen() const override { return !sqlite3_get_autocommit(m_db); }

    void replaceContentFrom(ConnectionImpl& source) override
    {
        auto* from = dynamic_cast<SqliteConnection*>(&source);
        if (!from || from == this)
            throw Error(QStringLiteral("只能用另一个本地数据库替换内容"));
        // The engine's backup copies every page in one write transaction of
        // this connection and commits it whole, or leaves the bank as it was.
        sqlite3_backup* backup = sqlite3_backup_init(m_db, "main", from->m_db, "main");
        if (!backup)
            throw engineError(m_db, sqlite3_extended_errcode(m_db));
        const int stepped = sqlite3_backup_step(backup, -1);
        const int finished = sqlite3_backup_finish(backup);
        if (finished != SQLITE_OK)
            throw engineError(m_db, sqlite3_extended_errcode(m_db));
        if (stepped != SQLITE_DONE) // busy or locked: nothing was copied
            throw engineError(m_db, stepped);
    }

    QStringList dateTextColumns(const QString& table) override
    {
        const QueryResult r = query(QStringLiteral("SELECT type, sql FROM sqlite_master WHERE name = ?"), {table});
        if (r.rows.isEmpty())
            return {};
        const QString sql = r.rows.first().value(1).toString();
        QStringList definitions;
        if (r.rows.first().value(0).toString() == QLatin1String("view")) {
            // A view's columns keep the names they have in the tables it reads.
            const QueryResult tables = query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table'"), {});
            for (const QVector<Value>& t : tables.rows) {
                if (sql.contains(t.value(0).toString()))
                    definitions << t.value(1).toString();
            }
        } else {
            definitions << sql;
        }
        // The schema marks a date-time column by its format check.
        static const QRegularExpression re(QStringLiteral(R"((\S+) IS NULL OR \1 GLOB)"));
        QStringList cols;
        for (const QString& definition : definitions) {
            auto it = re.globalMatch(definition);
            while (it.hasNext())
                cols << it.next().captured(1);
        }
        return cols;
    }

private:
    // Rows written per table and kind of change during the current statement.
    struct Writes {
        const char* table;
        int op;
        int rows;
    };

    // The authorizer of typed statements: rows may be read and written;
    // the schema, the key and other settings, attached files and transactions
    // stay as the program keeps them.
    static int rowsOnly(void*, int action, const char*, const char*, const char*, const char*)
    {
        switch (action) {
        case SQLITE_SELECT:
        case SQLITE_READ:
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
        case SQLITE_FUNCTION:
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        default:
            return SQLITE_DENY;
        }
    }

    static void noteWrite(void* self, int op, const char*, const char* table, sqlite3_int64)
    {
        std::vector<Writes>& writes = static_cast<SqliteConnection*>(self)->m_writes;
        for (Writes& w : writes) {
            if (w.table == table && w.op == op) {
                ++w.rows;
                return;
            }
        }
        writes.push_back(Writes{table, op, 1});
    }

    // SQLite counts no row changed by a statement on a view; its INSTEAD OF
    // triggers write the tables behind it, one row of each table they touch
    // per row of the view. So the view's rows are the most rows of one kind
    // any one table took (a REPLACE deletes and inserts the same row).
    int rowsWrittenThroughView(int totalWritten) const
    {
        int most = 0;
        for (const Writes& w : m_writes)
            most = std::max(most, w.rows);
        return most > 0 ? most : totalWritten;
    }

    sqlite3* m_db;
    std::unique_ptr<StatementCache> m_statements = std::make_unique<StatementCache>();
    std::vector<Writes> m_writes;
    bool m_rowsOnly = false;
};

} // namespace

std::unique_ptr<ConnectionImpl> openSqlite(const ConnectionInfo& info, bool create, int timeoutSeconds)
{
    const QString cannotOpen = QStringLiteral("无法打开数据库文件《") + info.path + QStringLiteral("》");
    const QString damaged = cannotOpen + QStringLiteral("：密码不对或文件已损坏");
    const QFileInfo file(info.path);
    if (!create && !file.isFile())
        throw Error(QStringLiteral("找不到数据库文件《") + info.path + QStringLiteral("》"));
    // An empty file would be made a new, empty bank by the first write.
    if (!create && file.size() == 0)
        throw Error(damaged, QStringLiteral("the file is empty"));
    sqlite3* raw = nullptr;
    // The main file's existence is checked above; the create flag lets
    // ATTACH make a new file (the compaction's export copy).
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(info.path.toUtf8().constData(), &raw, flags, nullptr);
    auto conn = std::make_unique<SqliteConnection>(raw);   // closes the handle on every path
    if (rc != SQLITE_OK) {
        if (!raw)
            throw Error(cannotOpen, QStringLiteral("out of memory"));
        const Error e = engineError(raw, sqlite3_extended_errcode(raw), info.path);
        throw Error(cannotOpen + QLatin1Char('\n') + e.description(), e.detail(), e.cause());
    }
    // A bank held by another program is waited for as long as any command.
    conn->setTimeout(timeoutSeconds);
    // The key must come first; SQLCipher derives it from the password.
    conn->executeScript(QStringLiteral("PRAGMA key = ") + quoted(info.password) + QLatin1Char(';'));
    const QueryResult version = conn->query(QStringLiteral("PRAGMA cipher_version"), {});
    if (version.rows.isEmpty() || version.rows.first().value(0).toString().isEmpty())
        throw Error(QStringLiteral("本地数据库引擎不支持加密（缺少 SQLCipher）"));
    // Nothing is written to the file before it has passed this check.
    int tables = 0;
    try {
        tables = conn->query(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}).rows.value(0).value(0).toInt();
    } catch (const Error& e) {
        if (e.cause() != Error::Cause::Other)
            throw Error(cannotOpen + QLatin1Char('\n') + e.description(), e.detail(), e.cause());
        throw Error(damaged, e.detail());
    }
    if (!create && tables == 0)
        throw Error(damaged, QStringLiteral("the file holds no tables"));
    try {
        conn->executeScript(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = OFF;"));
    } catch (const Error& e) {
        throw Error(cannotOpen + QLatin1Char('\n') + e.description(), e.detail(), e.cause());
    }
    return conn;
}

} // namespace db
