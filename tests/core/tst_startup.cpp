// Start-up end to end on a temporary program folder.
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Clock.h"
#include "platform/db/Db.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/SingleInstance.h"
#include "EarlierBank.h"
#include "TempProgramFolder.h"
#include "core/VokGeShi.h"
#include "core/VokLocal.h"
#include "core/VokLocalLayout.h"
#include "core/VokMain.h"
#include "platform/ui/WindowLauncher.h"
#include "brx_settings.h"

#include <QApplication>
#include <QFile>
#include <QWidget>
#include <QtTest>

// Runs RunStartUp on a throwaway program folder and checks what each start leaves behind: its
// result, the recorded messages, the shared variables, the bank file and the login window. A test
// first brings the folder into the wanted state, then creates a MessageRecorder, then starts. A
// refused start has to show exactly one message and open no window; a good one shows none and
// leaves the window open. The windows and the connection pool outlive a single test, so cleanup
// clears both before the next one.
class StartUpTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void missingBankShowsDatabaseMessage();
    void missingConfigurationRowShowsDatabaseMessage();
    void emptyBankStaysEmpty();
    void bankHeldByAnotherProgram();
    void secondCopyIsRefused();
    void goodBankReachesMainWindow();
    void earlierBankIsConvertedAtStart();
    void failedConversionEndsTheStart();

private:
    static QWidget* mainWindow();
    static int startCounter(const TempProgramFolder& folder);
};

// Qt Test calls this once, before the first test function, so the registration holds for the whole
// run.
void StartUpTest::initTestCase()
{
    // A bare widget is enough here: the tests ask whether start-up got as far as opening this
    // window, not what the window does.
    ui::registerWindow(QStringLiteral("FrmLogin"), [](QWidget* parent) {
        auto* w = new QWidget(parent);
        w->setObjectName(QStringLiteral("FrmLogin"));
        return w;
    });
}

void StartUpTest::cleanup()
{
    // topLevelWidgets returns a list by value, so deleting the widgets does not disturb the list
    // being walked.
    for (QWidget* w : QApplication::topLevelWidgets())
        delete w;
    // The folder of the finished test is already gone, because it was a local of that test. No
    // pooled connection to it may reach the next one.
    db::clearPool();
}

QWidget* StartUpTest::mainWindow()
{
    return ui::findOpenWindow(QStringLiteral("FrmLogin"));
}

// Reads the counter from the bank and not from VersionRow, so a count that was raised only in
// memory would be noticed. A fresh folder starts at 0.
int StartUpTest::startCounter(const TempProgramFolder& folder)
{
    db::Connection c = db::Connection::open(folder.connectionString());
    return c.scalar(QStringLiteral("SELECT 本机计数 FROM 版本表")).toInt();
}

void StartUpTest::missingBankShowsDatabaseMessage()
{
    TempProgramFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.error()));
    QVERIFY(QFile::remove(folder.bankPath()));
    ui::MessageRecorder messages;

    QVERIFY(!RunStartUp(folder.path()));

    QCOMPARE(messages.count(), 1);
    const QString bank = folder.path() + QStringLiteral("/BrxTiKu100.mdb");
    QCOMPARE(messages.last().text, QStringLiteral("程序目录下的数据库文件已损坏或缺少安装环境?\r\n请检查《") + bank
                                       + QStringLiteral("》文件，或重新安装此软件！"));
    QCOMPARE(messages.last().buttons, ui::Buttons::Ok);
    QVERIFY(!mainWindow());
    // SQLite by default creates a missing file when it is opened. A failed start must not leave
    // such an empty bank behind.
    QVERIFY(!QFile::exists(bank));
    // The shared values of the steps before the message are set.
    QCOMPARE(LocalDbPath, bank);
    QCOMPARE(CurrentUser.用户号, QStringLiteral("单机用户"));
}

void StartUpTest::missingConfigurationRowShowsDatabaseMessage()
{
    TempProgramFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.error()));
    {
        // The inner block ends this connection before the start. The table stays and only its row
        // goes, so the failure comes from the missing row and not from a missing table.
        db::Connection c = db::Connection::open(folder.connectionString());
        c.execute(QStringLiteral("DELETE FROM 版本表"));
    }
    ui::MessageRecorder messages;
    QVERIFY(!RunStartUp(folder.path()));
    QCOMPARE(messages.count(), 1);
    QVERIFY(messages.last().text.contains(QStringLiteral("《") + folder.bankPath() + QStringLiteral("》")));
    QVERIFY(!mainWindow());
}

void StartUpTest::emptyBankStaysEmpty()
{
    TempProgramFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.error()));
    {
        // To SQLite a file of zero bytes is a valid empty database, so opening it need not fail.
        // The block closes the file before start-up opens it.
        QFile bank(folder.bankPath());
        QVERIFY(bank.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    ui::MessageRecorder messages;
    QVERIFY(!RunStartUp(folder.path()));
    QCOMPARE(messages.count(), 1);
    QVERIFY(messages.last().text.startsWith(QStringLiteral("程序目录下的数据库文件已损坏或缺少安装环境?")));
    // Still zero bytes: the start neither created tables in the empty file nor wrote anything else
    // to it.
    QCOMPARE(QFileInfo(folder.bankPath()).size(), 0);
    QVERIFY(!mainWindow());
}

// Another program writes to the bank: start-up waits one busy time-out, then
// names the cause, with the arrow pointer back, and ends.
void StartUpTest::bankHeldByAnotherProgram()
{
    TempProgramFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.error()));
    // Declaration order matters: locals are destroyed in reverse, so the transaction ends before
    // its connection, and both end before the folder is removed.
    db::Connection other = db::Connection::open(folder.connectionString());
    db::Transaction write(other);
    // The first write makes SQLite take the write lock, and the uncommitted transaction keeps it
    // during the whole start below.
    other.execute(QStringLiteral("UPDATE 版本表 SET 本机计数 = 7"));
    ui::MessageRecorder messages;

    QVERIFY(!RunStartUp(folder.path()));

    QCOMPARE(messages.count(), 1);
    // The bank is whole: neither damage nor reinstalling is suggested.
    QCOMPARE(messages.last().text,
             QStringLiteral("现在无法使用程序目录下的数据库文件《") + folder.bankPath() + QStringLiteral("》：\r\n")
                 + db::causeText(db::Error::Cause::InUse));
    // The recorder notes the pointer state at the moment of the message; the next check looks at
    // it again after the return.
    QVERIFY(!messages.messages().last().busyPointerOn);
    QVERIFY(!ui::busyPointerOn());
    QVERIFY(!mainWindow());
}

void StartUpTest::secondCopyIsRefused()
{
    TempProgramFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.error()));
    // The guard takes the key that start-up derives from the same folder, and holds it until the
    // test ends. The next check makes sure that it is the first holder itself, or the refusal
    // would prove nothing.
    ui::SingleInstanceGuard runningCopy(StartUpInstanceKey(folder.path()));
    QVERIFY(!runningCopy.anotherCopyRunning());

    // Marker values: a normal start overwrites both variables, so finding them unchanged shows
    // that the refusal comes before that step.
    AppFolder = QStringLiteral("untouched");
    LocalConnStr = QStringLiteral("untouched");
    ui::MessageRecorder messages;

    QVERIFY(!RunStartUp(folder.path()));

    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, QStringLiteral("澜舟智苑系列软件已经运行：不要同时运行多个副本！"));
    QCOMPARE(messages.last().title, QString());   // the application title
    QCOMPARE(AppFolder, QStringLiteral("untouched"));
    QCOMPARE(LocalConnStr, QStringLiteral("untouched"));
    QCOMPARE(startCounter(folder), 0);
    QVERIFY(!mainWindow());
}

void StartUpTest::goodBankReachesMainWindow()
{
    // The password holds both kinds of quote, which must come through storing and reading
    // unchanged; RemoteConnStrMain is compared with this text at the end.
    const QString central = QStringLiteral("host=127.0.0.1 port=5432 dbname=BrxTiKu100 user=brx password=it's\"x");
    TempProgramFolder folder(central);
    QVERIFY2(folder.isValid(), qPrintable(folder.error()));
    {
        db::Connection c = db::Connection::open(folder.connectionString());
        // Puts every row of this table out of use, which sets up the one-entry NanDuList checked
        // below. The user gets a 信誉度 of 9, above the local cap, so that the capping to 6 shows.
        c.execute(QStringLiteral("UPDATE 列难度 SET 用否 = 0"));
        c.execute(QStringLiteral("INSERT INTO 试卷库 (编号, 名称) VALUES ('P1', '试卷一')"));
        c.execute(QStringLiteral("UPDATE 用户表 SET 试卷号 = 'P1', 信誉度 = 9"));
    }
    const QDateTime startTime(QDate(2024, 3, 1), QTime(9, 41, 27));
    // With the time held still, ServerToday can be compared exactly, down to the second.
    ui::ManualClock clock(startTime);
    ui::MessageRecorder messages;
    // Set to the opposite of the expected result, so the later check proves that start-up resets
    // it.
    RemoteMode = true;

    // A folder given with a backslash at its end keeps a single separator.
    QVERIFY(RunStartUp(folder.path() + QStringLiteral("\\")));

    QCOMPARE(messages.count(), 0);
    QWidget* window = mainWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());

    QCOMPARE(startCounter(folder), 1);
    QCOMPARE(VersionRow.本机计数, 1);
    QCOMPARE(AppFolder, folder.path() + QStringLiteral("/"));
    QCOMPARE(QuestionPicFolder, folder.path() + QStringLiteral("/TkPicS/"));
    QCOMPARE(ExamPicFolder, folder.path() + QStringLiteral("/KsPicS/"));
    QCOMPARE(TempPicBase2, folder.path() + QStringLiteral("/TkPicS/MyTempTu02"));
    QCOMPARE(LocalDbPath, folder.bankPath());
    QVERIFY(LocalConnStr.contains(folder.bankPath()));
    QVERIFY(!RemoteMode);
    QCOMPARE(ServerToday, startTime);
    QVERIFY(PaperRequiredHint.contains(QStringLiteral("\r\n\r\n---- 强烈建议您")));
    QVERIFY(RemoteDbErrorText.startsWith(QStringLiteral("无法打开远程数据库！")));
    QCOMPARE(ProgramVersion, 7.6f);
    QCOMPARE(BuiltInConnStrMain, QString::fromUtf8(brx::settings::BuiltInConnStrMain));
    QCOMPARE(RemoteConnStrMain, central);
    QCOMPARE(RemoteConnStr, RemoteConnStrMain);
    QCOMPARE(TypePoints[15], 5.0f);

    // The single-machine user with the local cap, and its current paper.
    QCOMPARE(CurrentUser.用户号, QStringLiteral("单机用户"));
    QCOMPARE(int(CurrentUser.信誉度), 6);
    QCOMPARE(CurrentPaper.名称, QStringLiteral("试卷一"));

    // The five lists; a table without rows in use gives one empty entry.
    QCOMPARE(XingZhiList.Count, 16);
    QCOMPARE(XingZhiList.Codes.at(15), QStringLiteral("15"));
    QCOMPARE(NanDuList.Count, 1);
    QCOMPARE(NanDuList.Codes, QStringList({QString()}));
    QCOMPARE(NanDuList.ChildCounts, QVector<int>({0}));
    // The single empty entry can be found by its empty code, at index 0.
    QCOMPARE(IndexOfNanDuCode(QString()), 0);
    QVERIFY(WeiZhiList.Count >= 1 && LeiBieList.Count >= 1 && JieDuanList.Count >= 1);

    // A later start of the same program counts again.
    delete window;
    // This time the path has no separator at its end. The counter goes from the stored 1 to 2, and
    // the first start, though made in this same process, must not count as a running copy.
    QVERIFY(RunStartUp(folder.path()));
    QCOMPARE(startCounter(folder), 2);
}

void StartUpTest::earlierBankIsConvertedAtStart()
{
    TempProgramFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.error()));
    // The helper reports its failure as text; an empty text means that the older table is in
    // place.
    QCOMPARE(makeEarlierQuestionTable(folder.connectionString()), QString());
    db::Connection::open(folder.connectionString())
        .execute(QStringLiteral("INSERT INTO 总题库 (发表号, 问题, 答题数) VALUES ('Q1', '题', 4)"));
    // Drops the connections that built the older table, so that start-up opens the bank anew.
    db::clearPool();
    ui::MessageRecorder messages;

    QVERIFY(RunStartUp(folder.path()));
    QCOMPARE(messages.count(), 0);
    QVERIFY(mainWindow());
    db::Connection c = db::Connection::open(folder.connectionString());
    // After the conversion the old name belongs to a view, and the row put in before is still
    // readable through it: 题 joined with 4 gives 题4.
    QCOMPARE(c.scalar(QStringLiteral("SELECT type FROM sqlite_master WHERE name = '总题库'")).toString(), QStringLiteral("view"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT 问题 || 答题数 FROM 总题库 WHERE 发表号 = 'Q1'")).toString(), QStringLiteral("题4"));
}

void StartUpTest::failedConversionEndsTheStart()
{
    TempProgramFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.error()));
    QCOMPARE(makeEarlierQuestionTable(folder.connectionString()), QString());
    db::clearPool();
    // The probe is called during the conversion. Throwing from it imitates a failure halfway, and
    // its text must turn up as the reason in the message.
    setQuestionLayoutConversionProbe([](db::Connection&) { throw db::Error(QStringLiteral("磁盘已满")); });
    ui::MessageRecorder messages;

    QVERIFY(!RunStartUp(folder.path()));
    // Taken out before the comparisons below, since a failing QCOMPARE leaves the function at once
    // and the probe would stay set for later tests.
    setQuestionLayoutConversionProbe({});
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text,
             QStringLiteral("数据库文件《") + folder.bankPath()
                 + QStringLiteral("》中的试题需要转换为本版本的存储格式，但转换没有完成，文件保持原样。\r\n原因：磁盘已满\r\n\r\n"
                                  "请关闭其他正在使用此文件的程序后重新启动本软件；如仍出错，请通知程序员！"));
    QVERIFY(!mainWindow());
    // Nothing of the start touched the bank: not even the start counter.
    QCOMPARE(startCounter(folder), 0);
    // The name still belongs to a table and not to a view, so the broken-off conversion left the
    // older layout in place.
    QCOMPARE(db::Connection::open(folder.connectionString())
                 .scalar(QStringLiteral("SELECT type FROM sqlite_master WHERE name = '总题库'"))
                 .toString(),
             QStringLiteral("table"));
}

// Creates a QApplication, which the widgets of these tests need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(StartUpTest)
#include "tst_startup.moc"
