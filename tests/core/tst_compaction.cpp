// Compaction of the local bank: both methods, the missing bank, a copy left
// by an earlier run, a bank held open, a second program that opens the bank
// meanwhile and a disk that fills up. In every case the data must still open
// with the password afterwards.
#include "BankRows.h"
#include "EarlierBank.h"
#include "FullDisk.h"
#include "SharedState.h"
#include "core/VokMain.h"
#include "core/VokYaSuo.h"
#include "platform/db/Db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <cerrno>
#include <cstdio>

namespace {

using Method = QString (*)(const QString&, const QString&);

const QString MissingBank = QStringLiteral("没有数据库文件？");

int questionCount(const QString& connStr)
{
    return db::Connection::open(connStr).scalar(QStringLiteral("SELECT COUNT(*) FROM 总题库")).toInt();
}

// 300 questions with long texts, two thirds deleted again: a bank with
// plenty of free pages.
void fillAndThin(const QString& connStr)
{
    db::Connection c = db::Connection::open(connStr);
    c.begin();
    const QString text(4000, QLatin1Char('x'));
    for (int i = 0; i < 300; ++i) {
        c.execute(QStringLiteral("INSERT INTO 总题库 (发表号, 用户号, 试卷号, 问题) VALUES (?, 'tester', 'P1', ?)"),
                  {QStringLiteral("Q%1").arg(i, 4, 10, QLatin1Char('0')), text});
    }
    c.execute(QStringLiteral("DELETE FROM 总题库 WHERE CAST(substr(发表号, 2) AS INTEGER) % 3 <> 0"));
    c.commit();
}

// The categories of the warnings logged while it lives.
class LoggedCategories {
public:
    LoggedCategories() { s_seen.clear(); s_previous = qInstallMessageHandler(record); }
    ~LoggedCategories() { qInstallMessageHandler(s_previous); }
    QStringList seen() const { return s_seen; }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg && context.category)
            s_seen << QString::fromLatin1(context.category);
        s_previous(type, context, message);
    }
    static inline QStringList s_seen;
    static inline QtMessageHandler s_previous = nullptr;
};

QStringList folderEntries(const QString& path)
{
    return QDir(path).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray fileHead(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(16) : QByteArray();
}

const char* const WriterOption = "--bank-writer";
constexpr int WriterRows = 20;

// A second copy of the program on the same folder, run as a process of its
// own (this executable with WriterOption): opens the bank with the command
// time-out given and adds papers one by one. It prints "kept <编号>" for
// every row the bank acknowledged, or "refused <description>".
int runBankWriter(const QString& connStr, int timeoutSeconds)
{
    try {
        db::Connection c = db::Connection::open(connStr, timeoutSeconds);
        for (int i = 1; i <= WriterRows; ++i) {
            const QString id = QStringLiteral("W%1").arg(i, 2, 10, QLatin1Char('0'));
            c.execute(QStringLiteral("INSERT INTO 试卷库 (编号, 名称) VALUES (?, '第二个程序')"), {id});
            std::printf("kept %s\n", qPrintable(id));
            std::fflush(stdout);
        }
    } catch (const db::Error& e) {
        std::printf("refused %s\n", qPrintable(e.description().replace(QLatin1Char('\n'), QLatin1Char(' '))));
    }
    return 0;
}

// The papers the second program was told had been kept, and its refusal.
struct WriterReport {
    QStringList kept;
    QString refused;
};

WriterReport writerReport(QProcess& writer)
{
    WriterReport report;
    for (const QString& line : QString::fromUtf8(writer.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("kept ")))
            report.kept << line.mid(5);
        else if (line.startsWith(QLatin1String("refused ")))
            report.refused = line.mid(8);
    }
    return report;
}

} // namespace

class TestCompaction : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void compactsAndKeepsData_data();
    void compactsAndKeepsData();
    void compactionKeepsTheQuestionLayout_data();
    void compactionKeepsTheQuestionLayout();
    void missingBankTouchesNothing_data();
    void missingBankTouchesNothing();
    void staleCopyIsSetAside_data();
    void staleCopyIsSetAside();
    void bankInUseIsLeftAlone_data();
    void bankInUseIsLeftAlone();
    void secondProgramDuringCompaction_data();
    void secondProgramDuringCompaction();
    void fullDiskKeepsTheBank_data();
    void fullDiskKeepsTheBank();
    void failedSetAsideKeepsEverything();
    void blankPasswordCopyIsPlain_data();
    void blankPasswordCopyIsPlain();

private:
    std::unique_ptr<SharedStateGuard> m_state;
    std::unique_ptr<TempProgramFolder> m_folder;
};

void TestCompaction::initTestCase()
{
    FullDisk::install();
}

void TestCompaction::init()
{
    m_state = std::make_unique<SharedStateGuard>();
    m_folder = testrows::useFreshBank();
    BRX_REQUIRE_BANK(m_folder);
    fillAndThin(LocalConnStr);
}

void TestCompaction::cleanup()
{
    SetCompactFileRenamer({});
    SetCompactCopyReadyHook({});
    FullDisk::setRoom(-1);
    db::clearPool();
    m_folder.reset();
    m_state.reset();
}

void TestCompaction::compactsAndKeepsData_data()
{
    QTest::addColumn<int>("method");
    QTest::newRow("export and write back") << 1;
    QTest::newRow("vacuum in place") << 2;
}

void TestCompaction::compactsAndKeepsData()
{
    QFETCH(int, method);
    const Method run = method == 1 ? BrxYaSuoAccessNew : BrxYaSuoAccessOld;
    const qint64 before = QFileInfo(LocalDbPath).size();

    // Two runs in a row: the second finds no temporary file either.
    for (int pass = 0; pass < 2; ++pass) {
        QCOMPARE(run(LocalDbPath, LocalDbPassword), QString());
        QCOMPARE(questionCount(LocalConnStr), 100);
        db::clearPool();
        QVERIFY(!QFileInfo::exists(AppFolder + QStringLiteral("TempOld.mdb")));
        QVERIFY(!QFileInfo::exists(LocalDbPath + QStringLiteral("-wal")) || QFileInfo(LocalDbPath + QStringLiteral("-wal")).size() == 0);
    }
    QVERIFY2(QFileInfo(LocalDbPath).size() < before / 2,
             qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(QFileInfo(LocalDbPath).size())));
    // Still encrypted with the same password; every table came along.
    QVERIFY(!fileHead(LocalDbPath).startsWith("SQLite format 3"));
    db::Connection c = db::Connection::open(LocalConnStr);
    QCOMPARE(c.scalar(QStringLiteral("SELECT 问题 FROM 总题库 WHERE 发表号 = 'Q0003'")).toString().size(), 4000);
    QCOMPARE(c.scalar(QStringLiteral("SELECT 软件显示 FROM 版本表")).toString(), QStringLiteral("澜舟智苑综合培训系统"));
    QCOMPARE(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(folderEntries(AppFolder).filter(QStringLiteral("TempOld")), QStringList());
}

// 总题库 is a view with INSTEAD OF triggers over tables of its own; the
// compacted bank must hold all of it, and keep working through the view.
void TestCompaction::compactionKeepsTheQuestionLayout_data()
{
    compactsAndKeepsData_data();
}

void TestCompaction::compactionKeepsTheQuestionLayout()
{
    QFETCH(int, method);
    const Method run = method == 1 ? BrxYaSuoAccessNew : BrxYaSuoAccessOld;
    const QByteArray picture(200 * 1024, 'p');
    auto rowsOf = [](const QString& table) {
        return db::Connection::open(LocalConnStr).scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    };
    const QStringList tables{QStringLiteral("总题库_范围"), QStringLiteral("总题库_答题"), QStringLiteral("总题库_随机"),
                             QStringLiteral("总题库_正文"), QStringLiteral("总题库_位图")};
    db::Connection::open(LocalConnStr)
        .execute(QStringLiteral("UPDATE 总题库 SET 位图 = ?, 答题数 = 5, 答对数 = 2, 随机数 = 0.25 WHERE 发表号 = 'Q0003'"),
                 {picture});
    const QStringList before = schemaEntries(LocalConnStr);
    QCOMPARE(before.filter(QStringLiteral("trigger 总题库_")).size(), 7);
    db::clearPool();

    QCOMPARE(run(LocalDbPath, LocalDbPassword), QString());

    QCOMPARE(schemaEntries(LocalConnStr), before);
    for (const QString& table : tables)
        QCOMPARE(rowsOf(table), 100);
    db::Connection c = db::Connection::open(LocalConnStr);
    QCOMPARE(c.scalar(QStringLiteral("SELECT 位图 FROM 总题库 WHERE 发表号 = 'Q0003'")).toByteArray(), picture);
    QCOMPARE(c.scalar(QStringLiteral("SELECT 答题数 || '/' || 答对数 || '/' || 随机数 FROM 总题库 WHERE 发表号 = 'Q0003'"))
                 .toString(),
             QStringLiteral("5/2/0.25"));
    // The triggers came along: writes through the view still reach every table.
    QCOMPARE(c.execute(QStringLiteral("INSERT INTO 总题库 (发表号, 问题, 位图) VALUES ('N1', '新', x'01')")), 1);
    for (const QString& table : tables)
        QCOMPARE(rowsOf(table), 101);
    QCOMPARE(c.execute(QStringLiteral("DELETE FROM 总题库 WHERE 发表号 IN ('N1', 'Q0003')")), 2);
    for (const QString& table : tables)
        QCOMPARE(rowsOf(table), 99);
}

void TestCompaction::missingBankTouchesNothing_data()
{
    compactsAndKeepsData_data();
}

void TestCompaction::missingBankTouchesNothing()
{
    QFETCH(int, method);
    const Method run = method == 1 ? BrxYaSuoAccessNew : BrxYaSuoAccessOld;
    db::clearPool();
    QVERIFY(QFile::remove(LocalDbPath));
    QFile::remove(LocalDbPath + QStringLiteral("-wal"));
    QFile::remove(LocalDbPath + QStringLiteral("-shm"));
    QFile stale(AppFolder + QStringLiteral("TempOld.mdb"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("left from before");
    stale.close();
    const QStringList before = folderEntries(AppFolder);

    QCOMPARE(run(LocalDbPath, LocalDbPassword), MissingBank);
    QCOMPARE(folderEntries(AppFolder), before);
}

void TestCompaction::staleCopyIsSetAside_data()
{
    compactsAndKeepsData_data();
}

void TestCompaction::staleCopyIsSetAside()
{
    QFETCH(int, method);
    const Method run = method == 1 ? BrxYaSuoAccessNew : BrxYaSuoAccessOld;
    const QString temp = AppFolder + QStringLiteral("TempOld.mdb");
    for (const QString& name : {temp, temp + QStringLiteral("-wal")}) {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("only copy of " + QFileInfo(name).fileName().toUtf8());
    }

    QCOMPARE(run(LocalDbPath, LocalDbPassword), QString());
    QCOMPARE(questionCount(LocalConnStr), 100);

    // The old copy and its log sit side by side under one stamped name.
    const QStringList aside = folderEntries(AppFolder).filter(QRegularExpression(QStringLiteral("^TempOld-\\d{8}-\\d{6}\\.mdb")));
    QCOMPARE(aside.size(), 2);
    QVERIFY(!QFileInfo::exists(temp));
    QVERIFY(!QFileInfo::exists(temp + QStringLiteral("-wal")));
    QFile kept(AppFolder + aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("only copy of TempOld.mdb"));
    QCOMPARE(aside.last(), aside.first() + QStringLiteral("-wal"));
}

void TestCompaction::bankInUseIsLeftAlone_data()
{
    compactsAndKeepsData_data();
}

void TestCompaction::bankInUseIsLeftAlone()
{
    QFETCH(int, method);
    const Method run = method == 1 ? BrxYaSuoAccessNew : BrxYaSuoAccessOld;
    const qint64 before = QFileInfo(LocalDbPath).size();
    {
        // A window's recordset keeps its connection out of the pool.
        db::Connection held = db::Connection::open(LocalConnStr);
        db::Recordset rs = held.query(QStringLiteral("SELECT 发表号 FROM 总题库"));
        QCOMPARE(rs.RecordCount(), 100);

        const QString result = run(LocalDbPath, LocalDbPassword);
        QVERIFY(!result.isEmpty());
        QVERIFY2(result.contains(QStringLiteral("使用中")), qPrintable(result));
        QVERIFY(!QFileInfo::exists(AppFolder + QStringLiteral("TempOld.mdb")));
        QCOMPARE(held.scalar(QStringLiteral("SELECT COUNT(*) FROM 总题库")).toInt(), 100);
    }
    db::clearPool();
    QCOMPARE(QFileInfo(LocalDbPath).size(), before);
    QCOMPARE(questionCount(LocalConnStr), 100);
}

void TestCompaction::secondProgramDuringCompaction_data()
{
    QTest::addColumn<int>("timeoutSeconds");
    QTest::newRow("it waits") << 15;
    QTest::newRow("it cannot wait") << 0;
}

// A second copy of the program opens the bank while method one holds it: it
// waits and then writes into the compacted bank, or, with no time to wait,
// is told that the bank is in use. The bank stays whole, and every row the
// second program was told had been kept is in it.
void TestCompaction::secondProgramDuringCompaction()
{
    QFETCH(int, timeoutSeconds);
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    SetCompactCopyReadyHook([&] {
        writer.start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(WriterOption), LocalConnStr, QString::number(timeoutSeconds)});
        // Long enough for it to reach the bank and write, were it let in.
        writer.waitForFinished(2000);
    });

    QCOMPARE(BrxYaSuoAccessNew(LocalDbPath, LocalDbPassword), QString());
    QVERIFY(writer.state() == QProcess::NotRunning || writer.waitForFinished(30000));
    QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
    const WriterReport report = writerReport(writer);

    if (timeoutSeconds > 0) {
        QCOMPARE(report.kept.size(), WriterRows);
    } else {
        QCOMPARE(report.kept, QStringList());
        QVERIFY2(report.refused.contains(db::causeText(db::Error::Cause::InUse)), qPrintable(report.refused));
    }
    db::clearPool();
    db::Connection c = db::Connection::open(LocalConnStr);
    QCOMPARE(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(questionCount(LocalConnStr), 100);
    const db::Recordset papers = c.query(QStringLiteral("SELECT 编号 FROM 试卷库 WHERE 编号 LIKE 'W%' ORDER BY 编号"));
    QStringList kept;
    for (db::Recordset rs = papers; !rs.isEOF(); rs.MoveNext())
        kept << rs.text(QStringLiteral("编号"));
    QCOMPARE(kept, report.kept);
    QCOMPARE(folderEntries(AppFolder).filter(QStringLiteral("TempOld")), QStringList());
}

void TestCompaction::fullDiskKeepsTheBank_data()
{
    QTest::addColumn<bool>("whileWritingBack");
    QTest::newRow("during the export") << false;
    QTest::newRow("while writing back") << true;
}

// The disk fills up: the result names it, the bank keeps its content, and
// nothing of the copy (its log included) is left behind.
void TestCompaction::fullDiskKeepsTheBank()
{
    QFETCH(bool, whileWritingBack);
    const qint64 before = QFileInfo(LocalDbPath).size();
    std::unique_ptr<FullDisk> full;
    if (whileWritingBack)
        SetCompactCopyReadyHook([] { FullDisk::setRoom(0); });
    else
        full = std::make_unique<FullDisk>(16 * 1024);
    LoggedCategories logged;

    QCOMPARE(BrxYaSuoAccessNew(LocalDbPath, LocalDbPassword), QStringLiteral("磁盘已满，无法写入数据库"));
    QVERIFY(logged.seen().contains(QStringLiteral("brx.localdb")));
    FullDisk::setRoom(-1);
    QCOMPARE(folderEntries(AppFolder).filter(QStringLiteral("TempOld")), QStringList());
    QCOMPARE(QFileInfo(LocalDbPath).size(), before);
    QCOMPARE(questionCount(LocalConnStr), 100);
    QCOMPARE(db::Connection::open(LocalConnStr).scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
             QStringLiteral("ok"));

    // With room again, the compaction goes through.
    db::clearPool();
    SetCompactCopyReadyHook({});
    QCOMPARE(BrxYaSuoAccessNew(LocalDbPath, LocalDbPassword), QString());
    QCOMPARE(questionCount(LocalConnStr), 100);
}

void TestCompaction::failedSetAsideKeepsEverything()
{
    const QString temp = AppFolder + QStringLiteral("TempOld.mdb");
    QFile f(temp);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("only copy");
    f.close();
    SetCompactFileRenamer([](const QString&, const QString&) {
        errno = EACCES;
        return false;
    });

    for (const Method run : {BrxYaSuoAccessNew, BrxYaSuoAccessOld}) {
        QVERIFY(!run(LocalDbPath, LocalDbPassword).isEmpty());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("only copy"));
        f.close();
        db::clearPool();
        QCOMPARE(questionCount(LocalConnStr), 100);
    }
}

void TestCompaction::blankPasswordCopyIsPlain_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("password");
    QTest::newRow("method one, empty") << 1 << QString();
    QTest::newRow("method one, blanks") << 1 << QStringLiteral("   ");
    QTest::newRow("method two, empty") << 2 << QString();
}

void TestCompaction::blankPasswordCopyIsPlain()
{
    QFETCH(int, method);
    QFETCH(QString, password);
    const Method run = method == 1 ? BrxYaSuoAccessNew : BrxYaSuoAccessOld;
    const QString plain = AppFolder + QStringLiteral("Plain/BrxTiKu100.mdb");
    QVERIFY(QDir().mkpath(QFileInfo(plain).absolutePath()));
    {
        db::Connection c = db::Connection::create(plain, QString());
        c.executeScript(QStringLiteral("CREATE TABLE t (x TEXT); INSERT INTO t VALUES ('甲'), ('乙');"));
    }
    db::clearPool();

    QCOMPARE(run(plain, password), QString());
    QVERIFY(fileHead(plain).startsWith("SQLite format 3"));
    QCOMPARE(db::Connection::open(db::localConnectionString(plain, QString()))
                 .scalar(QStringLiteral("SELECT group_concat(x) FROM t")).toString(),
             QStringLiteral("甲,乙"));
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], WriterOption) == 0)
        return runBankWriter(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]).toInt());
    TestCompaction test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_compaction.moc"
