// The central bank: PostgreSQL through libpq.
#include "ConnectionImpl.h"

#include <libpq-fe.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryFile>

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace db {

QString numberPlaceholders(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    const int len = static_cast<int>(sql.size());
    for (int i = 0; i < len; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Copy a literal or quoted name, with its doubled quotes, as it is.
            out += c;
            for (++i; i < len; ++i) {
                out += sql[i];
                if (sql[i] == c) {
                    if (i + 1 < len && sql[i + 1] == c) {
                        out += sql[++i];
                        continue;
                    }
                    break;
                }
            }
        } else if (c == QLatin1Char('-') && i + 1 < len && sql[i + 1] == QLatin1Char('-')) {
            const int end = sql.indexOf(QLatin1Char('\n'), i);
            const int stop = end < 0 ? len : end;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// Type OIDs of the PostgreSQL catalogue that the layer reads or sends.
enum Oid_ : Oid {
    BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, TextOid = 25, OidOid = 26,
    Float4Oid = 700, Float8Oid = 701, BpcharOid = 1042, VarcharOid = 1043, DateOid = 1082,
    TimestampOid = 1114, TimestampTzOid = 1184, NumericOid = 1700
};

ColumnKind kindOfOid(Oid t)
{
    switch (t) {
    case Int2Oid: case Int4Oid: case Int8Oid: case OidOid: case BoolOid:
        return ColumnKind::Integer;
    case Float4Oid: case Float8Oid: case NumericOid:
        return ColumnKind::Real;
    case ByteaOid:
        return ColumnKind::Blob;
    case DateOid: case TimestampOid: case TimestampTzOid:
        return ColumnKind::DateTime;
    default:
        return ColumnKind::Text;
    }
}

QByteArray decodeBytea(const char* text, int len)
{
    if (len >= 2 && text[0] == '\\' && text[1] == 'x')
        return QByteArray::fromHex(QByteArray::fromRawData(text + 2, len - 2));
    size_t n = 0;
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &n);
    if (!raw)
        throw Error(QStringLiteral("无法读取二进制字段"));
    QByteArray out(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(n));
    PQfreemem(raw);
    return out;
}

Value readValue(const PGresult* r, int row, int col)
{
    if (PQgetisnull(r, row, col))
        return Null();
    const char* v = PQgetvalue(r, row, col);
    const int len = PQgetlength(r, row, col);
    switch (PQftype(r, col)) {
    case BoolOid:
        return Value(v[0] == 't' ? 1 : 0);
    case Int2Oid:
    case Int4Oid:
        return Value(QByteArray::fromRawData(v, len).toInt());
    case Int8Oid:
    case OidOid:
        return Value(QByteArray::fromRawData(v, len).toLongLong());
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        return Value(QByteArray::fromRawData(v, len).toDouble());
    case ByteaOid:
        return Value(decodeBytea(v, len));
    case DateOid:
    case TimestampOid:
    case TimestampTzOid: {
        const QDateTime dt = parseDateTime(QString::fromLatin1(v, len).left(19));
        return dt.isValid() ? Value(dt) : Value(QString::fromUtf8(v, len));
    }
    default:
        return Value(QString::fromUtf8(v, len));
    }
}

// Parameters travel as text, except byte arrays (binary bytea). Strings go
// untyped so the server types them from the context, as literals would be.
struct PgParams {
    std::vector<Oid> types;
    std::vector<QByteArray> data;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;

    explicit PgParams(const Params& params)
    {
        const auto n = static_cast<size_t>(params.size());
        types.resize(n);
        data.resize(n);
        values.resize(n);
        lengths.resize(n);
        formats.resize(n);
        for (size_t i = 0; i < n; ++i)
            set(i, params[static_cast<int>(i)]);
    }

    void set(size_t i, const Value& v)
    {
        types[i] = 0;
        formats[i] = 0;
        if (!v.isValid() || v.isNull()) {
            values[i] = nullptr;
            lengths[i] = 0;
            return;
        }
        switch (v.metaType().id()) {
        case QMetaType::Bool:
            types[i] = Int2Oid;
            data[i] = v.toBool() ? "1" : "0";
            break;
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::LongLong:
        case QMetaType::Short: case QMetaType::UShort: case QMetaType::UChar: case QMetaType::Char:
        case QMetaType::SChar: case QMetaType::ULong: case QMetaType::ULongLong:
            types[i] = Int8Oid;
            data[i] = QByteArray::number(v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            types[i] = Float8Oid;
            data[i] = QByteArray::number(v.toDouble(), 'g', 17);
            break;
        case QMetaType::QByteArray:
            types[i] = ByteaOid;
            formats[i] = 1;
            data[i] = v.toByteArray();
            break;
        case QMetaType::QDateTime:
            types[i] = TimestampOid;
            data[i] = dateTimeText(v.toDateTime()).toLatin1();
            break;
        case QMetaType::QDate:
            types[i] = TimestampOid;
            data[i] = dateTimeText(v.toDate().startOfDay()).toLatin1();
            break;
        default:
            data[i] = v.toString().toUtf8();
        }
        values[i] = data[i].constData();
        lengths[i] = static_cast<int>(data[i].size());
    }
};

class PgResult {
public:
    explicit PgResult(PGresult* r = nullptr)
        : m_r(r)
    {
    }
    ~PgResult() { PQclear(m_r); }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    PGresult* get() const { return m_r; }
    void reset(PGresult* r)
    {
        PQclear(m_r);
        m_r = r;
    }
    PGresult* release() { return std::exchange(m_r, nullptr); }

private:
    PGresult* m_r;
};

// A central call is given up after this when its time-out is "none", the
// data-access default.
constexpr int DefaultCommandSeconds = 30;

// Waits until the socket is ready for `events` or the deadline passes; false
// when it passed.
bool waitSocket(int socket, short events, const QDeadlineTimer& deadline)
{
    pollfd fd{socket, events, 0};
    for (;;) {
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return false;
        const int ready = ::poll(&fd, 1, left < 0 ? -1 : int(std::min<qint64>(left, INT_MAX)));
        if (ready > 0)
            return true;
        if (ready == 0)
            return false;
        if (errno != EINTR)
            return true; // libpq finds out what is wrong with the socket
    }
}

// Bytes that came in and wait to be read.
int bytesToRead(int socket)
{
    int n = 0;
    return ::ioctl(socket, FIONREAD, &n) == 0 ? n : 0;
}

// Bytes sent that the other end has not yet acknowledged, and bytes not yet
// sent: the number falls as the other end takes the command in.
int bytesOnTheWay(int socket)
{
    int n = 0;
    return ::ioctl(socket, TIOCOUTQ, &n) == 0 ? n : 0;
}

QString secondsText(int milliseconds)
{
    return QString::number((milliseconds + 999) / 1000);
}

// Connects within the deadline, whatever a server or a proxy on the way does:
// libpq's own connect_timeout counts whole seconds, afresh for each address
// of a host name, and the statements after it would have none at all.
PGconn* connectWithin(const char* const* keys, const char* const* values, int deadlineMs)
{
    PGconn* conn = PQconnectStartParams(keys, values, 1);
    if (!conn)
        throw Error(QStringLiteral("无法连接远程数据库：out of memory"));
    const QDeadlineTimer deadline = centralDeadline(deadlineMs);
    // As the first poll would, wait until the socket can be written.
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (PQstatus(conn) != CONNECTION_BAD && state != PGRES_POLLING_OK && state != PGRES_POLLING_FAILED) {
        const short events = state == PGRES_POLLING_READING ? POLLIN : POLLOUT;
        if (PQsocket(conn) < 0 || !waitSocket(PQsocket(conn), events, deadline)) {
            PQfinish(conn);
            throw Error(QStringLiteral("无法连接远程数据库：服务器在 %1 秒内没有应答").arg(secondsText(deadlineMs)));
        }
        state = PQconnectPoll(conn);
    }
    return conn;
}

class PgConnection final : public ConnectionImpl {
public:
    PgConnection(PGconn* c, int deadlineMs)
        : m_conn(c)
        , m_deadlineMs(deadlineMs)
    {
    }
    ~PgConnection() override { PQfinish(m_conn); }

    Engine engine() const override { return Engine::PostgreSQL; }

    int execute(const QString& sql, const Params& params) override
    {
        PgResult r(run(sql, params));
        const char* n = PQcmdTuples(r.get());
        return n && *n ? QByteArray(n).toInt() : 0;
    }

    void executeScript(const QString& sql) override
    {
        if (!PQsendQuery(m_conn, sql.toUtf8().constData()))
            check(nullptr);
        PgResult r(results());
    }

    QueryResult query(const QString& sql, const Params& params) override
    {
        PgResult r(run(sql, params));
        QueryResult out;
        const int cols = PQnfields(r.get());
        const int rows = PQntuples(r.get());
        out.columns.reserve(cols);
        for (int c = 0; c < cols; ++c)
            out.columns.push_back(Column{QString::fromUtf8(PQfname(r.get(), c)), kindOfOid(PQftype(r.get(), c))});
        out.rows.reserve(rows);
        for (int row = 0; row < rows; ++row) {
            QVector<Value> values;
            values.reserve(cols);
            for (int c = 0; c < cols; ++c)
                values.push_back(readValue(r.get(), row, c));
            out.rows.push_back(std::move(values));
        }
        return out;
    }

    QVector<Value> insertRow(const QString& table, const QStringList& cols, const Params& values,
                             const QVector<Column>& wanted, const QString& keyColumn) override
    {
        Q_UNUSED(keyColumn);   // RETURNING hands back the row as inserted
        const QString sql = insertStatement(table, cols);
        const QStringList names = columnNames(wanted);
        if (names.isEmpty()) {
            execute(sql, values);
            return {};
        }
        const QueryResult r = query(sql + QStringLiteral(" RETURNING ") + names.join(QStringLiteral(", ")), values);
        return r.rows.isEmpty() ? QVector<Value>() : r.rows.first();
    }

    void setTimeout(int seconds) override
    {
        if (seconds <= 0)
            seconds = DefaultCommandSeconds;
        m_deadlineMs = centralDeadlineMs(seconds);
        if (seconds == m_timeout)
            return;
        executeScript(QStringLiteral("SET statement_timeout = %1").arg(seconds * 1000));
        m_timeout = seconds;
    }

    bool healthy() const override { return PQstatus(m_conn) == CONNECTION_OK && !m_broken; }

    bool transactionOpen() const override { return PQtransactionStatus(m_conn) != PQTRANS_IDLE; }

    bool answers(int waitMilliseconds) override
    {
        if (!healthy() || !PQsendQuery(m_conn, ""))
            return false;
        QDeadlineTimer deadline = centralDeadline(waitMilliseconds);
        bool ok = true;
        try {
            while (PGresult* r = nextResult(deadline, waitMilliseconds, false)) {
                ok = ok && PQresultStatus(r) == PGRES_EMPTY_QUERY;
                PQclear(r);
            }
        } catch (const Error&) {
            m_broken = true;
            return false;
        }
        return ok && healthy();
    }

private:
    PGresult* run(const QString& sql, const Params& params)
    {
        refuseNul(params);
        const QByteArray text = numberPlaceholders(sql).toUtf8();
        const PgParams p(params);
        if (!PQsendQueryParams(m_conn, text.constData(), static_cast<int>(params.size()), p.types.data(),
                               p.values.data(), p.lengths.data(), p.formats.data(), 0))
            check(nullptr);
        return results();
    }

    // Every result of the command sent: the last one, or the first failure
    // thrown once all have come.
    PGresult* results()
    {
        PgResult last;
        PgResult failure;
        bool any = false;
        QDeadlineTimer deadline = centralDeadline(m_deadlineMs);
        while (PGresult* r = nextResult(deadline, m_deadlineMs, true)) {
            any = true;
            const ExecStatusType st = PQresultStatus(r);
            if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK)
                last.reset(r);
            else if (!failure.get())
                failure.reset(r);
            else
                PQclear(r);
        }
        if (failure.get() || !any)
            check(failure.get());
        return last.release();
    }

    // The next result of the command sent, null when there is none left. The
    // connection is non-blocking, so neither a large parameter nor a silent
    // server holds the caller beyond the deadline. The deadline moves on by
    // `stillMs` whenever the exchange moves (the server sends something, or
    // takes in more of the command), so a large picture on a slow line goes
    // through, while a server or a proxy that stops answering is given up
    // once that time has passed without a word: the statement is then
    // cancelled (`cancel`) and the connection given up.
    PGresult* nextResult(QDeadlineTimer& deadline, int stillMs, bool cancel)
    {
        for (;;) {
            const int unsent = PQflush(m_conn);
            if (unsent < 0 || !PQconsumeInput(m_conn))
                lost();
            if (unsent == 0 && !PQisBusy(m_conn))
                return PQgetResult(m_conn);
            const int socket = PQsocket(m_conn);
            const int queued = bytesOnTheWay(socket);
            const bool ready = waitSocket(socket, unsent ? POLLIN | POLLOUT : POLLIN, deadline);
            // The other end taking in the command wakes no wait: it is seen
            // in what is still on the way.
            const bool moved = bytesToRead(socket) > 0 || bytesOnTheWay(socket) < queued;
            if (moved)
                deadline = centralDeadline(stillMs);
            if ((!ready && !moved) || deadline.hasExpired())
                giveUp(cancel);
        }
    }

    [[noreturn]] void lost()
    {
        m_broken = true;
        throw Error(QString::fromUtf8(PQerrorMessage(m_conn)).trimmed());
    }

    [[noreturn]] void giveUp(bool cancel)
    {
        m_broken = true;
        pathLost = true;
        if (cancel)
            cancelInBackground();
        throw Error(QStringLiteral("远程数据库在 %1 秒内没有应答，已放弃本次操作").arg(secondsText(m_deadlineMs)));
    }

    // Asks the server to stop the statement. PQcancel waits for the server
    // without a limit of its own, so on a path that went silent it may never
    // return: it must not hold up the caller.
    void cancelInBackground()
    {
        PGcancel* cancel = PQgetCancel(m_conn);
        if (!cancel)
            return;
        std::thread([cancel] {
            char error[256];
            PQcancel(cancel, error, sizeof error);
            PQfreeCancel(cancel);
        }).detach();
    }

    void check(PGresult* r)
    {
        const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK)
            return;
        QString msg = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(m_conn)).trimmed();
        if (msg.isEmpty())
            msg = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        if (PQstatus(m_conn) != CONNECTION_OK)
            m_broken = true;
        // An aborted transaction block cannot be reused from the pool.
        if (PQtransactionStatus(m_conn) == PQTRANS_INERROR && !inTransaction)
            m_broken = true;
        throw Error(msg);
    }

    PGconn* m_conn;
    int m_deadlineMs;
    int m_timeout = -1;
    bool m_broken = false;
};

struct CertificateFolder {
    QMutex mutex;
    QString folder;
    // Private copies of key files that libpq would refuse (readable by others).
    std::map<QString, std::unique_ptr<QTemporaryFile>> keyCopies;
};

CertificateFolder& certificates()
{
    static CertificateFolder c;
    return c;
}

// Each setting the client relies on, sent with the connection: startup
// options outrank whatever defaults the login role (shared by every
// installation, so possibly hostile) gives itself. The clock functions on the
// server keep their own zone.
QByteArray pinnedOptions(int statementTimeoutMs)
{
    const char* const settings[] = {
        "search_path=public",
        "default_transaction_read_only=off",
        "default_transaction_isolation=read\\ committed",
        "lock_timeout=0",
        "idle_in_transaction_session_timeout=0",
        "idle_session_timeout=0",
        "log_parameter_max_length_on_error=0",
        "bytea_output=hex",
        "DateStyle=ISO,YMD",
        "IntervalStyle=postgres",
        "TimeZone=UTC",
        "extra_float_digits=1",
        "standard_conforming_strings=on",
        "client_encoding=UTF8",
        "transform_null_equals=off",
        "array_nulls=on",
        "default_table_access_method=heap",
        "plpgsql.extra_errors=none",
    };
    QByteArray out = "-c statement_timeout=" + QByteArray::number(statementTimeoutMs);
    for (const char* s : settings)
        out += QByteArray(" -c ") + s;
    return out;
}

// libpq reads a key only when no one else can: a key file kept where others
// may read it (a program folder shared by several users) is used through a
// private copy.
QString usableKeyFile(const QString& path)
{
    const QFileInfo info(path);
    const bool mine = info.ownerId() == ::geteuid();
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (!info.exists() || (mine && !(info.permissions() & others)))
        return path;
    CertificateFolder& c = certificates();
    QMutexLocker lock(&c.mutex);
    auto& copy = c.keyCopies[info.absoluteFilePath()];
    if (!copy) {
        QFile source(path);
        auto file = std::make_unique<QTemporaryFile>();   // made readable by its owner only
        if (!source.open(QIODevice::ReadOnly) || !file->open() || file->write(source.readAll()) < 0 || !file->flush())
            return path;   // libpq names the fault
        copy = std::move(file);
    }
    return copy->fileName();
}

// A certificate file named by the string, relative to the certificate
// folder; a string that names none gets the installation's file, the
// authority even when it is missing (nothing else vouches for a server), the
// client's certificate and key when they are there. Empty: libpq's own default.
QString certificateFile(const QString& named, const char* installed)
{
    QString folder;
    {
        CertificateFolder& c = certificates();
        QMutexLocker lock(&c.mutex);
        folder = c.folder;
    }
    if (!named.isEmpty())
        return QDir::isRelativePath(named) && !folder.isEmpty() ? QDir(folder).filePath(named) : named;
    if (folder.isEmpty())
        return {};
    const QString file = QDir(folder).filePath(QString::fromLatin1(installed));
    return installed == CentralCaFile || QFileInfo::exists(file) ? file : QString();
}

// The values of these keywords in the string (keyword or URI form).
QHash<QString, QString> conninfoValues(const QByteArray& conninfo, std::initializer_list<const char*> keys)
{
    QHash<QString, QString> out;
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.constData(), &error);
    if (!options) {
        PQfreemem(error);
        return out;   // connecting reports the fault
    }
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        for (const char* k : keys) {
            if (o->val && std::strcmp(o->keyword, k) == 0)
                out.insert(QString::fromLatin1(k), QString::fromUtf8(o->val));
        }
    }
    PQconninfoFree(options);
    return out;
}

} // namespace

void setCertificateFolder(const QString& folder)
{
    CertificateFolder& c = certificates();
    QMutexLocker lock(&c.mutex);
    c.folder = folder;
}

std::unique_ptr<ConnectionImpl> openPostgres(const ConnectionInfo& info, int connectSeconds)
{
    // The string comes first and may say what it likes; what follows it
    // overrides it: TLS with the server verified, the session settings, and
    // giving up connecting, and on a dead network path, in time.
    const QByteArray conninfo = info.conninfo.toUtf8();
    const QHash<QString, QString> named =
        conninfoValues(conninfo, {"sslrootcert", "sslcert", "sslkey", "options"});
    const QByteArray rootCert = certificateFile(named.value(QStringLiteral("sslrootcert")), CentralCaFile).toUtf8();
    const QByteArray cert = certificateFile(named.value(QStringLiteral("sslcert")), CentralCertFile).toUtf8();
    const QString keyFile = certificateFile(named.value(QStringLiteral("sslkey")), CentralKeyFile);
    const QByteArray key = (keyFile.isEmpty() ? keyFile : usableKeyFile(keyFile)).toUtf8();
    QByteArray options = named.value(QStringLiteral("options")).toUtf8();
    options += (options.isEmpty() ? "" : " ") + pinnedOptions(connectSeconds * 1000);
    const QByteArray seconds = QByteArray::number(connectSeconds);
    const QByteArray userTimeout = QByteArray::number(connectSeconds * 1000);

    std::vector<const char*> keys{"dbname",           "sslmode",          "options",
                                  "connect_timeout",  "keepalives",       "keepalives_idle",
                                  "keepalives_interval", "keepalives_count", "tcp_user_timeout",
                                  "client_encoding"};
    std::vector<const char*> values{conninfo.constData(), "verify-full", options.constData(),
                                    seconds.constData(),  "1",           "10",
                                    "5",                  "3",           userTimeout.constData(),
                                    "UTF8"};
    const auto addFile = [&](const char* k, const QByteArray& v) {
        if (!v.isEmpty()) {
            keys.push_back(k);
            values.push_back(v.constData());
        }
    };
    addFile("sslrootcert", rootCert);
    addFile("sslcert", cert);
    addFile("sslkey", key);
    keys.push_back(nullptr);
    values.push_back(nullptr);

    const int deadlineMs = centralDeadlineMs(connectSeconds);
    PGconn* raw = connectWithin(keys.data(), values.data(), deadlineMs);
    auto conn = std::make_unique<PgConnection>(raw, deadlineMs);
    // Made non-blocking, as nothing may block on a server that stops
    // answering: every wait is the caller's, under its deadline.
    if (PQstatus(raw) != CONNECTION_OK || PQsetnonblocking(raw, 1) != 0)
        throw Error(QStringLiteral("无法连接远程数据库：") + QString::fromUtf8(PQerrorMessage(raw)).trimmed());
    // Server notices are not errors; the layer never prints.
    PQsetNoticeProcessor(raw, [](void*, const char*) {}, nullptr);
    return conn;
}

} // namespace db
