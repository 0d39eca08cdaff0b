/*
 * Builds keyed question banks on disk, points the program's globals at one of them and registers
 * benchmark functions under suffixed names. A benchmark calls useBank, which asks bankFolder for
 * the folder; programFolder then finds a finished file there or makes one and has fillBank add the
 * rows. The rows come from a fixed seed and from modulo arithmetic on paper and question numbers,
 * so questionId and paperId lead to rows with known properties. LocalDbPath and LocalDbPassword
 * are shared state that openBankFile reads, so useBank has to run before it.
 */
#include "BenchBank.h"

#include "BankMaker.h"
#include "core/VokMain.h"
#include "platform/db/Db.h"
#include "brx_settings.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>


namespace bench {

namespace {

// The iteration count is fixed, so the library does not pick its own. With five repetitions and
// aggregates only, the output holds medians and the like instead of single runs, and real time
// also counts waiting for the disk.
void registerOne(const std::string& name, void (*fn)(benchmark::State&), int iterations)
{
    benchmark::RegisterBenchmark(name.c_str(), fn)
        ->Iterations(iterations)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

} // namespace

void registerPair(const char* name, void (*routine)(benchmark::State&), void (*baseline)(benchmark::State&),
                  int iterations)
{
    registerOne(std::string(name) + ":routine", routine, iterations);
    registerOne(std::string(name) + ":baseline", baseline, iterations);
}

void registerGrowth(const char* name, void (*smallRoutine)(benchmark::State&), int largeIterations)
{
    // 100,000 / 10,000 gives a factor of 10, so a routine run 3 times on the large bank runs 30
    // times here. The division is in integers: SmallQuestions has to divide Questions evenly for
    // the work to match.
    registerOne(std::string(name) + ":small", smallRoutine, largeIterations * (Questions / SmallQuestions));
}

QString columnText(sqlite3_stmt* statement, int column)
{
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(statement, column));
    // The byte count is asked for after the UTF-16 text, as that call may convert the value and
    // change its length. Two bytes make one char16_t, hence the half. SQL NULL gives a null
    // QString.
    return text ? QString::fromUtf16(text, sqlite3_column_bytes16(statement, column) / 2) : QString();
}

QString questionId(int n)
{
    // Zero-padded to seven digits, so 1 becomes bench0000001 and text order equals number order.
    return QStringLiteral("bench%1").arg(n, 7, 10, QLatin1Char('0'));
}

QString paperId(int p)
{
    return QStringLiteral("bench2024%1").arg(p, 5, 10, QLatin1Char('0'));
}

// The caller owns the handle and ends it with sqlite3_close.
sqlite3* openBankFile(int flags)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(LocalDbPath.toUtf8().constData(), &db, flags, nullptr);
    // Quotes are doubled to keep the key one SQL literal: a'b is sent as 'a''b'. The replacement
    // works on a copy, since replace changes its string in place and LocalDbPassword is shared.
    // The key has to be given before a statement reads the file.
    const QString key = QStringLiteral("PRAGMA key = '") + QString(LocalDbPassword).replace(QLatin1Char('\''), QStringLiteral("''"))
                        + QStringLiteral("';");
    sqlite3_exec(db, key.toUtf8().constData(), nullptr, nullptr, nullptr);
    return db;
}

QString bankIn(const QString& folder)
{
    return folder + QStringLiteral("/BrxTiKu100.mdb");
}

namespace {

QString password()
{
    return QString::fromUtf8(brx::settings::LocalDbPassword);
}

// Rich text of about the size questions have.
QString rtf(const QString& body)
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
                          "\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs21 ")
           + body + QStringLiteral("\\par}");
}

// A bank of `papers` papers of QuestionsPerPaper questions each, with the
// baseline tables.
void fillBank(db::Connection& c, int papers)
{
    // The fixed seed gives the same rows and picture bytes whenever a bank is made anew.
    QRandomGenerator rng(20240101);
    QByteArray picture(PictureBytes, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char(rng.bounded(256));

    db::Transaction t(c);
    for (int p = 0; p < papers; ++p) {
        c.execute(QStringLiteral("INSERT INTO 试卷库 (排序, 编号, 名称, 用户号, 位置, 阶段, 类别, 性质, 难度)"
                                 " VALUES (?, ?, ?, 'bench', ?, ?, ?, '2', '1')"),
                  {p, paperId(p), QStringLiteral("试卷 %1").arg(p), QStringLiteral("0%1").arg(p % 5 + 1),
                   QStringLiteral("1%1").arg(p % 3), QStringLiteral("2%1").arg(p % 7)});
    }
    const QString text = QStringLiteral("这是一道用于测量速度的试题，题干里有足够的文字。").repeated(6);
    const QString insert = QStringLiteral(
        "INSERT INTO 总题库 (用户号, 信誉度, 位置, 阶段, 类别, 性质, 难度, 排序, 发表号, 试卷号, 问题, 问TXT,"
        " 选A, 选B, 选C, 选D, 选E, 答案, 解答, 图片, 位图, 答题数, 答对数, 得分数, 随机数)"
        " VALUES ('bench', ?, ?, ?, ?, ?, '1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'A', ?, ?, ?, ?, ?, 1, 0)");
    for (int n = 0; n < papers * QuestionsPerPaper; ++n) {
        // Question 1201 falls in paper 6 and takes that paper's codes: 位置 is 021 (the paper's 02
        // and one more digit), 阶段 10 and 类别 26. Its 排序 is (1 + 1) * 10 = 20.
        const int p = n / QuestionsPerPaper;
        // Questions 0, 20, 40 and so on carry the picture, ten to a paper. The benchmarks rely on
        // this when they choose question 0 as one with a picture and question 1 as one without.
        const bool withPicture = n % PictureEvery == 0;
        const int answered = int(rng.bounded(20));
        // The bound of the last random number is exclusive, so 答对数 lies between 0 and 答题数. The + 1
        // also keeps the bound above zero for a question with no answers.
        c.execute(insert,
                  {int(rng.bounded(10)), QStringLiteral("0%1%2").arg(p % 5 + 1).arg(n % 4),
                   QStringLiteral("1%1").arg(p % 3), QStringLiteral("2%1").arg(p % 7), QString::number(n % 16),
                   (n % QuestionsPerPaper + 1) * 10, questionId(n), paperId(p), rtf(text + QString::number(n)),
                   text.left(100), rtf(QStringLiteral("选项甲")), rtf(QStringLiteral("选项乙")),
                   rtf(QStringLiteral("选项丙")), rtf(QStringLiteral("选项丁")), rtf(QStringLiteral("选项戊")),
                   rtf(text), withPicture ? QStringLiteral("jpg") : QString(),
                   withPicture ? QVariant(picture) : QVariant(), answered, int(rng.bounded(answered + 1))});
    }
    c.execute(QStringLiteral("INSERT INTO 用户表 (用户号, 密码, 信誉度) VALUES ('bench', '', 1)"));

    c.executeScript(QStringLiteral("CREATE TABLE ") + QLatin1String(KeyTable)
                    + QStringLiteral(" (键 INTEGER PRIMARY KEY, 数 REAL DEFAULT 0);"));
    c.execute(QStringLiteral("INSERT INTO ") + QLatin1String(KeyTable) + QStringLiteral(" (键) SELECT 题号 FROM 总题库_范围"));
    c.executeScript(QStringLiteral("CREATE TABLE ") + QLatin1String(RandomKeyTable)
                    + QStringLiteral(" (键 INTEGER PRIMARY KEY, 数 REAL DEFAULT 0);"));
    c.execute(QStringLiteral("INSERT INTO ") + QLatin1String(RandomKeyTable) + QStringLiteral(" (键) SELECT 题号 FROM 总题库_范围"));
    // Made after the rows are in, which costs less than updating the index for each insert. The
    // shuffle baseline drops and remakes the index by this very name, so the two have to agree.
    c.executeScript(QStringLiteral("CREATE INDEX ") + QLatin1String(RandomKeyTable) + QStringLiteral("_数 ON ")
                    + QLatin1String(RandomKeyTable) + QStringLiteral(" (数);"));
    t.commit();
}

// Makes the program folder with its bank once; `fill` adds the rows.
QString programFolder(const QString& name, const std::function<void(db::Connection&)>& fill)
{
    const QString folder = QStringLiteral(BRX_BENCH_DATA_DIR) + QLatin1Char('/') + name;
    const QString path = bankIn(folder);
    // A bank that exists is used as it is, whatever `fill` would add now. After a change to the
    // row counts or to fillBank, the old folder has to be deleted for the change to show.
    if (QFile::exists(path))
        return folder;

    QDir().mkpath(folder + QStringLiteral("/TkPicS"));
    QDir().mkpath(folder + QStringLiteral("/KsPicS"));
    // The bank grows under another name and gets its real one as the last step, so a run that
    // stops halfway leaves no file that the check above would take for finished.
    const QString part = folder + QStringLiteral("/bank.part");
    // A log left from a stopped run must not be met by the new file of the same name.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(part + QLatin1String(suffix));
    std::fprintf(stderr, "making the benchmark bank %s ...\n", qPrintable(path));
    const QString error = tools::makeLocalBank(part, password());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "cannot make the benchmark bank: %s\n", qPrintable(error));
        return {};
    }
    try {
        const QString connStr = db::localConnectionString(part, password());
        {
            // The inner block ends the connection's life before the pool is cleared, so that it is
            // no longer in use then.
            db::Connection c = db::Connection::open(connStr, 0);
            fill(c);
            // Moves the pages in the write-ahead log into the main file. Without this, removing
            // the log below could lose rows.
            c.executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
        }
        db::clearPool(connStr);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "cannot fill the benchmark bank: %s\n", qPrintable(e.description()));
        return {};
    }
    QFile::remove(part + QStringLiteral("-wal"));
    QFile::remove(part + QStringLiteral("-shm"));
    if (!QFile::rename(part, path))
        return {};
    return folder;
}

} // namespace

QString bankFolder(Bank bank)
{
    switch (bank) {
    case Bank::Large:
        return programFolder(QStringLiteral("large"), [](db::Connection& c) { fillBank(c, Papers); });
    case Bank::Small:
        return programFolder(QStringLiteral("small"), [](db::Connection& c) { fillBank(c, SmallPapers); });
    case Bank::Empty:
        break;
    }
    // This bank gets no rows and no baseline tables, so benchmarks that read KeyTable or
    // RandomKeyTable cannot run on it.
    return programFolder(QStringLiteral("empty"), [](db::Connection&) {});
}

// The count comes from the constants, not from the file, so it holds for a bank made with the same
// constants.
int bankQuestions(Bank bank)
{
    switch (bank) {
    case Bank::Large:
        return Questions;
    case Bank::Small:
        return SmallQuestions;
    case Bank::Empty:
        break;
    }
    return 0;
}

bool useBank(benchmark::State& state, Bank bank)
{
    // Pictures extracted by the routines go to a folder of the run.
    static QTemporaryDir pictures;
    const QString folder = bankFolder(bank);
    if (folder.isEmpty() || !pictures.isValid()) {
        state.SkipWithError("the benchmark bank cannot be made");
        return false;
    }
    LocalDbPath = bankIn(folder);
    LocalDbPassword = password();
    LocalConnStr = db::localConnectionString(LocalDbPath, LocalDbPassword);
    // The closing slash is needed because file names are appended to this text directly.
    QuestionPicFolder = pictures.path() + QLatin1Char('/');
    TempPicBase1 = QuestionPicFolder + QStringLiteral("MyTempTu01");
    TempPicBase2 = QuestionPicFolder + QStringLiteral("MyTempTu02");
    ResetCurrentUser();
    // Set after the reset, so that the reset cannot undo it. It matches the user number in the
    // rows fillBank writes.
    CurrentUser.用户号 = QStringLiteral("bench");
    // A pooled connection with its key derived, as the routines find it in a
    // running program (start-up's benchmark empties the pool).
    try {
        // The count makes SQLite read the file, so a key that does not fit fails here and not
        // inside the timed loop.
        db::Connection::open(LocalConnStr).scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const db::Error& e) {
        state.SkipWithError(qPrintable(e.description()));
        return false;
    }
    return true;
}

} // namespace bench
