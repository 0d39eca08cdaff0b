/*
 * Turns connection strings into engine settings, opens or reuses connections and passes statements
 * to the engine behind ConnectionImpl. A Connection and the recordsets made from it share one back
 * end; when the last of them lets go, the deleter set in lease rolls back an open transaction and
 * returns the connection to a pool keyed by its string, or drops it. Waits on the central bank are
 * shortened by a process-wide cap and by deadlines that nest per thread. Errors mask passwords as
 * they are built, since their texts may quote a connection string.
 */
#include "ConnectionImpl.h"

#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <vector>

namespace db {

// Both what() and the stored texts are masked, because callers such as parseConnectionString put
// the whole string they were given into the message.
Error::Error(const QString& description, const QString& detail, Cause cause)
    : std::runtime_error(maskSecrets(description).toStdString()),
      m_description(maskSecrets(description)),
      m_detail(maskSecrets(detail)),
      m_cause(cause)
{
}

QString causeText(Error::Cause cause)
{
    switch (cause) {
    case Error::Cause::InUse:
        return QStringLiteral("数据库文件正被其他程序使用，请关闭该程序后再试。");
    case Error::Cause::ReadOnly:
        return QStringLiteral("数据库文件或其所在的文件夹是只读的，无法写入。");
    case Error::Cause::NoPermission:
        return QStringLiteral("没有读写数据库文件的权限。");
    case Error::Cause::LogReadOnly:
        return QStringLiteral(
            "数据库文件旁的日志文件（名称以 -wal、-shm 结尾）是只读的，无法写入；请把它们改为可写后再试。");
    // Other has no advice of its own and yields an empty text. Without a default label, compilers
    // can warn when a new cause is left out of the switch.
    case Error::Cause::Other:
        break;
    }
    return {};
}

QString maskSecrets(const QString& text)
{
    // A value runs to the end of its quotes or braces; unquoted, to the next
    // ';', '&' or line end, but not into a following "key=" of a conninfo.
    static const QRegularExpression key(
        QStringLiteral(R"((\b(?:pwd|password)\s*=\s*)(?:'(?:[^'\\]|\\.|'')*'?|"[^"]*"?|\{[^}]*\}?|(?:(?!\s+\w+\s*=)[^;&\r\n])*))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression uri(QStringLiteral(R"((postgres(?:ql)?://[^:/@\s]*:)[^@\s]*@)"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    // The key is put back as written and only the value goes: "Dbq=a.db;Pwd=xyz;" becomes
    // "Dbq=a.db;Pwd=***;". The second pattern covers a URI, where the password stands between the
    // user's colon and the @ sign.
    out.replace(key, QStringLiteral("\\1***"));
    out.replace(uri, QStringLiteral("\\1***@"));
    return out;
}

QString dateTimeText(const QDateTime& dt)
{
    // Fractions of a second are dropped; parseDateTime reads this form back.
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime parseDateTime(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // The time is optional, and so are its seconds. A fraction of a second is accepted but not
    // captured, so it is lost.
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d{4})[-/](\d{1,2})[-/](\d{1,2})(?:[ T](\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.\d+)?)?)?$)"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return {};
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Groups that did not take part are empty and convert to 0: a date alone means midnight, and
    // 7:08 becomes 07:08:00. The pattern checks digits only, so a day such as 30 February is
    // turned down by the validity test below.
    const QTime tm(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!d.isValid() || !tm.isValid())
        return {};
    return QDateTime(d, tm);
}

// ---- connection strings ---------------------------------------------------

namespace {

// Splits "a=b;c=d" into lower-cased keys and trimmed values.
QHash<QString, QString> splitPairs(const QString& s, QChar sep)
{
    QHash<QString, QString> out;
    for (const QString& part : s.split(sep, Qt::SkipEmptyParts)) {
        // Splits at the first equals sign, so a value may contain more of them: "pwd=a=b" gives
        // "a=b". A part without a key is skipped, and a repeated key keeps its last value.
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        out.insert(part.left(eq).trimmed().toLower(), part.mid(eq + 1).trimmed());
    }
    return out;
}

QString quoteConninfo(const QString& v)
{
    QString q = v;
    // Backslashes are doubled first; done second, the step would also double those just put before
    // the quotes. The value a'b\c becomes 'a\'b\\c'.
    q.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("'"), QLatin1String("\\'"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

QString firstOf(const QHash<QString, QString>& kv, std::initializer_list<const char*> keys)
{
    // The order of the names is their precedence, and a key that is present but empty still ends
    // the search. The names must be in lower case, as splitPairs stores them.
    for (const char* k : keys) {
        const auto it = kv.find(QString::fromLatin1(k));
        if (it != kv.end())
            return it.value();
    }
    return {};
}

// "Server=host\instance,port;Database=…;Uid=…;Pwd=…" as a libpq conninfo.
QString adoToConninfo(const QHash<QString, QString>& kv)
{
    QString server = firstOf(kv, {"server", "data source", "address", "addr"});
    QString port;
    // The port is cut off before the instance name: "db1\main,5433" gives port 5433 and server
    // "db1\main", of which "db1" remains.
    const int comma = server.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        port = server.mid(comma + 1).trimmed();
        server = server.left(comma);
    }
    const int slash = server.indexOf(QLatin1Char('\\'));
    if (slash >= 0)
        server = server.left(slash);   // SQL Server instance names mean nothing here
    QStringList parts;
    parts << QStringLiteral("host=") + quoteConninfo(server.trimmed());
    // Port, database, user and password are left out when empty, so that libpq applies its own
    // defaults instead of receiving an empty value.
    if (!port.isEmpty())
        parts << QStringLiteral("port=") + quoteConninfo(port);
    const QString dbname = firstOf(kv, {"database", "initial catalog"});
    if (!dbname.isEmpty())
        parts << QStringLiteral("dbname=") + quoteConninfo(dbname);
    const QString user = firstOf(kv, {"uid", "user id", "user"});
    if (!user.isEmpty())
        parts << QStringLiteral("user=") + quoteConninfo(user);
    const QString pw = firstOf(kv, {"pwd", "password"});
    if (!pw.isEmpty())
        parts << QStringLiteral("password=") + quoteConninfo(pw);
    return parts.join(QLatin1Char(' '));
}

} // namespace

ConnectionInfo parseConnectionString(const QString& connStr)
{
    const QString s = connStr.trimmed();
    const QString lower = s.toLower();
    ConnectionInfo info;
    // Tested first, because a local string also contains semicolons and would otherwise be taken
    // for a server string below.
    if (lower.contains(QLatin1String("dbq=")) || lower.startsWith(QLatin1String("driver=sqlcipher"))) {
        const auto kv = splitPairs(s, QLatin1Char(';'));
        info.engine = Engine::SQLCipher;
        info.path = kv.value(QStringLiteral("dbq"));
        info.password = kv.value(QStringLiteral("pwd"));
        if (info.path.isEmpty())
            throw Error(QStringLiteral("连接串没有给出数据库文件"));
        return info;
    }
    if (s.contains(QLatin1Char(';'))) {
        const auto kv = splitPairs(s, QLatin1Char(';'));
        if (firstOf(kv, {"server", "data source", "address", "addr"}).isEmpty())
            throw Error(QStringLiteral("无法识别的连接串：") + s);
        info.engine = Engine::PostgreSQL;
        info.conninfo = adoToConninfo(kv);
        return info;
    }
    static const QRegularExpression libpqKey(QStringLiteral(R"(\b(host|hostaddr|port|dbname|user|service)\s*=)"));
    // Already in a form libpq reads, a URI or key=value pairs, so it is passed on unchanged.
    if (s.startsWith(QLatin1String("postgres")) || libpqKey.match(s).hasMatch()) {
        info.engine = Engine::PostgreSQL;
        info.conninfo = s;
        return info;
    }
    throw Error(QStringLiteral("无法识别的连接串：") + s);
}

QString localConnectionString(const QString& path, const QString& password)
{
    // The pool compares strings exactly. Connection::create files its connection under this
    // spelling, so a later open finds it only with the same text.
    return QStringLiteral("Driver=SQLCipher;Dbq=") + path + QStringLiteral(";Pwd=") + password + QLatin1Char(';');
}

// ---- pool -------------------------------------------------------------------

namespace {

constexpr int MaxIdlePerString = 4;
// A central connection idle this long is asked whether the server still
// answers before it is reused. One used just now is not: should its path
// have gone silent since, the statement that follows gives up at its own
// deadline, and every idle connection beside it with it.
constexpr qint64 CheckAfterIdleMs = 1000;
constexpr int MaxCheckMs = 2000;

// Zero means no cap. Atomic, because threads read it without a lock.
std::atomic<int> deadlineCapMs{0};

// Holds only connections that nobody is using: takeIdle moves one out and the deleter in lease
// moves it back, both under the mutex.
struct Pool {
    QMutex mutex;
    std::map<QString, std::vector<std::unique_ptr<ConnectionImpl>>> idle;
};

Pool& pool()
{
    static Pool p;
    return p;
}

// Hands a connection back to the pool when its last user lets go.
std::shared_ptr<ConnectionImpl> lease(std::unique_ptr<ConnectionImpl> c)
{
    // Ownership passes to the shared pointer with a deleter that recycles. Inside it a unique_ptr
    // takes over again, so that each early return closes the connection.
    return std::shared_ptr<ConnectionImpl>(c.release(), [](ConnectionImpl* raw) {
        std::unique_ptr<ConnectionImpl> owned(raw);
        // A failed connection is not asked to roll back: its path may be
        // silent, and the server ends its transaction with it anyway.
        if (owned->healthy() && owned->inTransaction) {
            // An exception must not leave a deleter, so a failed rollback only leaves the flag
            // set, and the test below then drops the connection.
            try {
                owned->execute(QStringLiteral("ROLLBACK"), {});
                owned->inTransaction = false;
            } catch (const Error&) {
                // dropped below
            }
        }
        if (!owned->healthy() || owned->inTransaction) {
            // Must happen before the lock further down is taken: clearPool locks the same mutex,
            // which is not recursive.
            if (owned->pathLost)
                clearPool(owned->connStr);
            return;
        }
        owned->idleSince = QDateTime::currentMSecsSinceEpoch();
        Pool& p = pool();
        QMutexLocker lock(&p.mutex);
        auto& list = p.idle[owned->connStr];
        // When the list is full the connection stays in owned and is closed at the end, after the
        // lock declared later has been released.
        if (static_cast<int>(list.size()) < MaxIdlePerString)
            list.push_back(std::move(owned));
    });
}

std::unique_ptr<ConnectionImpl> takeIdle(const QString& connStr)
{
    Pool& p = pool();
    QMutexLocker lock(&p.mutex);
    auto it = p.idle.find(connStr);
    if (it == p.idle.end() || it->second.empty())
        return {};
    // Takes the connection returned last, which is the one least likely to need the check for a
    // silent path.
    std::unique_ptr<ConnectionImpl> c = std::move(it->second.back());
    it->second.pop_back();
    return c;
}

// How long connecting to the central bank may take for a command time-out.
int connectSeconds(int timeoutSeconds)
{
    // No time-out, given as 0 or less, means 15 seconds for connecting; a time-out of 1 is raised
    // to 2, the least that libpq works with.
    return timeoutSeconds > 0 ? std::max(2, timeoutSeconds) : 15;
}

} // namespace

int centralDeadlineMs(int seconds)
{
    // A negative time-out counts as 0. With a cap of 500, a time-out of 30 seconds gives 500 ms
    // instead of 30000.
    const int ms = std::max(seconds, 0) * 1000;
    const int cap = deadlineCapMs;
    return cap > 0 ? std::min(ms, cap) : ms;
}

void capCentralDeadlines(int milliseconds)
{
    deadlineCapMs = std::max(milliseconds, 0);
}

namespace {
// Head of a chain of deadlines, one chain for each thread; m_outer links to the next one out.
thread_local const CentralDeadline* innermostDeadline = nullptr;
}

CentralDeadline::CentralDeadline(int seconds)
    : m_endMs(QDeadlineTimer(centralDeadlineMs(seconds)).deadline())
    , m_outer(innermostDeadline)
{
    // An inner deadline can only shorten the wait: 60 seconds asked for inside an outer one with 5
    // seconds left end with the outer.
    if (m_outer)
        m_endMs = std::min(m_endMs, m_outer->m_endMs);
    innermostDeadline = this;
}

CentralDeadline::~CentralDeadline()
{
    // Restores the enclosing deadline. This holds only if the objects go in reverse order of
    // creation and on the thread that made them, as local variables do.
    innermostDeadline = m_outer;
}

QDeadlineTimer centralDeadline(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    // The earlier end wins, so one call's own limit cannot outlast the deadline around it.
    if (innermostDeadline && innermostDeadline->m_endMs < deadline.deadline())
        deadline.setDeadline(innermostDeadline->m_endMs);
    return deadline;
}

void clearPool()
{
    Pool& p = pool();
    QMutexLocker lock(&p.mutex);
    // Closes the idle connections only; those in use are not in the pool and may still be returned
    // to it later.
    p.idle.clear();
}

void clearPool(const QString& connStr)
{
    Pool& p = pool();
    QMutexLocker lock(&p.mutex);
    p.idle.erase(connStr);
}

void refuseNul(const Params& params)
{
    for (const Value& v : params) {
        // Only QString values are examined; other types, byte arrays among them, pass through.
        if (v.metaType().id() == QMetaType::QString && v.toString().contains(QChar(0)))
            throw Error(QStringLiteral("数据中含有不允许的空字符（U+0000），未予处理"));
    }
}

// ---- connection -------------------------------------------------------------

Connection Connection::open(const QString& connStr, int timeoutSeconds)
{
    // One budget for checking an idle connection and, if that fails, opening a new one.
    int connectMs = centralDeadlineMs(connectSeconds(timeoutSeconds));
    if (std::unique_ptr<ConnectionImpl> c = takeIdle(connStr)) {
        const bool check = c->engine() == Engine::PostgreSQL
                           && QDateTime::currentMSecsSinceEpoch() - c->idleSince >= CheckAfterIdleMs;
        // At most half the budget goes to the check. With a time-out of 10 seconds the check may
        // take 2000 ms, which leaves 8000 ms, or 8 seconds, for connecting; with 2 seconds it may
        // take 1000 ms, and connecting still gets the minimum of 2 seconds.
        const int waitMs = std::min(MaxCheckMs, connectMs / 2);
        if (!check || c->answers(waitMs)) {
            // Leased first: should the path have gone silent, the failed
            // connection takes its idle siblings with it.
            Connection reused(lease(std::move(c)));
            // A pooled connection still has the time-out of its last user.
            reused.m_impl->setTimeout(timeoutSeconds);
            return reused;
        }
        // Its path is gone, and with it that of every idle sibling; a new
        // connection gets what is left of the time.
        clearPool(connStr);
        connectMs -= waitMs;
    }
    const ConnectionInfo info = parseConnectionString(connStr);
    std::unique_ptr<ConnectionImpl> c = info.engine == Engine::SQLCipher
                                            ? openSqlite(info, false, timeoutSeconds)
                                            : openPostgres(info, std::max(2, connectMs / 1000));
    // Set before leasing, because the deleter files the connection under this string.
    c->connStr = connStr;
    Connection opened(lease(std::move(c)));
    opened.m_impl->setTimeout(timeoutSeconds);
    return opened;
}

Connection Connection::create(const QString& path, const QString& password)
{
    // An existing file is refused, so creating a bank cannot open or alter one that is already
    // there.
    if (QFileInfo::exists(path))
        throw Error(QStringLiteral("文件已经存在：") + path);
    ConnectionInfo info;
    info.path = path;
    info.password = password;
    std::unique_ptr<ConnectionImpl> c = openSqlite(info, true, 15);
    c->connStr = localConnectionString(path, password);
    return Connection(lease(std::move(c)));
}

Engine Connection::engine() const { return m_impl->engine(); }

int Connection::execute(const QString& sql, const Params& params) { return m_impl->execute(sql, params); }

void Connection::executeScript(const QString& sql) { m_impl->executeScript(sql); }

Recordset Connection::query(const QString& sql, const Params& params)
{
    QueryResult r = m_impl->query(sql, params);
    Recordset rs;
    rs.m_sql = sql;
    rs.m_params = params;
    // The recordset becomes a co-owner, so the connection does not go back to the pool while the
    // recordset lives.
    rs.m_conn = m_impl;
    rs.setColumns(std::move(r.columns));
    rs.setRows(std::move(r.rows));
    return rs;
}

Recordset Connection::queryByKey(const KeyedQuery& query)
{
    auto keyed = std::make_shared<const KeyedQuery>(query);
    // The row query without a key gives the columns and no row.
    QueryResult shape = m_impl->query(Recordset::keyedRowSql(*keyed), {Null()});
    Recordset rs;
    rs.m_conn = m_impl;
    rs.m_keyed = std::move(keyed);
    rs.setColumns(std::move(shape.columns));
    // Checked before the keys are read, because the rows are later found through this column.
    if (rs.fieldIndex(query.key) < 0)
        throw Error(QStringLiteral("记录集中没有键字段：") + query.key);
    rs.readKeys();
    return rs;
}

Value Connection::scalar(const QString& sql, const Params& params)
{
    QueryResult r = m_impl->query(sql, params);
    // An empty result gives the same Null as a stored NULL, so a caller cannot tell the two apart.
    if (r.rows.isEmpty() || r.rows.first().isEmpty())
        return Null();
    return r.rows.first().first();
}

void Connection::begin()
{
    if (m_impl->inTransaction)
        throw Error(QStringLiteral("事务已经开始"));
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so a bank that is busy with another
    // writer shows up here and not halfway through the changes.
    m_impl->execute(m_impl->engine() == Engine::SQLCipher ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"), {});
    // Set only after the statement has succeeded; a failed BEGIN leaves nothing to roll back.
    m_impl->inTransaction = true;
}

void Connection::commit()
{
    // Asks the engine as well as the flag: after a rollback of its own the changes are gone, and
    // the caller has to learn that instead of believing them saved.
    if (!inTransaction())
        throw Error(QStringLiteral("数据库已自行撤销了本次事务，其中的修改都没有保存"));
    m_impl->execute(QStringLiteral("COMMIT"), {});
    // If COMMIT throws, the flag stays set, so a later rollback or the deleter in lease still ends
    // the transaction.
    m_impl->inTransaction = false;
}

void Connection::rollback()
{
    // Doing nothing without a transaction lets the Transaction destructor call this even when the
    // engine has already rolled back.
    if (!inTransaction())
        return;
    m_impl->inTransaction = false;
    // A failed connection is given up, which ends its transaction too.
    if (m_impl->healthy())
        m_impl->execute(QStringLiteral("ROLLBACK"), {});
}

bool Connection::inTransaction() const
{
    // Brings the flag into line when the engine has ended the transaction by itself. The method
    // can be const because the flag belongs to the shared back end.
    if (m_impl->inTransaction && !m_impl->transactionOpen())
        m_impl->inTransaction = false;
    return m_impl->inTransaction;
}

void Connection::replaceContentFrom(const Connection& source)
{
    if (m_impl->inTransaction)
        throw Error(QStringLiteral("事务进行中，不能替换数据库内容"));
    m_impl->replaceContentFrom(*source.m_impl);
}

Transaction::~Transaction()
{
    if (!m_done) {
        // A destructor that lets an exception out ends the program, and this one may run while
        // another error is already on its way.
        try {
            m_conn.rollback();
        } catch (const Error&) {
            // The connection is dropped from the pool when it is unhealthy.
        }
    }
}

void Transaction::commit()
{
    m_conn.commit();
    // Reached only when the commit succeeded; after a failed one the destructor still rolls back.
    m_done = true;
}

RowsOnly::RowsOnly(Connection& c)
    : m_conn(c)
{
    m_conn.impl()->setRowsOnly(true);
}

RowsOnly::~RowsOnly()
{
    // The switch is plainly on or off and does not count guards: the end of an inner guard also
    // lifts the refusal for an outer one on the same connection.
    m_conn.impl()->setRowsOnly(false);
}

QString insertStatement(const QString& table, const QStringList& cols)
{
    // An empty column list with empty VALUES is not accepted by SQLite or PostgreSQL, so a row
    // made of defaults needs its own form.
    if (cols.isEmpty())
        return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES");
    const QStringList marks(cols.size(), QStringLiteral("?"));
    // Table and column names go in as given, so a name that needs quoting must arrive quoted; the
    // values follow as parameters in the order of cols.
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QStringList columnNames(const QVector<Column>& columns)
{
    QStringList names;
    for (const Column& c : columns)
        names << c.name;
    return names;
}

// ---- values -------------------------------------------------------------------

Value coerceForColumn(ColumnKind kind, const Value& v)
{
    // An invalid value stands for NULL and stays one for each kind of column.
    if (!v.isValid())
        return v;
    const int type = v.metaType().id();
    if (type == QMetaType::QDateTime) {
        return kind == ColumnKind::Text || kind == ColumnKind::DateTime || kind == ColumnKind::Unknown
            ? Value(v.toDateTime())
            : v;
    }
    // A date without a time becomes the first moment of that day.
    if (type == QMetaType::QDate)
        return Value(v.toDate().startOfDay());
    if (type != QMetaType::QString)
        return v;
    const QString s = v.toString();
    switch (kind) {
    case ColumnKind::Integer:
    case ColumnKind::Real: {
        // An emptied box means "no number", so blank text is stored as NULL and not refused.
        if (s.trimmed().isEmpty())
            return Null();
        bool ok = false;
        // QString converts by the C locale: "3.5" is read the same on each system, and "3,5" is
        // refused.
        const double d = s.trimmed().toDouble(&ok);
        if (!ok)
            throw Error(QStringLiteral("类型不符：") + s);
        if (kind == ColumnKind::Real)
            return Value(d);
        // With the usual rounding mode 2.5 becomes 2 and 3.5 becomes 4. The way through a double
        // keeps whole numbers exact up to 2 to the power of 53.
        return Value(static_cast<qlonglong>(std::nearbyint(d)));   // halves to even
    }
    case ColumnKind::DateTime: {
        if (s.trimmed().isEmpty())
            return Null();
        const QDateTime dt = parseDateTime(s);
        if (!dt.isValid())
            throw Error(QStringLiteral("日期格式不对：") + s);
        return Value(dt);
    }
    // Text for the remaining kinds is kept as it is, and an empty string does not turn into NULL.
    default:
        return v;
    }
}

} // namespace db
