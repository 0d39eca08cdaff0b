// The core's routines on a real local bank: the configuration row, the local
// user, the small routines, the classification lists, the current paper and
// the recounts.
#include "SharedState.h"
#include "platform/db/Db.h"
#include "TempProgramFolder.h"
#include "core/VokLocal.h"
#include "core/VokMain.h"

#include <QtTest>

#include <memory>

// The routines under test work on global records and on LocalConnStr, while the helpers read and
// write the bank through connections of their own. A check can therefore compare what was loaded
// with what is really stored.
class LocalDataTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // configuration row
    void versionRowLoadsShippedRow();
    void versionRowDefaultsForEmptyColumns();
    void countProgramStart();
    void versionRowMissing();
    void versionRowBankMissing();
    void resetVersionRow();
    void pullAndPushFailWithoutServer();

    // local user
    void loadUserLimits_data();
    void loadUserLimits();
    void loadUserCreditCap();
    void loadUserAllColumnsEmpty();
    void loadUserWithoutRow();
    void loadUserPaper();
    void loadUserDisplayNames();
    void saveUserLocally();
    void settingsRow();

    // small routines
    void passwordAndPaperOwner();
    void answerCounts();
    void recordExistsAndCountRows();
    void userPaperAndMinutes();

    // classification lists
    void classListLoading();
    void classListLookups();

    // papers
    void currentPaper();
    void paperChoiceList();
    void recountByKind();
    void recountAllAndMissing();
    void renumber();

private:
    // Uses the folder's connection text rather than LocalConnStr, so rows can be prepared whatever
    // a test has done to the global.
    void exec(const QString& sql, const db::Params& params = {});
    db::Value scalar(const QString& sql, const db::Params& params = {});
    // The kind is a QVariant because the callers pass it as text, the empty text included, and the
    // mark is one so that it can be without a value.
    void addQuestion(const QString& id, const QString& paper, const QVariant& kind, const QVariant& mark = 0,
                     const QString& pic1 = {}, const QString& pic2 = {}, const QVariant& order = 0);

    // Declared first and so destroyed last, which matches the order in cleanup.
    std::unique_ptr<SharedStateGuard> m_state;
    std::unique_ptr<TempProgramFolder> m_folder;
};

void LocalDataTest::init()
{
    // Made before the globals below are assigned, since the tests change them freely and do not
    // restore them.
    m_state = std::make_unique<SharedStateGuard>();
    m_folder = std::make_unique<TempProgramFolder>();
    // A failure here leaves init early, and Qt Test then skips the test function instead of
    // running it without a bank.
    QVERIFY2(m_folder->isValid(), qPrintable(m_folder->error()));
    LocalDbPath = m_folder->bankPath();
    LocalDbPassword = m_folder->password();
    // The connection text as start-up builds it.
    LocalConnStr = QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};Dbq=") + LocalDbPath
        + QStringLiteral(";Uid=admin;Pwd=") + LocalDbPassword + QLatin1Char(';');
    // Local mode is the starting point; the cap on 信誉度 depends on it, and tests that need the
    // other mode switch it on themselves.
    RemoteMode = false;
    ResetCurrentUser();
    ClearCurrentPaper();
    // Several tests check that a failed call leaves this record alone, so nothing from an earlier
    // test may remain in it.
    VersionRow = VersionRowRecord{};
}

void LocalDataTest::cleanup()
{
    // The pool is emptied first, so that no pooled connection outlives the folder whose bank it
    // has open.
    db::clearPool();
    m_folder.reset();
    m_state.reset();
}

void LocalDataTest::exec(const QString& sql, const db::Params& params)
{
    db::Connection c = db::Connection::open(m_folder->connectionString());
    c.execute(sql, params);
}

// A NULL column comes back as an invalid value, which lets the tests tell NULL from 0 by
// isValid().
db::Value LocalDataTest::scalar(const QString& sql, const db::Params& params)
{
    db::Connection c = db::Connection::open(m_folder->connectionString());
    return c.scalar(sql, params);
}

void LocalDataTest::addQuestion(const QString& id, const QString& paper, const QVariant& kind, const QVariant& mark,
                                const QString& pic1, const QString& pic2, const QVariant& order)
{
    // Columns not named here, such as 答题数 and 答对数, take what the table gives them.
    exec(QStringLiteral("INSERT INTO 总题库 (发表号, 试卷号, 性质, 信誉度, 图片, 图片2, 排序) VALUES (?, ?, ?, ?, ?, ?, ?)"),
         {id, paper, kind, mark, pic1, pic2, order});
    // A new row takes the default mark; a mark without value is written over it.
    if (mark.isNull())
        exec(QStringLiteral("UPDATE 总题库 SET 信誉度 = NULL WHERE 发表号 = ?"), {id});
}

// ---- configuration row ----------------------------------------------------------

void LocalDataTest::versionRowLoadsShippedRow()
{
    // Checks the row as delivered. The loader fills 初用人 with the default user when the column is
    // empty, and a missing date arrives as EmptyDate().
    QVERIFY(LoadVersionRow());
    QCOMPARE(VersionRow.软件ID, QStringLiteral("BrxTiKu100"));
    QCOMPARE(VersionRow.软件显示, QStringLiteral("澜舟智苑综合培训系统"));
    QCOMPARE(VersionRow.初用人, QStringLiteral("单机用户"));   // shipped empty
    QCOMPARE(VersionRow.新版号, 1.0f);
    QCOMPARE(VersionRow.本次日期, EmptyDate());
}

void LocalDataTest::versionRowDefaultsForEmptyColumns()
{
    // Sets NULL, empty text and blanks side by side, because the loader treats them differently:
    // an empty 初用人 gets its default, but blanks in 备注 count as content.
    exec(QStringLiteral("UPDATE 版本表 SET 新版号 = NULL, 原版号 = NULL, 下载次数 = NULL, 新版日期 = NULL, 初用人 = '',"
                        " 备注 = '   ', 链接域名 = NULL"));
    // A value that neither the bank nor the default has; the 0 below proves that the load
    // overwrote the field and did not skip the NULL column.
    VersionRow.下载次数 = 77;
    QVERIFY(LoadVersionRow());
    // An empty version number reads as 1.0, not 0, while the empty download count does read as 0.
    QCOMPARE(VersionRow.新版号, 1.0f);
    QCOMPARE(VersionRow.原版号, 1.0f);
    QCOMPARE(VersionRow.下载次数, 0);
    QCOMPARE(VersionRow.新版日期, EmptyDate());
    QCOMPARE(VersionRow.初用人, QStringLiteral("单机用户"));
    QCOMPARE(VersionRow.备注, QStringLiteral("   "));   // blanks are taken unchanged
    QCOMPARE(VersionRow.链接域名, QString());
}

void LocalDataTest::countProgramStart()
{
    // Returns the count after adding one, so the shipped row starts at 0. The global record and
    // the stored column must both follow.
    QCOMPARE(CountProgramStart(), 1);
    QCOMPARE(CountProgramStart(), 2);
    QCOMPARE(VersionRow.本机计数, 2);
    QCOMPARE(scalar(QStringLiteral("SELECT 本机计数 FROM 版本表")).toInt(), 2);

    // NULL plus one is NULL in SQL, so a count that was emptied cannot start again by itself. The
    // call reports -1 and the column stays NULL.
    exec(QStringLiteral("UPDATE 版本表 SET 本机计数 = NULL"));
    QCOMPARE(CountProgramStart(), -1);
    QVERIFY(!scalar(QStringLiteral("SELECT 本机计数 FROM 版本表")).isValid());
}

void LocalDataTest::versionRowMissing()
{
    // Gives the record a title the bank does not hold, to see below that a save which reaches no
    // row does not change it.
    VersionRow.软件显示 = QStringLiteral("旧标题");
    exec(QStringLiteral("DELETE FROM 版本表"));
    QVERIFY(!LoadVersionRow());
    // 0 means the bank opened but has no configuration row. An unreadable count or a bank that
    // cannot be opened gives -1.
    QCOMPARE(CountProgramStart(), 0);
    QVERIFY(!SaveDisplayTitle(QStringLiteral("新标题")));
    QCOMPARE(VersionRow.软件显示, QStringLiteral("旧标题"));
    QVERIFY(!SavePrivateServerAddress(QStringLiteral("10.0.0.1")));
    QVERIFY(!ResetVersionRow());
}

void LocalDataTest::versionRowBankMissing()
{
    // The folder exists but the file does not, so the open itself has to fail.
    LocalConnStr = db::localConnectionString(m_folder->path() + QStringLiteral("/none.mdb"), LocalDbPassword);
    QVERIFY(!LoadVersionRow());
    QCOMPARE(CountProgramStart(), -1);
    QVERIFY(!LoadLocalUser(QStringLiteral("单机用户")));
    // SQLite can create a missing file when it opens one. A new empty bank here would hide the
    // loss of the real one.
    QVERIFY(!QFile::exists(m_folder->path() + QStringLiteral("/none.mdb")));
}

void LocalDataTest::resetVersionRow()
{
    // Every column the checks below read gets a value first, so that a cleared column differs from
    // one that was empty all along.
    exec(QStringLiteral("UPDATE 版本表 SET 原版说明 = 'srv', 本机分钟 = 5, 本机计数 = 9, 初用人 = 'a', 前次人 = 'b',"
                        " 本次人 = 'c', 初用日期 = '2020-01-02 03:04:05', 软件显示 = '我的', SQL数据库 = 'x'"));
    // Saved before the reset, because the title has to survive it: 我的 is replaced by 题库, and 题库 is
    // what the reload finds.
    QVERIFY(SaveDisplayTitle(QStringLiteral("题库")));
    QVERIFY(SavePrivateServerAddress(QStringLiteral("db.example")));
    QVERIFY(ResetVersionRow());
    // The record is loaded again so that the checks see the stored row and not what the reset may
    // have left in memory.
    QVERIFY(LoadVersionRow());
    QCOMPARE(VersionRow.原版说明, QString());
    QCOMPARE(VersionRow.本机计数, 0);
    QCOMPARE(VersionRow.本机分钟, 0);
    QCOMPARE(VersionRow.初用日期, EmptyDate());
    QCOMPARE(VersionRow.前次日期, EmptyDate());
    QCOMPARE(VersionRow.软件显示, QStringLiteral("题库"));
    // The reset clears the counters and dates but leaves this column as it was.
    QCOMPARE(VersionRow.SQL数据库, QStringLiteral("x"));
}

void LocalDataTest::pullAndPushFailWithoutServer()
{
    QVERIFY(LoadVersionRow());
    const QString before = VersionRow.备注;
    // Port 1 on the local machine normally has no listener, so the connection is refused; the
    // time-out bounds the wait if it is not.
    RemoteConnStr = QStringLiteral("host=127.0.0.1 port=1 dbname=BrxTiKu100 user=nobody connect_timeout=2");
    QVERIFY(!PullVersionRow());
    QVERIFY(!PushVersionRow());
    // A pull that fails must not leave the record half replaced.
    QCOMPARE(VersionRow.备注, before);
    RemoteConnStr.clear();
    // An empty connection text fails in the same way.
    QVERIFY(!PullVersionRow());
}

// ---- local user ---------------------------------------------------------------

void LocalDataTest::loadUserLimits_data()
{
    // The stored values are QVariant so that a row can also stand for NULL; the loaded ones are
    // plain numbers, since the loader always has to supply one.
    QTest::addColumn<QVariant>("questions");
    QTest::addColumn<QVariant>("minutes");
    QTest::addColumn<int>("loadedQuestions");
    QTest::addColumn<int>("loadedMinutes");
    // Every mock-test size the settings window offers (15 to 120) is kept.
    QTest::newRow("15 and 15") << QVariant(15) << QVariant(15) << 15 << 15;
    QTest::newRow("20 questions") << QVariant(20) << QVariant(60) << 20 << 60;
    QTest::newRow("29 questions") << QVariant(29) << QVariant(60) << 29 << 60;
    // Just below the limit the two fields part: 14 questions become 100, not 15, while 14 minutes
    // become 15.
    QTest::newRow("14 and 14") << QVariant(14) << QVariant(14) << 100 << 15;
    QTest::newRow("zero") << QVariant(0) << QVariant(0) << 100 << 15;
    QTest::newRow("negative") << QVariant(-3) << QVariant(-3) << 100 << 15;
    QTest::newRow("no upper limit") << QVariant(500) << QVariant(300) << 500 << 300;
    // NULL has defaults of its own, 120 and 60, and is not treated like the zero above.
    QTest::newRow("empty") << QVariant() << QVariant() << 120 << 60;
}

void LocalDataTest::loadUserLimits()
{
    QFETCH(QVariant, questions);
    QFETCH(QVariant, minutes);
    QFETCH(int, loadedQuestions);
    QFETCH(int, loadedMinutes);
    // Bound as parameters, so an invalid QVariant is stored as NULL.
    exec(QStringLiteral("UPDATE 用户表 SET 考题数 = ?, 考试分钟 = ? WHERE 用户号 = '单机用户'"), {questions, minutes});
    QVERIFY(LoadLocalUser(QStringLiteral("单机用户")));
    QCOMPARE(CurrentUser.考题数, loadedQuestions);
    QCOMPARE(CurrentUser.考试分钟, loadedMinutes);
    // The stored row is not changed by the limits.
    QCOMPARE(scalar(QStringLiteral("SELECT 考题数 FROM 用户表")), questions.isValid() ? questions : QVariant());
}

void LocalDataTest::loadUserCreditCap()
{
    // 7 is one above the local cap: it loads as 6 in local mode and unchanged in remote mode.
    exec(QStringLiteral("UPDATE 用户表 SET 信誉度 = 7"));
    QVERIFY(LoadLocalUser(QStringLiteral("单机用户")));
    // Converted because QCOMPARE wants the same type on both sides and the field is a byte.
    QCOMPARE(int(CurrentUser.信誉度), 6);
    RemoteMode = true;
    QVERIFY(LoadLocalUser(QStringLiteral("单机用户")));
    QCOMPARE(int(CurrentUser.信誉度), 7);
    RemoteMode = false;
    exec(QStringLiteral("UPDATE 用户表 SET 信誉度 = NULL"));
    QVERIFY(LoadLocalUser(QStringLiteral("单机用户")));
    // An empty level becomes 1, the lowest value seen here, and not 0.
    QCOMPARE(int(CurrentUser.信誉度), 1);
    // A level that does not fit a byte is a read failure.
    exec(QStringLiteral("UPDATE 用户表 SET 信誉度 = 300"));
    QVERIFY(!LoadLocalUser(QStringLiteral("单机用户")));
}

void LocalDataTest::loadUserAllColumnsEmpty()
{
    // Names the key column alone, so the load has to fall back on its own default for whatever the
    // insert leaves empty.
    exec(QStringLiteral("INSERT INTO 用户表 (用户号) VALUES ('u1')"));
    QVERIFY(LoadLocalUser(QStringLiteral("u1")));
    QCOMPARE(CurrentUser.用户号, QStringLiteral("u1"));
    QCOMPARE(int(CurrentUser.信誉度), 1);
    // Most of the defaults here are not zero: a loader that merely turned NULL into 0 would fail
    // on this field, on the level and on both mock-test values.
    QCOMPARE(CurrentUser.排序, 99);
    QCOMPARE(CurrentUser.考题数, 120);
    QCOMPARE(CurrentUser.考试分钟, 60);
    QCOMPARE(CurrentUser.已用分钟, 0);
    QCOMPARE(int(CurrentUser.背景色), 1);
    QCOMPARE(CurrentUser.密码, QString());
    QCOMPARE(CurrentUser.试卷号, QString());
    // Without a paper number on the user there is no current paper, and its record must be in the
    // empty state, dates included.
    QCOMPARE(CurrentPaper.编号, QString());
    QCOMPARE(CurrentPaper.审核日期, EmptyDate());
}

void LocalDataTest::loadUserWithoutRow()
{
    exec(QStringLiteral("INSERT INTO 试卷库 (编号, 名称) VALUES ('P1', '试卷一')"));
    // Gives the user a paper and a position code, so that the failed load further down has
    // something to lose.
    exec(QStringLiteral("UPDATE 用户表 SET 试卷号 = 'P1', 位置 = '10'"));
    QVERIFY(LoadLocalUser(QStringLiteral("单机用户")));
    QCOMPARE(CurrentPaper.名称, QStringLiteral("试卷一"));
    QVERIFY(!CurrentUser.WeiZhiName.isEmpty());

    // An unknown user gives false, and the number, paper and paper record of the previous user
    // remain.
    QVERIFY(!LoadLocalUser(QStringLiteral("nobody")));
    QCOMPARE(CurrentUser.用户号, QStringLiteral("单机用户"));
    QCOMPARE(CurrentUser.试卷号, QStringLiteral("P1"));
    QCOMPARE(CurrentPaper.名称, QStringLiteral("试卷一"));
    // The display name is the exception: it is cleared even though the load fails, while the rest
    // of the record stands.
    QCOMPARE(CurrentUser.WeiZhiName, QString());
}

void LocalDataTest::loadUserPaper()
{
    // A number of blanks counts as no paper. The stale record set next has to be emptied by the
    // load.
    exec(QStringLiteral("UPDATE 用户表 SET 试卷号 = ' '"));
    CurrentPaper.编号 = QStringLiteral("old");
    QVERIFY(LoadLocalUser(QStringLiteral("单机用户")));
    QCOMPARE(CurrentUser.试卷号, QString());
    QCOMPARE(CurrentPaper.编号, QString());

    // A paper that no longer exists does not fail the user's load; the number is dropped in
    // memory.
    exec(QStringLiteral("UPDATE 用户表 SET 试卷号 = 'GONE'"));
    QVERIFY(LoadLocalUser(QStringLiteral("单机用户")));
    QCOMPARE(CurrentUser.试卷号, QString());
    // The bank keeps the dangling number, since loading does not write the user's row.
    QCOMPARE(scalar(QStringLiteral("SELECT 试卷号 FROM 用户表")).toString(), QStringLiteral("GONE"));
}

void LocalDataTest::loadUserDisplayNames()
{
    // A code that exists but has an empty name. 用否 is -1 for an entry in use and 0 for one that is
    // not.
    exec(QStringLiteral("INSERT INTO 列类别 (排序, 编号, 名称, 用否) VALUES (1, 'ZZ', '', -1)"));
    exec(QStringLiteral("UPDATE 用户表 SET 类别 = 'ZZ', 阶段 = 'nope', 性质 = '14'"));
    QVERIFY(LoadLocalUser(QStringLiteral("单机用户")));
    // One blank says that the code is known but nameless; an unknown code such as nope gives an
    // empty text. Callers can tell the two apart.
    QCOMPARE(CurrentUser.LeiBieName, QStringLiteral(" "));
    QCOMPARE(CurrentUser.JieDuanName, QString());
    QCOMPARE(CurrentUser.XingZhiName, QStringLiteral("填空"));
    QCOMPARE(GetLeiBieName(QStringLiteral("ZZ")), QStringLiteral(" "));
    QCOMPARE(GetLeiBieName(QStringLiteral("nope")), QString());
}

void LocalDataTest::saveUserLocally()
{
    // SaveUserLocally gets the user's number as its argument and takes the other values from
    // CurrentUser.
    CurrentUser.密码 = QStringLiteral("pw");
    CurrentUser.信誉度 = 8;
    CurrentUser.位关联 = QStringLiteral("org");
    QVERIFY(SaveUserLocally(QStringLiteral("remote1")));
    // The new row leaves the mock-test columns NULL, which is why the load below arrives at 120
    // questions.
    QCOMPARE(scalar(QStringLiteral("SELECT 考题数 FROM 用户表 WHERE 用户号 = 'remote1'")), QVariant());

    // Remote mode shows that the full level 8 was stored; the later local load of the same row
    // gives the capped 6.
    RemoteMode = true;
    QVERIFY(LoadLocalUser(QStringLiteral("remote1")));
    QCOMPARE(int(CurrentUser.信誉度), 8);
    QCOMPARE(CurrentUser.密码, QStringLiteral("pw"));
    QCOMPARE(CurrentUser.考题数, 120);
    QCOMPARE(CurrentUser.试卷号, QString());
    RemoteMode = false;
    QVERIFY(LoadLocalUser(QStringLiteral("remote1")));
    QCOMPARE(int(CurrentUser.信誉度), 6);

    // An existing row keeps its codes, mock-test values and paper.
    exec(QStringLiteral("UPDATE 用户表 SET 位置 = '10', 考题数 = 50, 试卷号 = 'P9' WHERE 用户号 = 'remote1'"));
    CurrentUser.密码 = QStringLiteral("new");
    // The same call on an existing row updates the password but must not overwrite the local
    // choices set just above.
    QVERIFY(SaveUserLocally(QStringLiteral("remote1")));
    QCOMPARE(scalar(QStringLiteral("SELECT 位置 || '/' || 考题数 || '/' || 试卷号 || '/' || 密码 FROM 用户表"
                                   " WHERE 用户号 = 'remote1'")).toString(),
             QStringLiteral("10/50/P9/new"));
    // The default user and remote1: the second save changed the row and did not add another.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 用户表")).toInt(), 2);
}

// The settings window's row: bound to the user's row, so that its edits
// write the bank; none for a user without a row.
void LocalDataTest::settingsRow()
{
    // The bank has no row for this user until it is saved here.
    QVERIFY(SaveUserLocally(QStringLiteral("remote1")));
    db::Recordset row;
    QVERIFY(OpenUserSettingsRow(QStringLiteral("remote1"), row, nullptr));
    QCOMPARE(row.fieldCount(), 17);
    // Positions count from 1, so the recordset already stands on the user's row when it is
    // returned.
    QCOMPARE(row.AbsolutePosition(), 1);
    row.setValue(QStringLiteral("考题数"), 50);
    // setValue alone is not relied on; the new value is looked for in the bank after Update,
    // through another connection.
    row.Update();
    QCOMPARE(scalar(QStringLiteral("SELECT 考题数 FROM 用户表 WHERE 用户号 = 'remote1'")).toInt(), 50);

    // An unknown user is not an error: the call returns true with an empty recordset, so the
    // caller has to look at RecordCount before reading fields.
    QVERIFY(OpenUserSettingsRow(QStringLiteral("nobody"), row, nullptr));
    QCOMPARE(row.RecordCount(), 0);

    // The connection text carries the password, and an error text built from it could show it to
    // the user. A distinctive value makes such a leak easy to find.
    const QString password = QStringLiteral("NotTheBankPassword");
    LocalConnStr = db::localConnectionString(LocalDbPath, password);
    QString error;
    QVERIFY(!OpenUserSettingsRow(QStringLiteral("remote1"), row, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!error.contains(password));
}

// ---- small routines -------------------------------------------------------------

void LocalDataTest::passwordAndPaperOwner()
{
    QVERIFY(SetLocalPassword(QStringLiteral("单机用户"), QStringLiteral("abc")));
    QCOMPARE(scalar(QStringLiteral("SELECT 密码 FROM 用户表")).toString(), QStringLiteral("abc"));
    // A password for an unknown user must not create that user, which the row count below
    // confirms.
    QVERIFY(!SetLocalPassword(QStringLiteral("nobody"), QStringLiteral("abc")));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 用户表")).toInt(), 1);

    exec(QStringLiteral("INSERT INTO 试卷库 (编号, 用户号, 审核日期) VALUES ('P1', 'owner', '2021-05-06 07:08:09')"));
    exec(QStringLiteral("INSERT INTO 试卷库 (编号, 用户号, 审核日期) VALUES ('P2', '', NULL)"));
    QCOMPARE(GetPaperOwner(QStringLiteral("P1")), QStringLiteral("owner"));
    // A paper without an owner and a paper that does not exist give the same empty answer.
    QCOMPARE(GetPaperOwner(QStringLiteral("P2")), QString());
    QCOMPARE(GetPaperOwner(QStringLiteral("P3")), QString());
    // The date returned for an empty column as well as for a missing paper; a caller cannot tell
    // these two cases apart either.
    const QDateTime none(QDate(2000, 1, 1), QTime(0, 0));
    QCOMPARE(GetPaperAuditDate(QStringLiteral("P1")), QDateTime(QDate(2021, 5, 6), QTime(7, 8, 9)));
    QCOMPARE(GetPaperAuditDate(QStringLiteral("P2")), none);
    QCOMPARE(GetPaperAuditDate(QStringLiteral("P3")), none);
}

void LocalDataTest::answerCounts()
{
    // There are no questions yet, so the reset reaches no row and gives false.
    QVERIFY(!ResetAnswerCounts(QStringLiteral("总题库")));
    addQuestion(QStringLiteral("Q1"), QStringLiteral("P"), "2");
    addQuestion(QStringLiteral("Q2"), QStringLiteral("P"), "2");
    // One count is NULL and the other is not, to show that each column is raised on its own.
    exec(QStringLiteral("UPDATE 总题库 SET 答题数 = NULL, 答对数 = 3 WHERE 发表号 = 'Q2'"));

    QVERIFY(CountAnswer(LocalDbPath, LocalDbPassword, QStringLiteral("总题库"), QStringLiteral("Q1"), true));
    QVERIFY(CountAnswer(LocalDbPath, LocalDbPassword, QStringLiteral("总题库"), QStringLiteral("Q1"), false));
    // One right and one wrong answer: both raise 答题数, just the first raises 答对数.
    QCOMPARE(scalar(QStringLiteral("SELECT 答题数 || '/' || 答对数 FROM 总题库 WHERE 发表号 = 'Q1'")).toString(),
             QStringLiteral("2/1"));
    // Succeeds because the row was found, although NULL plus one leaves 答题数 at NULL; 答对数 goes from
    // 3 to 4.
    QVERIFY(CountAnswer(LocalDbPath, LocalDbPassword, QStringLiteral("总题库"), QStringLiteral("Q2"), true));
    QVERIFY(!scalar(QStringLiteral("SELECT 答题数 FROM 总题库 WHERE 发表号 = 'Q2'")).isValid());
    QCOMPARE(scalar(QStringLiteral("SELECT 答对数 FROM 总题库 WHERE 发表号 = 'Q2'")).toInt(), 4);
    QVERIFY(!CountAnswer(LocalDbPath, LocalDbPassword, QStringLiteral("总题库"), QStringLiteral("Q9"), true));
    // The password is an argument of the call, so a wrong one must fail even though LocalConnStr
    // holds the right one.
    QVERIFY(!CountAnswer(LocalDbPath, QStringLiteral("wrong"), QStringLiteral("总题库"), QStringLiteral("Q1"), true));

    // With a condition just the matching rows are reset: Q1 goes to 0 and Q2 keeps its 4.
    QVERIFY(ResetAnswerCounts(QStringLiteral("总题库"), QStringLiteral("发表号 = ?"), {QStringLiteral("Q1")}));
    QCOMPARE(scalar(QStringLiteral("SELECT 答题数 FROM 总题库 WHERE 发表号 = 'Q1'")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT 答对数 FROM 总题库 WHERE 发表号 = 'Q2'")).toInt(), 4);
    QVERIFY(ResetAnswerCounts(QStringLiteral("总题库")));
    // IS NOT also catches NULL, which <> would pass over, so this proves that the NULL in Q2
    // became 0 too.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 总题库 WHERE 答题数 IS NOT 0 OR 答对数 IS NOT 0")).toInt(), 0);
    // The whole reset rebuilds the index of the study order 难点.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = '总题库_答题'"))
                 .toInt(),
             1);

    // A question's picture takes no part in counting its answers.
    const QByteArray picture(300 * 1024, 'p');
    exec(QStringLiteral("UPDATE 总题库 SET 位图 = ? WHERE 发表号 = 'Q1'"), {picture});
    // Counting starts again from the reset, hence 1/1, and the 300 KB picture has to come back
    // byte for byte.
    QVERIFY(CountAnswer(LocalDbPath, LocalDbPassword, QStringLiteral("总题库"), QStringLiteral("Q1"), true));
    QCOMPARE(scalar(QStringLiteral("SELECT 答题数 || '/' || 答对数 FROM 总题库 WHERE 发表号 = 'Q1'")).toString(),
             QStringLiteral("1/1"));
    QCOMPARE(scalar(QStringLiteral("SELECT 位图 FROM 总题库 WHERE 发表号 = 'Q1'")).toByteArray(), picture);
}

void LocalDataTest::recordExistsAndCountRows()
{
    addQuestion(QStringLiteral("Q1"), QStringLiteral("P"), "2");
    QVERIFY(RecordExists(QStringLiteral("总题库"), QStringLiteral("发表号"), QStringLiteral("Q1")));
    QVERIFY(!RecordExists(QStringLiteral("总题库"), QStringLiteral("发表号"), QStringLiteral("Q2")));
    // An unknown column gives false; the error does not reach the caller.
    QVERIFY(!RecordExists(QStringLiteral("总题库"), QStringLiteral("没有"), QStringLiteral("Q1")));
    // Pasted unchecked into the statement, this text would match any row and comment out the real
    // condition, and the answer would be true.
    QVERIFY(!RecordExists(QStringLiteral("总题库 WHERE 1=1 --"), QStringLiteral("发表号"), QStringLiteral("Q1")));

    QCOMPARE(CountRows(QStringLiteral("SELECT * FROM 总题库 WHERE 试卷号 = ?"), {QStringLiteral("P")}), 1);
    QCOMPARE(CountRows(QStringLiteral("SELECT * FROM 总题库 WHERE 试卷号 = ? ORDER BY 排序"), {QStringLiteral("X")}), 0);
    // A statement that cannot run gives -1, as opposed to 0 for one that finds nothing.
    QCOMPARE(CountRows(QStringLiteral("SELECT * FROM 没有这表")), -1);

    // A final ORDER BY is dropped for counting; a LIMIT after it, an ORDER BY
    // inside parentheses or a literal are kept.
    addQuestion(QStringLiteral("Q2"), QStringLiteral("P"), "3");
    addQuestion(QStringLiteral("Q3"), QStringLiteral("P"), "4");
    QCOMPARE(CountRows(QStringLiteral("SELECT * FROM 总题库 ORDER BY 排序 DESC, 发表号")), 3);
    // Cutting everything from ORDER BY onwards would lose the LIMIT too and count 3.
    QCOMPARE(CountRows(QStringLiteral("SELECT * FROM 总题库 ORDER BY 排序 LIMIT 2")), 2);
    // The inner ORDER BY belongs to the LIMIT 1 in the parentheses; just the outer one may go,
    // which leaves one row.
    QCOMPARE(CountRows(QStringLiteral("SELECT * FROM (SELECT * FROM 总题库 ORDER BY 排序 LIMIT 1) ORDER BY 发表号")), 1);
    // A search for the first ORDER BY would cut inside the quotes and leave an unfinished literal.
    QCOMPARE(CountRows(QStringLiteral("SELECT * FROM 总题库 WHERE 发表号 <> ' ORDER BY x' ORDER BY 排序")), 3);
}

void LocalDataTest::userPaperAndMinutes()
{
    QVERIFY(SetUserPaper(LocalDbPath, LocalDbPassword, QStringLiteral("单机用户"), QStringLiteral("P5")));
    QCOMPARE(scalar(QStringLiteral("SELECT 试卷号 FROM 用户表")).toString(), QStringLiteral("P5"));
    // An empty number is a valid choice and takes the paper away from the user.
    QVERIFY(SetUserPaper(LocalDbPath, LocalDbPassword, QStringLiteral("单机用户"), QString()));
    QCOMPARE(scalar(QStringLiteral("SELECT 试卷号 FROM 用户表")).toString(), QString());
    QVERIFY(!SetUserPaper(LocalDbPath, LocalDbPassword, QStringLiteral("nobody"), QStringLiteral("P5")));

    QVERIFY(SaveUsedMinutes(17));
    QCOMPARE(scalar(QStringLiteral("SELECT 已用分钟 FROM 用户表")).toInt(), 17);
    // SaveUsedMinutes writes the row of the user in CurrentUser. With no such row it still returns
    // true, unlike SetUserPaper, and 单机用户 keeps 17.
    CurrentUser.用户号 = QStringLiteral("nobody");
    QVERIFY(SaveUsedMinutes(3));
    QCOMPARE(scalar(QStringLiteral("SELECT 已用分钟 FROM 用户表")).toInt(), 17);
}

// ---- classification lists ----------------------------------------------------------

void LocalDataTest::classListLoading()
{
    QCOMPARE(CountClassItems(LocalDbPath, QStringLiteral("列性质"), LocalDbPassword), 16);
    // A missing table counts 0 and not -1, unlike CountRows.
    QCOMPARE(CountClassItems(LocalDbPath, QStringLiteral("没有"), LocalDbPassword), 0);

    exec(QStringLiteral("DELETE FROM 列难度"));
    // The rows go in out of order, so that the A, B, C expected later can come from 排序 alone. X
    // would sort first but is out of use and must not be counted.
    exec(QStringLiteral("INSERT INTO 列难度 (排序, 编号, 名称, 父关联, 子计数, 用否) VALUES (30, 'C', 'c', NULL, NULL, -1)"));
    exec(QStringLiteral("INSERT INTO 列难度 (排序, 编号, 名称, 父关联, 子计数, 用否) VALUES (10, 'A', NULL, 'P', 2, -1)"));
    exec(QStringLiteral("INSERT INTO 列难度 (排序, 编号, 名称, 用否) VALUES (20, NULL, 'b', -1)"));
    exec(QStringLiteral("INSERT INTO 列难度 (排序, 编号, 名称, 用否) VALUES (5, 'X', 'x', 0)"));
    const int n = CountClassItems(LocalDbPath, QStringLiteral("列难度"), LocalDbPassword);
    QCOMPARE(n, 3);
    // The caller sizes the four lists from the count before loading; LoadClassList fills them in
    // place.
    QStringList codes(n), names(n), parents(n);
    QVector<int> children(n, 0);
    // The entry without a code stops the load; it and the rest stay empty.
    QVERIFY(!LoadClassList(LocalDbPath, QStringLiteral("列难度"), LocalDbPassword, codes, names, parents, children));
    // A is loaded, the row without a code ends the walk, and C after it is not reached.
    QCOMPARE(codes, QStringList({"A", "", ""}));
    // A has no name, which loads as empty text, and the name b of the faulty row is not taken over
    // either.
    QCOMPARE(names, QStringList({"", "", ""}));
    QCOMPARE(parents.at(0), QStringLiteral("P"));
    QCOMPARE(children.at(0), 2);

    exec(QStringLiteral("UPDATE 列难度 SET 编号 = 'B' WHERE 编号 IS NULL"));
    QVERIFY(LoadClassList(LocalDbPath, QStringLiteral("列难度"), LocalDbPassword, codes, names, parents, children));
    QCOMPARE(codes, QStringList({"A", "B", "C"}));
    QCOMPARE(names, QStringList({"", "b", "c"}));
    QCOMPARE(children.at(2), 0);

    // More entries than rows in use.
    QStringList c4(4), n4(4), p4(4);
    QVector<int> k4(4, 0);
    QVERIFY(!LoadClassList(LocalDbPath, QStringLiteral("列难度"), LocalDbPassword, c4, n4, p4, k4));
    QCOMPARE(c4.at(2), QStringLiteral("C"));

    // A table without rows in use counts 0; start-up makes that one empty entry.
    exec(QStringLiteral("UPDATE 列难度 SET 用否 = 0"));
    QCOMPARE(CountClassItems(LocalDbPath, QStringLiteral("列难度"), LocalDbPassword), 0);
    // An entry out of use is still found by name from the table.
    QCOMPARE(GetNanDuName(QStringLiteral("X")), QStringLiteral("x"));
}

void LocalDataTest::classListLookups()
{
    ClassList list;
    list.Count = 4;
    // The code 10 appears twice and is also the start of 1001: the first exact match wins.
    list.Codes = {"10", "1001", "10", "20"};
    list.Names = {" 北京", "海淀", "重复", QStringLiteral("Ａ\u3000")};
    list.Parents = QStringList(4);
    list.ChildCounts = {1, 0, 0, 0};
    QCOMPARE(IndexOfCode(list, QStringLiteral("10")), 0);
    QCOMPARE(IndexOfCode(list, QStringLiteral("1001")), 1);
    // Codes are compared exactly, so a trailing blank is enough to miss.
    QCOMPARE(IndexOfCode(list, QStringLiteral("10 ")), -1);
    // Names are compared without the ordinary blanks at either end, in the list as well as in the
    // argument.
    QCOMPARE(IndexOfName(list, QStringLiteral("北京 ")), 0);
    // The full-width blank U+3000 counts as part of the name. QString::trimmed() would remove it,
    // so it cannot stand in for this comparison.
    QCOMPARE(IndexOfName(list, QStringLiteral("Ａ")), -1);
    QCOMPARE(IndexOfName(list, QStringLiteral("Ａ\u3000")), 3);
    QCOMPARE(IndexOfName(list, QStringLiteral("没有")), -1);

    ClassList empty;
    empty.Count = 1;
    empty.Codes = QStringList(1);
    empty.Names = QStringList(1);
    empty.Parents = QStringList(1);
    empty.ChildCounts = {0};
    NanDuList = empty;
    // An empty code finds the single empty entry, so the index can be used on Names straight away;
    // any other code gives -1 and must be checked first.
    QCOMPARE(IndexOfNanDuCode(QString()), 0);
    QCOMPARE(IndexOfNanDuCode(QStringLiteral("1")), -1);
    QCOMPARE(NanDuList.Names.at(IndexOfNanDuCode(QString())), QString());
}

// ---- papers ---------------------------------------------------------------------

void LocalDataTest::currentPaper()
{
    // Mixes NULL, blanks and the truth value -1 in one row, so that each conversion of the loader
    // shows.
    exec(QStringLiteral("INSERT INTO 试卷库 (排序, 编号, 名称, 用户号, 总题数, 修改否, 信誉度, 虚拟金, 新建日期, 修改日期, 审核日期)"
                        " VALUES (3, 'P1', ' 名称 ', 'me', NULL, -1, 7, 2, NULL, '2020-02-03 04:05:06', NULL)"));
    CurrentUser.试卷号 = QStringLiteral("P1");
    // Blanks around the number are ignored in the argument, while the blanks in the stored name
    // are kept.
    QVERIFY(LoadCurrentPaper(QStringLiteral("  P1  ")));
    QCOMPARE(CurrentPaper.编号, QStringLiteral("P1"));
    QCOMPARE(CurrentPaper.名称, QStringLiteral(" 名称 "));
    QCOMPARE(CurrentPaper.排序, 3);
    QCOMPARE(CurrentPaper.总题数, 0);
    QVERIFY(CurrentPaper.修改否);
    QCOMPARE(int(CurrentPaper.信誉度), 7);
    QCOMPARE(int(CurrentPaper.虚拟金), 2);
    QCOMPARE(CurrentPaper.新建日期, EmptyDate());
    QCOMPARE(CurrentPaper.修改日期, QDateTime(QDate(2020, 2, 3), QTime(4, 5, 6)));
    QCOMPARE(CurrentPaper.审核日期, EmptyDate());
    QCOMPARE(CurrentUser.试卷号, QStringLiteral("P1"));

    // A blank number fails and also clears the current paper and the user's reference to it.
    QVERIFY(!LoadCurrentPaper(QStringLiteral("   ")));
    QCOMPARE(CurrentPaper.编号, QString());
    QCOMPARE(CurrentUser.试卷号, QString());

    // The reference is set again because the call above emptied it; a paper that is not in the
    // bank clears it as well.
    CurrentUser.试卷号 = QStringLiteral("GONE");
    QVERIFY(!LoadCurrentPaper(QStringLiteral("GONE")));
    QCOMPARE(CurrentUser.试卷号, QString());

    // A row without name loads, but the main window sees no current paper.
    exec(QStringLiteral("UPDATE 试卷库 SET 名称 = NULL"));
    QVERIFY(LoadCurrentPaper(QStringLiteral("P1")));
    QCOMPARE(CurrentPaper.名称, QString());

    // A mark that does not fit a byte ends the load with false.
    exec(QStringLiteral("UPDATE 试卷库 SET 信誉度 = 300"));
    CurrentUser.试卷号 = QStringLiteral("P1");
    QVERIFY(!LoadCurrentPaper(QStringLiteral("P1")));
    QCOMPARE(CurrentPaper.编号, QStringLiteral("P1"));
    // Unlike a missing paper, a row that cannot be read does not take the reference away from the
    // user.
    QCOMPARE(CurrentUser.试卷号, QStringLiteral("P1"));
}

void LocalDataTest::paperChoiceList()
{
    // The first entry stands for no paper. Its text is U+3000 and ordinary blanks in turn, and
    // must match exactly.
    const QString emptyChoice = QStringLiteral("\u3000 \u3000 \u3000 \u3000 \u3000 \u3000 ");
    QCOMPARE(LoadPaperList(), 0);
    // Count leaves out that first entry, so the lists are one longer than Count and papers start
    // at index 1.
    QCOMPARE(PaperChoiceList.Count, 0);
    QCOMPARE(PaperChoiceList.Names, QStringList({emptyChoice}));

    // B goes in first but has the higher 排序, so the list has to put A before it. Its blank name is
    // shown as dashes and its NULL total as 0.
    exec(QStringLiteral("INSERT INTO 试卷库 (排序, 编号, 名称, 总题数) VALUES (20, 'B', ' ', NULL)"));
    exec(QStringLiteral("INSERT INTO 试卷库 (排序, 编号, 名称, 总题数) VALUES (10, 'A', '甲', 12)"));
    QCOMPARE(LoadPaperList(), 2);
    QCOMPARE(PaperChoiceList.Ids, QStringList({"", "A", "B"}));
    QCOMPARE(PaperChoiceList.Names, QStringList({emptyChoice, QStringLiteral("甲"), QStringLiteral("------")}));
    QCOMPARE(PaperChoiceList.QuestionCounts, QVector<int>({0, 12, 0}));

    LocalConnStr = db::localConnectionString(m_folder->path() + QStringLiteral("/none.mdb"), LocalDbPassword);
    // A bank that cannot be opened looks like one without papers: the result is 0 and the old
    // entries are gone, but the empty choice remains.
    QCOMPARE(LoadPaperList(), 0);
    QCOMPARE(PaperChoiceList.Ids, QStringList({""}));
}

void LocalDataTest::recountByKind()
{
    // 上传数 is no count of questions; its 5 must come through the recount unchanged.
    exec(QStringLiteral("INSERT INTO 试卷库 (编号, 名称, 上传数) VALUES ('P', 'p', 5)"));
    for (int kind = 0; kind <= 15; ++kind)
        addQuestion(QStringLiteral("Q%1").arg(kind), QStringLiteral("P"), QString::number(kind), 5);
    // 16 lies just outside the kinds that have a column. It and the rows with an empty kind belong
    // to the total alone.
    addQuestion(QStringLiteral("X16"), QStringLiteral("P"), "16", 5);
    addQuestion(QStringLiteral("Xempty"), QStringLiteral("P"), "", 5);
    addQuestion(QStringLiteral("M4"), QStringLiteral("P"), "", 4);
    addQuestion(QStringLiteral("Mnull"), QStringLiteral("P"), "", QVariant());
    addQuestion(QStringLiteral("Pic2"), QStringLiteral("P"), "", 5, QString(), QStringLiteral("gif"));
    // Has both pictures but is one question, so it may add just one to 图片题数.
    addQuestion(QStringLiteral("PicBoth"), QStringLiteral("P"), "", 5, QStringLiteral("jpg"), QStringLiteral("png"));
    // Belongs to another paper; counted by mistake, it would raise 知识题数 to 2.
    addQuestion(QStringLiteral("Other"), QStringLiteral("OTHER"), "0", 0, QStringLiteral("jpg"));

    QVERIFY(RecountPaper(QStringLiteral("P")));
    // Kinds 0 to 15 give 1+1+6+6+1+1 = 16, and the six rows without a counted kind bring 总题数 to
    // 22. 未审题数 is 1 although both M4 and Mnull lack the mark 5. The two pictures are Pic2 and
    // PicBoth.
    QCOMPARE(scalar(QStringLiteral("SELECT 知识题数 || ',' || 判断题数 || ',' || 单选题数 || ',' || 多选题数 || ',' ||"
                                   " 填空题数 || ',' || 解答题数 || ',' || 总题数 || ',' || 未审题数 || ',' ||"
                                   " 图片题数 || ',' || 上传数 FROM 试卷库 WHERE 编号 = 'P'")).toString(),
             QStringLiteral("1,1,6,6,1,1,22,1,2,5"));
}

void LocalDataTest::recountAllAndMissing()
{
    // Starts with wrong totals. A has no questions at all, so its counts have to be written as 0
    // and not passed over.
    exec(QStringLiteral("INSERT INTO 试卷库 (编号, 总题数, 知识题数) VALUES ('A', 9, 9)"));
    exec(QStringLiteral("INSERT INTO 试卷库 (编号, 总题数) VALUES ('B', 9)"));
    addQuestion(QStringLiteral("Q1"), QStringLiteral("B"), "1");
    // A paper that does not exist is no failure for the recount.
    QVERIFY(RecountPaper(QStringLiteral("NONE")));
    QVERIFY(RecountAllPapers());
    QCOMPARE(scalar(QStringLiteral("SELECT 总题数 + 知识题数 FROM 试卷库 WHERE 编号 = 'A'")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT 判断题数 FROM 试卷库 WHERE 编号 = 'B'")).toInt(), 1);

    LocalConnStr = db::localConnectionString(m_folder->path() + QStringLiteral("/none.mdb"), LocalDbPassword);
    // When the bank cannot be opened the recounts give false and the renumbering -1, so its 0
    // stays free for a paper without questions.
    QVERIFY(!RecountPaper(QStringLiteral("A")));
    QVERIFY(!RecountAllPapers());
    QCOMPARE(RenumberPaperQuestions(QStringLiteral("A")), -1);
}

void LocalDataTest::renumber()
{
    // Q2 and Q1 share the order 5 and Q2 is inserted first, so the tie has to be settled by 发表号
    // and not by the order of insertion.
    addQuestion(QStringLiteral("Q2"), QStringLiteral("P"), "1", 0, {}, {}, 5);
    addQuestion(QStringLiteral("Q1"), QStringLiteral("P"), "1", 0, {}, {}, 5);
    addQuestion(QStringLiteral("Q0"), QStringLiteral("P"), "1", 0, {}, {}, 40);
    addQuestion(QStringLiteral("QX"), QStringLiteral("OTHER"), "1", 0, {}, {}, 7);
    // The order becomes Q1, Q2, Q0 with steps of ten: 5, 5, 40 turn into 10, 20, 30. QX in the
    // other paper keeps its 7.
    QCOMPARE(RenumberPaperQuestions(QStringLiteral("P")), 3);
    // The rows are sorted in the inner query, before group_concat joins them into one text.
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(发表号 || '=' || 排序) FROM"
                                   " (SELECT 发表号, 排序 FROM 总题库 ORDER BY 排序, 发表号)")).toString(),
             QStringLiteral("QX=7,Q1=10,Q2=20,Q0=30"));
    QCOMPARE(RenumberPaperQuestions(QStringLiteral("EMPTY")), 0);
}

// A QCoreApplication is enough for these tests, so they run without a display.
QTEST_GUILESS_MAIN(LocalDataTest)
#include "tst_localdata.moc"
