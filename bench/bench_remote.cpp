// The paper exchange against a central bank on the server that bench/run.sh
// starts (its superuser conninfo in BRX_TEST_PG_CONNINFO): a paper of 1,000
// questions, every tenth with a 50 KB picture, going up and coming down.
// Each routine stands beside a baseline of raw libpq (and raw SQLite) doing
// the same rows' work.
#include "BankMaker.h"
#include "BenchBank.h"
#include "core/VokMain.h"
#include "platform/db/Db.h"
#include "remote/VokMyShangXia.h"
#include "brx_settings.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

// With a picture at every tenth question a transfer carries 100 pictures, 100 x 51,200 = 5,120,000
// bytes, beside the texts.
constexpr int Questions = 1000;
constexpr int PictureEvery = 10;
constexpr int PictureBytes = 50 * 1024;
const QString Paper = QStringLiteral("bench202401010000");
// Kept apart from Paper, so that clearing one side's rows leaves the other's alone. The DELETE in
// uploadBaseline spells this value out and must change with it.
const QString BaselinePaper = QStringLiteral("baseline");
// Dropped and made anew at every setup, so this must not be the name of a database whose contents
// matter.
const QString Database = QStringLiteral("brx_bench_remote");
const QString User = QStringLiteral("bench");
const QString Password = QStringLiteral("bench-pw1");

// The question columns the upload sends, in order.
const QStringList SentColumns{
    QStringLiteral("发表号"), QStringLiteral("用户号"), QStringLiteral("表情号"), QStringLiteral("信誉度"),
    QStringLiteral("发表日期"), QStringLiteral("修改日期"), QStringLiteral("位置"), QStringLiteral("阶段"),
    QStringLiteral("类别"), QStringLiteral("性质"), QStringLiteral("难度"), QStringLiteral("试卷号"),
    QStringLiteral("排序"), QStringLiteral("近关联"), QStringLiteral("问题"), QStringLiteral("问TXT"),
    QStringLiteral("图片"), QStringLiteral("位图"), QStringLiteral("选A"), QStringLiteral("选B"),
    QStringLiteral("选C"), QStringLiteral("选D"), QStringLiteral("选E"), QStringLiteral("答案"),
    QStringLiteral("图片2"), QStringLiteral("位图2"), QStringLiteral("解答"), QStringLiteral("答题秒数"),
    QStringLiteral("修改数"), QStringLiteral("得分数")};

// The 42 columns the download reads.
const QString ReadColumns = QStringLiteral(
    "用户号, 表情号, 信誉度, 发表日期, 修改日期, 位置, 阶段, 类别, 性质, 难度, 排序, 发表号, 试卷号, 近关联, 问题,"
    " 问TXT, 图片, 位图, 选A, 选B, 选C, 选D, 选E, 答案, 图片2, 位图2, 解答, 答题秒数, 修改数, 答题数, 答对数,"
    " 得分数, 上传数, 下载数, 评价数, 评价分, 报错人, 报错信息, 审核员, 审核日期, 评金员, 虚拟金");

// The body goes in as it stands, without escaping, so it must hold no backslash or brace; RTF
// would read them as control marks.
QString rtf(const QString& body)
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
                          "\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs21 ")
        + body + QStringLiteral("\\par}");
}

// The central bank, the local bank with the paper, and the shared state the
// routines read. Made once, on first use.
class World {
public:
    // The static pointer keeps the world until the program ends and callers only borrow it. A
    // failed setup is kept as null, so it is not tried again, and each caller has to test for
    // null.
    static World* get()
    {
        static std::unique_ptr<World> world = make();
        return world.get();
    }

    // Points the shared state at this world for one benchmark and back after.
    class Use {
    public:
        // The old values are saved in the initializer list, before the body overwrites them.
        explicit Use(World& w)
            : m_local(LocalConnStr), m_remote(RemoteConnStr), m_user(CurrentUser)
        {
            LocalConnStr = w.localConnStr;
            RemoteConnStr = w.remoteConnStr;
            CurrentUser.用户号 = User;
            CurrentUser.密码 = Password;
            CurrentUser.信誉度 = 9;
        }
        // Runs on early returns as well, so a benchmark that fails halfway still hands the shared
        // state back.
        ~Use()
        {
            LocalConnStr = m_local;
            RemoteConnStr = m_remote;
            CurrentUser = m_user;
        }

    private:
        QString m_local;
        QString m_remote;
        CurrentUserRecord m_user;
    };

    // Removes the directory and the local bank in it when the world is destroyed; localPath is of
    // use only until then.
    QTemporaryDir dir;
    QString localPath;
    QString localConnStr;
    QString remoteConnStr;   // the superuser acting as the login role
    QString adminConnStr;    // the superuser on the bench database
    // Filled once by makeLocal. Each inner vector follows the order of SentColumns, and a null
    // QByteArray stands for SQL NULL.
    std::vector<std::vector<QByteArray>> rows;   // the local questions as the upload sends them

private:
    // Reports trouble on stderr and returns null. Both setup steps signal failure by throwing
    // db::Error, so one handler covers them.
    static std::unique_ptr<World> make()
    {
        const QString super = qEnvironmentVariable("BRX_TEST_PG_CONNINFO");
        if (super.isEmpty()) {
            std::fprintf(stderr, "BRX_TEST_PG_CONNINFO is not set: no central server for the remote benchmarks\n");
            return nullptr;
        }
        auto w = std::make_unique<World>();
        try {
            w->makeCentral(super);
            w->makeLocal();
        } catch (const db::Error& e) {
            std::fprintf(stderr, "cannot set up the remote benchmarks: %s\n", qPrintable(e.description()));
            return nullptr;
        }
        return w;
    }

    void makeCentral(const QString& super)
    {
        {
            // Works from the database the conninfo names, since PostgreSQL cannot drop the
            // database a session is connected to. The block closes this connection before the new
            // database is opened.
            db::Connection c = db::Connection::open(super, 0);
            // Roles belong to the whole server and survive the drop of a database, and CREATE ROLE
            // has no IF NOT EXISTS, hence the lookup.
            c.execute(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'brx')"
                                     " THEN CREATE ROLE brx; END IF; END $$"));
            // FORCE ends sessions left on the database, which would otherwise block the drop. The
            // name is joined into the text because an identifier cannot be a parameter.
            c.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + Database + QStringLiteral(" WITH (FORCE)"));
            // template0 allows an encoding and locale that differ from those of the server's usual
            // template.
            c.execute(QStringLiteral("CREATE DATABASE ") + Database
                      + QStringLiteral(" ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0"));
        }
        // Appending works only for a conninfo of keyword=value pairs, not for the URI form. A
        // later dbname takes the place of an earlier one.
        adminConnStr = super + QStringLiteral(" dbname=") + Database;
        // The superuser takes the login role's rights for the session, so the
        // routines run with exactly the rights an installation has.
        remoteConnStr = adminConnStr + QStringLiteral(" options='-c role=brx'");
        db::Connection c = db::Connection::open(adminConnStr, 0);
        c.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pgcrypto"));
        // The scripts run in the order of the list, and the account call after the loop needs the
        // function they define.
        for (const char* script : {"schema.sql", "functions.sql", "roles.sql", "login.sql", "papers.sql"}) {
            QFile f(QStringLiteral(BRX_SOURCE_SERVER_DIR "/") + QLatin1String(script));
            // A script that cannot be read ends the setup through the handler in make, so no
            // half-built world is handed out.
            if (!f.open(QIODevice::ReadOnly))
                throw db::Error(QStringLiteral("cannot read server/") + QLatin1String(script));
            c.executeScript(QString::fromUtf8(f.readAll()));
        }
        // Makes the account whose name and password World::Use later puts into CurrentUser.
        c.execute(QStringLiteral("SELECT brx_create_account(?::text, ?::text, 9::smallint, ''::text)"), {User, Password});
    }

    // Creates the local bank, writes the paper and its questions, then reads the questions back
    // into rows for the upload baseline.
    void makeLocal()
    {
        localPath = dir.filePath(QStringLiteral("bench-exchange.mdb"));
        const QString password = QString::fromUtf8(brx::settings::LocalDbPassword);
        // An empty text means success; anything else is turned into the exception that make
        // expects.
        const QString error = tools::makeLocalBank(localPath, password);
        if (!error.isEmpty())
            throw db::Error(error);
        localConnStr = db::localConnectionString(localPath, password);
        db::Connection c = db::Connection::open(localConnStr, 0);
        // The fixed seed gives the same picture bytes in each run, so that runs can be compared.
        QRandomGenerator rng(20240101);
        QByteArray picture(PictureBytes, '\0');
        // Random bytes hardly compress, so the picture keeps close to its full size in transfer
        // and storage.
        for (int i = 0; i < picture.size(); ++i)
            picture[i] = char(rng.bounded(256));
        // The sentence has 24 characters, so the text has 144; 问TXT below keeps the first 100.
        const QString text = QStringLiteral("这是一道用于测量速度的试题，题干里有足够的文字。").repeated(6);
        // One transaction holds the paper and its 1,000 questions, which spares a commit for each
        // insert. An exception on the way leaves them uncommitted.
        db::Transaction t(c);
        // Both counts are the full 1,000, as each question below gets 性质 '2'.
        c.execute(QStringLiteral("INSERT INTO 试卷库 (编号, 名称, 用户号, 类别, 总题数, 单选题数) VALUES (?, '交换', ?, '20', ?, ?)"),
                  {Paper, User, Questions, Questions});
        for (int n = 0; n < Questions; ++n) {
            // True for n = 0, 10, 20 and so on up to 990, which makes 100 questions.
            const bool withPicture = n % PictureEvery == 0;
            // For n = 7 the row gets 排序 80 and 发表号 "bench0000007". Questions without a picture get
            // an empty type and a null 位图.
            c.execute(QStringLiteral("INSERT INTO 总题库 (用户号, 信誉度, 发表日期, 修改日期, 位置, 阶段, 类别, 性质, 难度,"
                                     " 排序, 发表号, 试卷号, 问题, 问TXT, 选A, 选B, 选C, 选D, 选E, 答案, 解答, 图片, 位图)"
                                     " VALUES (?, 3, '2024-01-01 00:00:00', '2024-01-02 00:00:00', '01', '10', '20', '2',"
                                     " '1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'A', ?, ?, ?)"),
                      {User, (n + 1) * 10, QStringLiteral("bench%1").arg(n, 7, 10, QLatin1Char('0')), Paper,
                       rtf(text + QString::number(n)), text.left(100), rtf(QStringLiteral("选项甲")),
                       rtf(QStringLiteral("选项乙")), rtf(QStringLiteral("选项丙")), rtf(QStringLiteral("选项丁")),
                       rtf(QStringLiteral("选项戊")), rtf(text), withPicture ? QStringLiteral("jpg") : QString(),
                       withPicture ? QVariant(picture) : QVariant()});
        }
        t.commit();

        // The same rows for the baseline, in the order of SentColumns, text
        // but for the pictures; the baseline keeps its own identifiers.
        db::Recordset rs = c.query(QStringLiteral("SELECT * FROM 总题库 WHERE 试卷号 = ?"), {Paper});
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
            std::vector<QByteArray> row;
            // Walks SentColumns and not the table's own column order, because uploadBaseline
            // matches value i to parameter i + 1.
            for (const QString& column : SentColumns) {
                const db::Value v = rs.value(column);
                // The two identifiers are replaced before the general cases are looked at. The
                // extra "b" turns "bench0000007" into "bbench0000007", so baseline rows do not
                // share a 发表号 with the routine's.
                if (column == u"试卷号")
                    row.push_back(BaselinePaper.toUtf8());
                else if (column == u"发表号")
                    row.push_back(QByteArrayLiteral("b") + v.toString().toUtf8());
                else if (!v.isValid())
                    row.push_back(QByteArray());
                else if (v.metaType().id() == QMetaType::QByteArray)
                    row.push_back(v.toByteArray());
                else
                    row.push_back(v.toString().toUtf8());
            }
            rows.push_back(std::move(row));
        }
    }
};

// Returns void, so a benchmark can report the error and leave in one statement with "return
// fail(...)".
void fail(benchmark::State& state, const char* what)
{
    state.SkipWithError(what);
}

// Owns one libpq connection and must not be copied, since each copy would finish it. PQconnectdb
// hands back an object even when connecting fails, so ok() has to be asked before use, and
// PQfinish is due in both cases.
struct PgConn {
    explicit PgConn(const QString& conninfo) : c(PQconnectdb(conninfo.toUtf8().constData())) {}
    ~PgConn() { PQfinish(c); }
    bool ok() const { return PQstatus(c) == CONNECTION_OK; }
    // Accepts commands and queries alike and discards the rows. The result is cleared on success
    // and failure, as libpq leaves that to the caller.
    bool run(const char* sql)
    {
        PGresult* r = PQexec(c, sql);
        const bool good = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        return good;
    }
    PGconn* c;
};

// ---- the upload -----------------------------------------------------------------

void uploadRoutine(benchmark::State& state)
{
    World* w = World::get();
    if (!w)
        return fail(state, "no central server");
    // This superuser connection only clears the paper between passes; the upload calls do not
    // receive it.
    PgConn pg(w->adminConnStr);
    if (!pg.ok())
        return fail(state, "cannot connect");
    const QByteArray clear = (QStringLiteral("DELETE FROM 总题库 WHERE 试卷号 = '") + Paper + QLatin1Char('\'')).toUtf8();
    // Must stand before the first upload call, which finds the banks and the user in the shared
    // state.
    World::Use use(*w);
    // The server remembers a proven password for its session: the first call
    // of a session proves it with the slow hash, as once in a program's run.
    if (UploadPaperRecord(Paper) < 2)
        return fail(state, "UploadPaperRecord failed");
    for (auto _ : state) {
        state.PauseTiming();
        // The paper goes up anew: the server holds none of its questions, as
        // none of the baseline's before it inserts them.
        pg.run(clear.constData());
        state.ResumeTiming();
        if (UploadPaperRecord(Paper) < 2)
            return fail(state, "UploadPaperRecord failed");
        // A fresh tally for each pass. added must be exactly 1,000, which also proves that the
        // deletion worked, since a question still on the server would not count as new.
        QuestionUploadTally tally;
        if (UploadPaperQuestions(Paper, tally) != QuestionUploadEnd::Completed || tally.added != Questions)
            return fail(state, "UploadPaperQuestions failed");
        // The recount closes the timed exchange and checks that the server itself sees all 1,000
        // questions.
        if (RecountRemotePaper(Paper) != Questions)
            return fail(state, "RecountRemotePaper failed");
    }
}

// Sends the prepared rows one by one through a parameterized INSERT. The statement text and the
// type and format arrays are built once before the loop; only values and lengths change with each
// row.
void uploadBaseline(benchmark::State& state)
{
    World* w = World::get();
    if (!w)
        return fail(state, "no central server");
    PgConn pg(w->adminConnStr);
    if (!pg.ok())
        return fail(state, "cannot connect");
    QStringList names;
    QStringList marks;
    std::vector<Oid> types;
    std::vector<int> formats;
    // Builds the 30 names and the marks $1 to $30 side by side, so that position i means the same
    // column in each array.
    for (int i = 0; i < SentColumns.size(); ++i) {
        names << SentColumns[i];
        marks << QStringLiteral("$%1").arg(i + 1);
        // The prefix matches both 位图 and 位图2. They are declared with type 17, bytea, and sent in
        // binary format, which spares escaping; type 0 leaves it to the server to infer the
        // others.
        const bool bytes = SentColumns[i].startsWith(QStringLiteral("位图"));
        types.push_back(bytes ? 17 : 0);
        formats.push_back(bytes ? 1 : 0);
    }
    const QByteArray insert = (QStringLiteral("INSERT INTO 总题库 (") + names.join(QStringLiteral(", "))
                               + QStringLiteral(", 上传数, 下载数) VALUES (") + marks.join(QStringLiteral(", "))
                               + QStringLiteral(", 1, 0)"))
                                  .toUtf8();
    // Sized by SentColumns, so each row must have exactly that many entries, as makeLocal gives
    // them.
    std::vector<const char*> values(SentColumns.size());
    std::vector<int> lengths(SentColumns.size());
    for (auto _ : state) {
        state.PauseTiming();
        // Cleared outside the measured time, as in the routine, so that each pass inserts into a
        // bank without these rows.
        pg.run("DELETE FROM 总题库 WHERE 试卷号 = 'baseline'");
        state.ResumeTiming();
        for (const auto& row : w->rows) {
            for (size_t i = 0; i < row.size(); ++i) {
                // libpq takes a null pointer as SQL NULL. The pointers lead into w->rows, which
                // stays unchanged while the statement runs.
                values[i] = row[i].isNull() ? nullptr : row[i].constData();
                // libpq uses the length for the binary parameters only; text ones are read up to
                // their terminating zero.
                lengths[i] = int(row[i].size());
            }
            // No BEGIN was sent, so each row is a round trip and a transaction of its own.
            PGresult* r = PQexecParams(pg.c, insert.constData(), int(values.size()), types.data(), values.data(),
                                       lengths.data(), formats.data(), 0);
            const bool good = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
            if (!good)
                return fail(state, "baseline insert failed");
        }
    }
}

// ---- the download -----------------------------------------------------------------

// The paper on the server, as both download benchmarks need it whichever
// runs first.
bool putPaperOnServer(benchmark::State& state, World& w)
{
    // Holds for this function alone; the shared state is put back on return, so downloadRoutine
    // sets up its own Use afterwards.
    World::Use use(w);
    QuestionUploadTally up;
    // up.added is not checked, because the questions may already be on the server from an earlier
    // benchmark.
    if (UploadPaperRecord(Paper) < 2 || UploadPaperQuestions(Paper, up) != QuestionUploadEnd::Completed) {
        fail(state, "the paper could not be uploaded");
        return false;
    }
    return true;
}

void downloadRoutine(benchmark::State& state)
{
    World* w = World::get();
    if (!w)
        return fail(state, "no central server");
    // Done before the loop, so the upload does not count in the download's time.
    if (!putPaperOnServer(state, *w))
        return;
    World::Use use(*w);
    for (auto _ : state) {
        // The paper's record is fetched first and then handed to the copy, which needs it placed
        // on its row.
        db::Recordset paper;
        if (!FetchRemotePaper(Paper, 1, paper) || paper.RecordCount() != 1)
            return fail(state, "FetchRemotePaper failed");
        paper.MoveFirst();
        PaperDownloadTally tally;
        // The local bank has held the paper since makeLocal, so all 1,000 questions count as
        // overwritten, in the first pass as in later ones.
        if (!CopyRemotePaper(Paper, paper, tally) || tally.overwritten != Questions)
            return fail(state, "CopyRemotePaper failed");
    }
}

// Fetches the whole paper in one query, then writes it to the local file through one prepared
// statement in one transaction. Both connections are opened before the loop and kept through all
// its passes.
void downloadBaseline(benchmark::State& state)
{
    World* w = World::get();
    if (!w)
        return fail(state, "no central server");
    if (!putPaperOnServer(state, *w))
        return;
    PgConn pg(w->adminConnStr);
    sqlite3* lite = nullptr;
    if (!pg.ok() || sqlite3_open_v2(QFile::encodeName(w->localPath).constData(), &lite, SQLITE_OPEN_READWRITE, nullptr)
                        != SQLITE_OK)
        return fail(state, "cannot connect");
    const QByteArray key = QByteArray(brx::settings::LocalDbPassword);
    // The key has to be set right after opening, before the first statement reads the file.
    sqlite3_key(lite, key.constData(), int(key.size()));
    // SELECT and INSERT share ReadColumns, so result column i belongs to parameter i + 1 without a
    // lookup.
    const QByteArray select = (QStringLiteral("SELECT ") + ReadColumns + QStringLiteral(" FROM 总题库 WHERE 试卷号 = $1")).toUtf8();
    // The 42 marks match the names in ReadColumns, and a column added there needs one more here.
    // OR REPLACE lets the rows overwrite those already in the bank; 随机数 is not among the columns
    // read and is set to 0.
    const QByteArray insert = (QStringLiteral("INSERT OR REPLACE INTO 总题库 (") + ReadColumns
                               + QStringLiteral(", 随机数) VALUES (") + QStringList(42, QStringLiteral("?")).join(QLatin1Char(','))
                               + QStringLiteral(", 0)"))
                                  .toUtf8();
    // Kept in a variable because params holds only a pointer to its bytes.
    const QByteArray paper = Paper.toUtf8();
    for (auto _ : state) {
        const char* params[] = {paper.constData()};
        // The final 0 asks for text results, so bytea columns arrive escaped and are decoded
        // below.
        PGresult* r = PQexecParams(pg.c, select.constData(), 1, nullptr, params, nullptr, nullptr, 0);
        // The result is complete in memory before the local write begins. A count other than 1,000
        // means the paper on the server is not the one set up.
        if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != Questions) {
            PQclear(r);
            return fail(state, "baseline select failed");
        }
        sqlite3_stmt* stmt = nullptr;
        // One transaction for all the rows, so the file is committed once in a pass.
        sqlite3_exec(lite, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(lite, insert.constData(), int(insert.size()), &stmt, nullptr);
        for (int row = 0; row < PQntuples(r); ++row) {
            // Frees the statement from the previous row, without which the new bindings would be
            // refused; on the first row it has no effect.
            sqlite3_reset(stmt);
            for (int col = 0; col < PQnfields(r); ++col) {
                // Asked first, because PQgetvalue returns an empty string for NULL and the
                // difference would be lost.
                if (PQgetisnull(r, row, col)) {
                    sqlite3_bind_null(stmt, col + 1);
                } else if (PQftype(r, col) == 17) {
                    size_t n = 0;
                    // libpq allocates the decoded bytes and expects them back through PQfreemem.
                    // SQLite has made its copy at the bind, so they can be freed at once.
                    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(r, row, col)), &n);
                    sqlite3_bind_blob64(stmt, col + 1, raw, n, SQLITE_TRANSIENT);
                    PQfreemem(raw);
                } else {
                    // The length is passed along, so SQLite need not look for the end of the text.
                    sqlite3_bind_text(stmt, col + 1, PQgetvalue(r, row, col), PQgetlength(r, row, col), SQLITE_TRANSIENT);
                }
            }
            // An INSERT returns no rows, so SQLITE_DONE is its only successful result. The
            // statement and the result are released here because the early return skips the calls
            // after the loop.
            if (sqlite3_step(stmt) != SQLITE_DONE) {
                sqlite3_finalize(stmt);
                PQclear(r);
                return fail(state, "baseline insert failed");
            }
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(lite, "COMMIT", nullptr, nullptr, nullptr);
        PQclear(r);
    }
    sqlite3_close(lite);
}

// The constant exists for the effect of its initializer, and nothing reads it, hence maybe_unused.
[[maybe_unused]] const bool registered = [] {
    bench::registerPair("UploadPaper", uploadRoutine, uploadBaseline, 1);
    bench::registerPair("DownloadPaper", downloadRoutine, downloadBaseline, 1);
    return true;
}();

} // namespace
