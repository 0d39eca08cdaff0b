// The exchange with the central bank on a bad day: a server (or a proxy on
// the way) that accepts and never answers must end every call within its
// deadline, as a network failure; a local disk that fills up during a
// download must not be reported as rows saved.
#include "FullDisk.h"
#include "LoopbackForwarder.h"
#include "PaperFixture.h"
#include "remote/VokMyShangXia.h"
#include "remote/VokSqlKu.h"
#include "exams/VokSqlKuExam.h"

#include <QElapsedTimer>
#include <QtTest>

#include <functional>

namespace {

// The deadline the tests give every central call, instead of the real 15 s.
constexpr int DeadlineMs = 1000;
// What a call may take beyond it: connecting after a failed check of a
// pooled connection, the work around the call.
constexpr qint64 SlackMs = 2500;

// Warnings logged while it lives.
class LoggedWarnings {
public:
    LoggedWarnings()
    {
        s_seen.clear();
        s_previous = qInstallMessageHandler(record);
    }
    ~LoggedWarnings() { qInstallMessageHandler(s_previous); }
    QString all() const { return s_seen.join(QLatin1Char('\n')); }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg)
            s_seen << message;
        s_previous(type, context, message);
    }
    static inline QStringList s_seen;
    static inline QtMessageHandler s_previous = nullptr;
};

QByteArray picture(int bytes)
{
    QByteArray b(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        b[i] = char((i * 131 + i / 7) & 0xFF);
    return b;
}

} // namespace

class TestRemoteFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { FullDisk::install(); }
    void init();
    void cleanup();

    void silentServerEndsTheCall_data();
    void silentServerEndsTheCall();
    void downloadOnAFullDisk();

private:
    PaperFixture f;
    std::unique_ptr<LoopbackForwarder> m_forwarder;
};

void TestRemoteFaults::init()
{
    BRX_PAPER_FIXTURE(f);
}

void TestRemoteFaults::cleanup()
{
    db::capCentralDeadlines(0);
    FullDisk::setRoom(-1);
    db::clearPool();
    m_forwarder.reset();
    if (f.server)
        RemoteConnStr = f.server->conninfo();
}

void TestRemoteFaults::silentServerEndsTheCall_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("connected");
    for (const char* call : {"plain query", "probe", "upload", "download", "exam answer"}) {
        // Silent before the call connects, or on the connection the call
        // before it used just now and left in the pool.
        QTest::addRow("%s, new connection", call) << QString::fromLatin1(call) << false;
        QTest::addRow("%s, connection used just now", call) << QString::fromLatin1(call) << true;
    }
}

// Each call ends within its deadline with the failure result its callers
// show the network message for; an exam answer stays unsaved, to be sent
// again, as after any network failure.
void TestRemoteFaults::silentServerEndsTheCall()
{
    QFETCH(QString, call);
    QFETCH(bool, connected);
    f.addLocalPaperWithQuestions(QStringLiteral("p1"), QStringLiteral("user6"), 21);
    f.addRemotePaper(QStringLiteral("r1"), QStringLiteral("user7"), {{QStringLiteral("信誉度"), 7}});
    m_forwarder = std::make_unique<LoopbackForwarder>(0);
    QVERIFY2(m_forwarder->isListening(), qPrintable(m_forwarder->error()));
    RemoteConnStr = f.server->conninfo() + QStringLiteral(" host=127.0.0.1 port=%1").arg(m_forwarder->port());
    db::capCentralDeadlines(DeadlineMs);
    if (connected)
        QCOMPARE(GetRemotePaperCredit(QStringLiteral("r1")), std::int16_t(7));
    m_forwarder->stall();

    const std::map<QString, std::function<bool()>> failed{
        {QStringLiteral("plain query"), [] { return GetRemotePaperCredit(QStringLiteral("r1")) == -2; }},
        {QStringLiteral("probe"), [] { return !ReadServerVersion(RemoteConnStr); }},
        {QStringLiteral("upload"), [] { return UploadPaperRecord(QStringLiteral("p1")) == -2; }},
        {QStringLiteral("download"),
         [] {
             db::Recordset paper;
             return !FetchRemotePaper(QStringLiteral("r1"), 0, paper);
         }},
        {QStringLiteral("exam answer"),
         [] {
             return SaveExamAnswer(1, QStringLiteral("1"), QStringLiteral("A"), QDateTime::currentDateTime()).status
                 == ExamAnswerResult::Unreachable;
         }},
    };
    LoggedWarnings logged;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(failed.at(call)());
    const qint64 ms = clock.elapsed();
    QVERIFY2(ms < DeadlineMs + SlackMs, qPrintable(QStringLiteral("ended after %1 ms").arg(ms)));
    QVERIFY2(logged.all().contains(QStringLiteral("没有应答")), qPrintable(logged.all()));
}

// The disk fills up while the questions of a granted paper are written: the
// paper row stays, the tally counts only the questions the bank kept, and
// the log names the full disk rather than a failed commit.
void TestRemoteFaults::downloadOnAFullDisk()
{
    f.addRemotePaper(QStringLiteral("r1"), QStringLiteral("user7"),
                     {{QStringLiteral("信誉度"), 7}, {QStringLiteral("总题数"), 6}});
    for (int i = 1; i <= 6; ++i) {
        f.addRemoteQuestion(QStringLiteral("r1-%1").arg(i), QStringLiteral("r1"),
                            {{QStringLiteral("图片"), QStringLiteral("png")},
                             {QStringLiteral("位图"), picture(400 * 1024)}});
    }
    db::Recordset paper;
    QVERIFY(FetchRemotePaper(QStringLiteral("r1"), 0, paper));
    paper.MoveFirst();
    db::clearPool();
    LoggedWarnings logged;
    PaperDownloadTally tally;
    {
        FullDisk full(256 * 1024);
        QVERIFY(!CopyRemotePaper(QStringLiteral("r1"), paper, tally));
    }

    QCOMPARE(tally.errors, 1);
    QCOMPARE(tally.papersAdded, 1);
    QCOMPARE(f.localValue(QStringLiteral("SELECT count(*) FROM 试卷库 WHERE 编号 = 'r1'")).toInt(), 1);
    const int kept = f.localValue(QStringLiteral("SELECT count(*) FROM 总题库 WHERE 试卷号 = 'r1'")).toInt();
    QVERIFY(kept < 6);
    QCOMPARE(tally.added + tally.overwritten, kept);
    QCOMPARE(tally.withPictures, kept);
    QVERIFY2(logged.all().contains(QStringLiteral("磁盘已满")), qPrintable(logged.all()));
    QVERIFY2(!logged.all().contains(QStringLiteral("no transaction is active")), qPrintable(logged.all()));
    QCOMPARE(f.localValue(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

QTEST_MAIN(TestRemoteFaults)
#include "tst_remotefaults.moc"
