// Data access for the local bank (SQLCipher) and the central bank (PostgreSQL).
//
// One connection string selects the engine:
//   local   "Driver=SQLCipher;Dbq=<path>;Pwd=<password>;" (an ODBC-style Access
//           string with Dbq= is read the same way)
//   central a libpq conninfo ("host=… port=… dbname=… user=… password=…") or an
//           ADO-style string ("Provider=…;Server=host[\inst][,port];Database=…;Uid=…;Pwd=…")
//
// SQL is written with '?' placeholders for both engines; values always travel
// as parameters. Every failure throws db::Error; routines above this layer
// catch it and turn it into their own result.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <stdexcept>

namespace db {

enum class Engine { SQLCipher, PostgreSQL };

// An error of the data layer. Neither text ever carries a password.
class Error : public std::runtime_error {
public:
    // What keeps the local bank from being used, where the engine tells.
    // LogReadOnly: the bank may be written, but the log files beside it
    // (left by a run while the bank itself was read-only) may not.
    enum class Cause { Other, InUse, ReadOnly, NoPermission, LogReadOnly };

    explicit Error(const QString& description, const QString& detail = {}, Cause cause = Cause::Other);
    // What went wrong, in words a user can read.
    QString description() const { return m_description; }
    // The engine's own text, for the log; empty when the description is it.
    QString detail() const { return m_detail; }
    Cause cause() const { return m_cause; }

private:
    QString m_description;
    QString m_detail;
    Cause m_cause;
};

// A line that names the cause for the user; empty for Cause::Other.
QString causeText(Error::Cause cause);

// Null is an invalid QVariant; empty text is QVariant(QString("")).
using Value = QVariant;
using Params = QVector<QVariant>;
inline Value Null() { return QVariant(); }

// Replaces the whole value of every Pwd=, Password= and password= (quoted or
// not, blanks included) and the password of a postgresql:// address by "***".
QString maskSecrets(const QString& text);

// The canonical date-time text of the local bank: yyyy-MM-dd HH:mm:ss.
QString dateTimeText(const QDateTime& dt);
// Reads a stored or typed date-time ("2010-1-1", "2010-01-01 08:00:00",
// ISO forms); an invalid QDateTime when it is none.
QDateTime parseDateTime(const QString& text);

struct ConnectionInfo {
    Engine engine = Engine::SQLCipher;
    QString path;       // SQLCipher: the bank file
    QString password;   // SQLCipher: the key
    QString conninfo;   // PostgreSQL: a libpq conninfo
};
// Throws Error for a string that names neither engine.
ConnectionInfo parseConnectionString(const QString& connStr);
QString localConnectionString(const QString& path, const QString& password);

// Replaces '?' placeholders outside literals, quoted names and comments by
// $1, $2, … as PostgreSQL wants them.
QString numberPlaceholders(const QString& sql);

class Recordset;
class ConnectionImpl;

// A query whose rows a recordset reads by key, one row the first time it is
// used (Connection::queryByKey): at opening only
//   SELECT <key> FROM <table> <clause>
// runs, giving the rows and their order, and each row's columns come from
//   SELECT <columns> FROM <table> WHERE <key> = ?
// So a selection of 100,000 rich-text rows opens without reading them.
struct KeyedQuery {
    QString table;
    QString key;            // a column that tells the table's rows apart
    QStringList columns;    // the recordset's fields, the key among them
    QString clause;         // "WHERE … ORDER BY …" with '?' placeholders; may be empty
    Params params;
};

// A connection taken from the pool of its connection string; it goes back to
// the pool when the last copy is destroyed (unless it failed).
class Connection {
public:
    // timeoutSeconds: command time-out (busy timeout, statement_timeout);
    // 0 means none locally. Every central call has a deadline of its own on
    // the client, whether or not the server or a proxy on the way still
    // acknowledges: connecting gives up after that time (15 seconds for
    // none), a statement once its command time-out (the data-access default
    // of 30 seconds for none) passes without a word from the server and
    // without the server taking in more of the command, so that a large
    // picture on a slow line still goes through. The statement is then
    // cancelled and the connection given up with every idle one beside it. A
    // central connection idle in the pool for a second or more is checked
    // before it is reused. Text parameters holding U+0000 are refused on both
    // engines. Throws Error.
    static Connection open(const QString& connStr, int timeoutSeconds = 15);
    // Creates a new, empty encrypted bank file (the file must not exist).
    static Connection create(const QString& path, const QString& password);

    Engine engine() const;
    // Runs a statement; returns the number of rows it changed (on a view with
    // INSTEAD OF triggers, the view's rows its triggers wrote).
    int execute(const QString& sql, const Params& params = {});
    // Runs a script of several statements without parameters.
    void executeScript(const QString& sql);
    // Runs a query and reads all of its rows into a recordset.
    Recordset query(const QString& sql, const Params& params = {});
    // A recordset that reads the keys of the query's rows now and each row
    // when it is first used; otherwise it behaves as query()'s snapshot: a
    // row once read keeps its values, rows added elsewhere are not seen until
    // Requery. Reading a row that is gone from the table throws.
    Recordset queryByKey(const KeyedQuery& query);
    // The first column of the first row, Null when there is no row.
    Value scalar(const QString& sql, const Params& params = {});

    void begin();
    void commit();
    void rollback();
    // False also once the engine has rolled the transaction back by itself
    // (SQLite does on a full disk or an I/O error): nothing of it was kept.
    bool inTransaction() const;

    // A local bank: replaces its whole content by the source bank's (same
    // key), page by page in one transaction of this connection, so the file
    // stays the same file and nobody who opens it meanwhile sees a mixture.
    // A failure leaves the content as it was. Throws Error.
    void replaceContentFrom(const Connection& source);

    ConnectionImpl* impl() const { return m_impl.get(); }

private:
    explicit Connection(std::shared_ptr<ConnectionImpl> impl) : m_impl(std::move(impl)) {}
    std::shared_ptr<ConnectionImpl> m_impl;
    friend class Recordset;
};

// Commits when told, rolls back otherwise.
class Transaction {
public:
    explicit Transaction(Connection& c) : m_conn(c) { m_conn.begin(); }
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& m_conn;
    bool m_done = false;
};

// While it lives, typed SQL on the connection may read and write rows but not
// change what the bank is: the local bank refuses statements that create,
// drop or alter tables, views, triggers and indexes, attach or detach files,
// set pragmas (the key among them) or open and end transactions, with a
// description saying so. The central bank confines typed SQL by its login
// role's rights instead, so nothing changes there.
class RowsOnly {
public:
    explicit RowsOnly(Connection& c);
    ~RowsOnly();
    RowsOnly(const RowsOnly&) = delete;
    RowsOnly& operator=(const RowsOnly&) = delete;

private:
    Connection& m_conn;
};

// Closes every idle pooled connection (all strings, or one string's).
// Compaction and replacing the bank file call it first.
void clearPool();
void clearPool(const QString& connStr);

// The folder where the installation keeps the central bank's certificates
// (the program folder). Every central connection uses TLS and verifies the
// server's certificate and name (sslmode verify-full, whatever the string
// says); relative sslrootcert, sslcert and sslkey paths of a connection string
// are read from this folder, and a string that names none of them (a typed
// private server) uses CentralCaFile there (refused without it), and
// CentralCertFile and CentralKeyFile when they exist.
void setCertificateFolder(const QString& folder);
inline constexpr const char* CentralCaFile = "brx-ca.crt";
inline constexpr const char* CentralCertFile = "brx-client.crt";
inline constexpr const char* CentralKeyFile = "brx-client.key";

// While it lives, every central wait of this thread (connecting, the check of
// a pooled connection, each statement) ends by one moment `seconds` from now
// at the latest, so that a call of several steps, such as the server check,
// ends within that time as a whole.
class CentralDeadline {
public:
    explicit CentralDeadline(int seconds);
    ~CentralDeadline();
    CentralDeadline(const CentralDeadline&) = delete;
    CentralDeadline& operator=(const CentralDeadline&) = delete;

private:
    qint64 m_endMs;
    const CentralDeadline* m_outer;
    friend QDeadlineTimer centralDeadline(int milliseconds);
};

// Tests shorten every central deadline (connecting, the check of a pooled
// connection, each statement) to at most this many milliseconds instead of
// waiting out the real time-outs; 0 lifts the cap.
void capCentralDeadlines(int milliseconds);

// How a column's values are kept, from the declared or reported type.
enum class ColumnKind { Text, Integer, Real, Blob, DateTime, Unknown };

struct Column {
    QString name;
    ColumnKind kind = ColumnKind::Unknown;
};

// A static, client-side snapshot of a query's rows with ADO-like navigation
// and edits written back by key. A recordset holds no statement open.
class Recordset {
public:
    Recordset() = default;

    int RecordCount() const { return static_cast<int>(m_rows.size()); }
    int fieldCount() const { return static_cast<int>(m_columns.size()); }
    const QVector<Column>& columns() const { return m_columns; }
    // Position of a field by name (ASCII case-insensitive), -1 when absent.
    int fieldIndex(const QString& name) const;

    bool isBOF() const { return m_pos < 0 || m_rows.isEmpty(); }
    bool isEOF() const { return m_pos >= m_rows.size() || m_rows.isEmpty(); }
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // 1-based position of the current row; 0 (unknown) at BOF or EOF.
    int AbsolutePosition() const;
    void setAbsolutePosition(int position);
    // Identifies the current row for as long as the recordset lives.
    int Bookmark() const;
    void setBookmark(int bookmark);

    // The current row's value; throws when there is no current row or no
    // such field.
    Value value(const QString& field) const;
    Value value(int index) const;
    // The value of any row (0-based) without moving to it, for a grid that
    // shows every row; throws for a row or field out of range.
    Value valueAt(int row, int index) const;
    bool isNull(const QString& field) const { return !value(field).isValid(); }
    QString text(const QString& field) const;           // Null -> ""
    int toInt(const QString& field, int ifNull = 0) const;
    double toDouble(const QString& field, double ifNull = 0) const;
    bool toFlag(const QString& field) const;             // non-zero -> true
    QDateTime toDateTime(const QString& field, const QDateTime& ifNull = {}) const;
    QByteArray bytes(const QString& field) const;

    // Edits. A recordset is editable once bound to its table and key.
    // `columns` limits the fields written to that table (empty: all not
    // bound to another table), so a joined row goes to each table by its key.
    void bindTable(const QString& table, const QString& keyColumn, const QStringList& columns = {});
    void setValue(const QString& field, const Value& v);
    void AddNew();
    void Update();        // writes the pending edit (or queues it in batch mode)
    void CancelUpdate();
    void Delete();        // deletes the current row by key
    bool editing() const { return m_editMode != EditMode::None; }
    bool isNewRow() const { return m_editMode == EditMode::Adding; }

    // Batch mode: Update() keeps the change; UpdateBatch() writes all of them.
    void setBatchMode(bool on) { m_batch = on; }
    void UpdateBatch();
    int pendingCount() const { return static_cast<int>(m_pending.size()); }

    // Runs the query again and keeps the position by row number where it can.
    void Requery();
    // Goes to the row whose key (the column of the first bound table) has
    // the value; false, without moving, when no row has it. A keyed
    // recordset finds it without reading any row.
    bool seekKey(const Value& key);

    // The recordset's own connection, for work that must share a transaction
    // with its edits. Throws when it has none.
    Connection connection() const;

    // Notifications, as ADO raised them.
    std::function<void()> onMoveComplete;
    std::function<void()> onWillChangeRecord;

private:
    enum class EditMode { None, Editing, Adding };
    void setColumns(QVector<Column> columns);
    void setRows(QVector<QVector<Value>> rows);
    // A keyed recordset: its rows' keys read again, every row still unread.
    void readKeys();
    static QString keyedRowSql(const KeyedQuery& query);
    struct Target {
        QString table;
        QString key;
        QStringList columns;
    };
    struct Change {
        EditMode mode = EditMode::None;
        int row = -1;
        QVector<Value> original;
        QVector<bool> dirty;
    };

    void requireRow() const;
    // The row's values; a keyed recordset reads the row when first used.
    const QVector<Value>& rowAt(int pos) const;
    QVector<Value>& rowAt(int pos);
    void moveTo(int pos);
    void writeChange(const Change& ch);
    void writeToTarget(const Target& t, const Change& ch);
    QVector<int> targetColumns(const Target& t) const;

    QString m_sql;
    Params m_params;
    std::shared_ptr<ConnectionImpl> m_conn;  // the recordset's own connection, for edits and Requery

    QVector<Column> m_columns;
    QHash<QString, int> m_index;   // lower-cased names
    // A keyed recordset keeps its rows' keys and fills a row when first used
    // (an empty vector is a row not read yet), so reading is no change.
    mutable QVector<QVector<Value>> m_rows;
    std::shared_ptr<const KeyedQuery> m_keyed;
    QVector<Value> m_keys;
    QVector<int> m_ids;            // stable bookmark per row
    int m_nextId = 1;
    int m_pos = -1;

    QVector<Target> m_targets;
    EditMode m_editMode = EditMode::None;
    Change m_current;
    bool m_batch = false;
    QVector<Change> m_pending;

    friend class ConnectionImpl;
    friend class Connection;
};

// Converts a value written to a column into what the engine stores: empty
// text into a numeric or date column is Null, numeric text becomes a number,
// a date-time is written in the canonical form.
Value coerceForColumn(ColumnKind kind, const Value& v);

} // namespace db
