// The paper functions of the central bank, called as the login role brx as
// any installation (or anybody holding its password) can call them.
#include "PaperFixture.h"
#include "platform/db/Db.h"

#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// Bound as text to the two timestamp fields of an uploaded question, where the SQL casts it. A
// fixed moment keeps the stored rows independent of the clock.
const QString Today = QStringLiteral("2024-05-06 07:08:09");

// init() hashes the second administrator's password from this same function, and the helpers below
// send it, so account and call agree without any password written out in a test.
QString password(const QString& user)
{
    return PaperFixture::password(user);
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and for a data-driven test
// around each data row, so all rows can use the same numbers p1 and q1. A test prepares its tables
// through admin(), makes the call under test through login(), and then judges the tables
// themselves through adminValue() rather than relying on the function's reply alone.
class TestPaperFunctions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // Qt pairs a slot with its _data slot by name: rename one and the other must follow, or the
    // QFETCH calls find no data.
    void storePaper_data();
    void storePaper();
    void updateKeepsTheServersValues();
    void valuesGoWhole();

    void download_data();
    void download();
    void chargeIsNamedBeforeAndNeverExceeded_data();
    void chargeIsNamedBeforeAndNeverExceeded();
    void questionsNeedAFreshGrant();

    void recount();
    void loginRoleCannotBypassTheFunctions_data();
    void loginRoleCannotBypassTheFunctions();

    void questionRights_data();
    void questionRights();
    void batchStopsAtTheFirstRefusal_data();
    void batchStopsAtTheFirstRefusal();
    void batchRecountsThePapersItChanges();
    void changedPasswordIsProvenAgain();

    void administration_data();
    void administration();
    void failedAdministrationChangesNothing();

private:
    // Each call opens a connection of its own, so nothing a server session remembers passes from
    // one call to the next. A test about one session must keep the returned object, as
    // changedPasswordIsProvenAgain() does. Valid only once init() has set m_server.
    db::Connection login() { return db::Connection::open(m_server->conninfo(), 15); }
    // Reaches the tables directly, past the functions and the rights of the login role. Meant for
    // preparing and checking, not for the call under test.
    db::Connection admin() { return db::Connection::open(m_server->adminConninfo(), 15); }
    // Returns the server's code: 0 too few questions, 1 refused, 2 stored paper updated, 3 new
    // paper stored.
    int upload(const QString& user, const QString& pw, const QString& paper, const QString& owner, int total,
               const QString& kind = QStringLiteral("13"));
    void addPaper(const QString& paper, const QString& owner, int mark, int price = 0);
    void addQuestion(const QString& id, const QString& paper, int mark = 3);
    // The user agreed to any charge unless told.
    db::Recordset download(const QString& user, const QString& paper, int again, int agreed = 255);
    int charge(const QString& user, const QString& paper, int again);
    // Holds only what the tests vary; uploadQuestions() fills in the other fields. The default
    // answer lets a test write just {id, paper}.
    struct Sent {
        QString id;
        QString paper;
        QString answer = QStringLiteral("A");
    };
    // Gives one result per question handled: 1 new, 0 already stored and updated, -2 refused. The
    // list is shorter than the batch when a question before the last is refused.
    QList<int> uploadQuestions(const QString& user, const QString& pw, const QList<Sent>& questions);
    int uploadQuestion(const QString& user, const QString& id, const QString& paper);
    QVariant adminValue(const QString& sql, const db::Params& params = {});

    // Held by pointer so that each init() can put a new server in place and cleanup() can let go
    // of it before the next one.
    std::unique_ptr<CentralServer> m_server;
};

// The server comes first, since admin() asks m_server for its connection string. The accounts
// follow, because every test proves a user by password.
void TestPaperFunctions::init()
{
    m_server = std::make_unique<CentralServer>();
    BRX_REQUIRE_CENTRAL(*m_server);
    // Gives the tests user0, user6, user7, user8 and user9, the digit being the level. The limits
    // under test lie between neighbours: 6 and 7, 7 and 8, 8 and 9.
    PaperFixture::addAccounts(admin(), {0, 6, 7, 8, 9});
    // The second administrator account, at level 0.
    admin().execute(QStringLiteral("INSERT INTO 用户表 (用户号, 密码, 信誉度) VALUES ('brxadm2', crypt(?::text, gen_salt('bf', 4)), 0)"),
                    {password(QStringLiteral("brxadm2"))});
}

void TestPaperFunctions::cleanup()
{
    m_server.reset();
}

// Reads as administrator because the login role is denied some of the columns and tables checked.
// A row that is not there comes back as an invalid or empty value, which several tests use to tell
// that something is gone.
QVariant TestPaperFunctions::adminValue(const QString& sql, const db::Params& params)
{
    return admin().scalar(sql, params);
}

// The sent values differ on purpose from those addPaper() stores, for instance 新名称 against 旧名称, so
// a test can see which side won.
int TestPaperFunctions::upload(const QString& user, const QString& pw, const QString& paper, const QString& owner,
                               int total, const QString& kind)
{
    // The 27 placeholders are filled by position: 13 texts, 9 integers, then a boolean, two
    // smallint and two bigint. Adding or moving a value means changing both the casts and the
    // list. The number in total goes into three of the integers.
    return login()
        .scalar(QStringLiteral("SELECT shangchuan_shijuan(?::varchar, ?::varchar, ?::varchar, ?::varchar, ?::varchar,"
                               " ?::varchar, ?::varchar, ?::varchar, ?::varchar, ?::varchar, ?::varchar, ?::varchar,"
                               " ?::varchar, ?::integer, ?::integer, ?::integer, ?::integer, ?::integer, ?::integer,"
                               " ?::integer, ?::integer, ?::integer, ?::boolean, ?::smallint, ?::smallint,"
                               " ?::bigint, ?::bigint)"),
                {user, pw, paper, QStringLiteral("新名称"), owner, QString(), QStringLiteral("10"),
                 QStringLiteral("20"), QStringLiteral("2001"), kind, QStringLiteral("3"), QStringLiteral("备注"),
                 QString(), total, 0, 0, 0, total, 0, 0, total, 0, QStringLiteral("true"), 9, 9, 4, 0})
        .toInt();
}

// The fixed values are marks to compare against later. 总题数 is 25 although no questions exist, so a
// recount shows at once, and 下载数 is 12, so one granted download must give 13.
void TestPaperFunctions::addPaper(const QString& paper, const QString& owner, int mark, int price)
{
    admin().execute(QStringLiteral("INSERT INTO 试卷库 (编号, 名称, 用户号, 信誉度, 虚拟金, 总题数, 下载数, 审核员, 审核日期)"
                                   " VALUES (?, '旧名称', ?, ?, ?, 25, 12, 'user9', '2023-01-02 03:04:05')"),
                    {paper, owner, mark, price});
}

// The author is user6 whatever paper is named, and the paper need not exist; questionRights()
// builds on both. The kind '2' is one that recount() expects among the 单选题数.
void TestPaperFunctions::addQuestion(const QString& id, const QString& paper, int mark)
{
    // The picture starts with a byte above 127 and is given with its length, so reading it back
    // shows whether binary data passes unchanged.
    admin().execute(QStringLiteral("INSERT INTO 总题库 (发表号, 试卷号, 用户号, 性质, 信誉度, 问题, 位图)"
                                   " VALUES (?, ?, 'user6', '2', ?, '问题内容', ?)"),
                    {id, paper, mark, QByteArray("\x89PNG", 4)});
}

// A refusal is no error here: the function still returns one row, with 编号 set to -1. Callers
// therefore check that field, not whether the call threw.
db::Recordset TestPaperFunctions::download(const QString& user, const QString& paper, int again, int agreed)
{
    db::Recordset rs = login().query(
        QStringLiteral("SELECT * FROM xiazai_shijuan(?::varchar, ?::varchar, ?::varchar, ?::smallint, ?::integer)"),
        {user, password(user), paper, again, agreed});
    // Callers read fields of the result directly, so it is placed on its row here.
    rs.MoveFirst();
    return rs;
}

// Only asks for the price and takes nothing: chargeIsNamedBeforeAndNeverExceeded() calls it before
// the download and still finds the balance lowered just once. -1 means the download would be
// refused.
int TestPaperFunctions::charge(const QString& user, const QString& paper, int again)
{
    return login()
        .scalar(QStringLiteral("SELECT brx_download_charge(?::varchar, ?::varchar, ?::varchar, ?::smallint)"),
                {user, password(user), paper, again})
        .toInt();
}

// Sends the whole batch as one statement, with one ROW per question inside a single array. The
// list must hold at least one question, since PostgreSQL cannot tell the type of an empty ARRAY[]
// without a cast.
QList<int> TestPaperFunctions::uploadQuestions(const QString& user, const QString& pw, const QList<Sent>& questions)
{
    // One question: its 30 values, cast to the fields of brx_uploaded_question.
    const QString row = QStringLiteral(
        "ROW(?::varchar, ?::varchar, ?::text, ?::integer, ?::timestamp, ?::timestamp, ?::varchar, ?::varchar,"
        " ?::varchar, ?::varchar, ?::varchar, ?::varchar, ?::integer, ?::text, ?::text, ?::varchar, ?::varchar,"
        " ?::bytea, ?::text, ?::text, ?::text, ?::text, ?::text, ?::varchar, ?::varchar, ?::bytea, ?::text,"
        " ?::integer, ?::integer, ?::real)::brx_uploaded_question");
    QStringList rows;
    // Name and password come first because their placeholders stand before the array. Each
    // question then adds 30 values, so a batch of four binds 2 + 4 * 30 = 122.
    db::Params params{user, pw};
    for (const Sent& q : questions) {
        rows << row;
        // The order is that of the casts in row above. The calling user is also sent as the
        // question's author, and the question's own paper goes in as the twelfth value.
        params += db::Params{q.id, user, QStringLiteral("100"), 3, Today, Today, QString(), QString(), QString(),
                             QStringLiteral("2"), QString(), q.paper, 10, QString(), QStringLiteral("问"),
                             QStringLiteral("问"), QString(), db::Null(), QStringLiteral("A"), QStringLiteral("B"),
                             QString(), QString(), QString(), q.answer, QString(), db::Null(), QString(), 30, 0, 1.0};
    }
    db::Recordset rs = login().query(QStringLiteral("SELECT 结果 FROM brx_upload_questions(?::text, ?::text, ARRAY[")
                                         + rows.join(QStringLiteral(", ")) + QStringLiteral("])"),
                                     params);
    QList<int> results;
    // Collects the codes as the server gives them, without filling up for questions it did not
    // reach, so that a test can see where the batch stopped.
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        results << rs.toInt(QStringLiteral("结果"));
    return results;
}

// -3 is none of the codes the server gives in these tests, so an answer with no row or several
// rows fails the comparison instead of passing for a refusal.
int TestPaperFunctions::uploadQuestion(const QString& user, const QString& id, const QString& paper)
{
    const QList<int> results = uploadQuestions(user, password(user), {{id, paper}});
    return results.size() == 1 ? results.first() : -3;
}

// ---- ShangChuan_ShiJuan ------------------------------------------------------

void TestPaperFunctions::storePaper_data()
{
    // The columns describe the caller, the paper sent and the paper already on the server; the
    // expected code follows from all three.
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("rightPassword");
    QTest::addColumn<QString>("owner");      // of the paper sent
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("storedMark");     // the server's paper; -1: none
    QTest::addColumn<int>("result");

    // The limit lies between this row and the next: 20 questions are too few, 21 are enough.
    QTest::newRow("20 questions") << "user6" << true << "user6" << 20 << -1 << 0;
    QTest::newRow("21 questions, new") << "user6" << true << "user6" << 21 << -1 << 3;
    // A wrong password and an unknown user give the same code 1, so the reply does not tell which
    // of the two it was.
    QTest::newRow("wrong password") << "user6" << false << "user6" << 21 << -1 << 1;
    QTest::newRow("unknown user") << "nobody" << false << "nobody" << 21 << -1 << 1;
    // The user number is matched whatever its letter case; the paper is still stored for user6.
    QTest::newRow("user number in other letter case") << "USER6" << true << "user6" << 21 << -1 << 3;
    // Storing a paper for somebody else is refused at level 6 and allowed at level 8. The rows
    // after it draw the line for a stored paper between 7 and 8.
    QTest::newRow("another's new paper, level 6") << "user6" << true << "user7" << 21 << -1 << 1;
    QTest::newRow("another's new paper, level 8") << "user8" << true << "user7" << 21 << -1 << 3;
    QTest::newRow("another's stored paper, level 7") << "user7" << true << "user6" << 21 << 5 << 1;
    QTest::newRow("another's stored paper, level 8") << "user8" << true << "user6" << 21 << 5 << 2;
    QTest::newRow("own stored paper") << "user6" << true << "user6" << 21 << 7 << 2;
    // This account has level 0, yet gets the codes of level 8 in the rows above.
    QTest::newRow("another's stored paper, administrator account") << "brxadm2" << true << "user6" << 21 << 5 << 2;
    QTest::newRow("another's new paper, administrator account") << "brxadm2" << true << "user6" << 21 << -1 << 3;
    // From mark 8 on a paper is closed to uploads, even for level 9 and, in the next row, for its
    // owner. Mark 7, in the row "own stored paper", can still be updated.
    QTest::newRow("frozen, level 9") << "user9" << true << "user6" << 21 << 8 << 1;
    QTest::newRow("frozen own paper") << "user6" << true << "user6" << 21 << 9 << 1;
}

// Each row sends one paper and then looks at the stored name, which shows whether the server
// really wrote what its code claims.
void TestPaperFunctions::storePaper()
{
    QFETCH(QString, user);
    QFETCH(bool, rightPassword);
    QFETCH(QString, owner);
    QFETCH(int, total);
    QFETCH(int, storedMark);
    QFETCH(int, result);
    const QString paper = QStringLiteral("p1");
    // With storedMark -1 the table stays without p1, which makes the call a first upload.
    if (storedMark >= 0)
        addPaper(paper, owner, storedMark);

    // Passwords belong to the lower-case user number, so USER6 must send that of user6; otherwise
    // the row would fail on the password and say nothing about letter case.
    QCOMPARE(upload(user, rightPassword ? password(user.toLower()) : QStringLiteral("wrong"), paper, owner, total),
             result);

    // Three outcomes are told apart: 新名称 after code 2 or 3, 旧名称 when a stored paper was left
    // alone, and an empty string when there is no paper at all.
    const QString name = adminValue(QStringLiteral("SELECT 名称 FROM 试卷库 WHERE 编号 = 'p1'")).toString();
    QCOMPARE(name, result >= 2 ? QStringLiteral("新名称") : storedMark >= 0 ? QStringLiteral("旧名称") : QString());
    if (result == 3) {
        // A new server paper starts unaudited and free, whatever was sent.
        QCOMPARE(adminValue(QStringLiteral("SELECT 信誉度 FROM 试卷库 WHERE 编号 = 'p1'")).toInt(), 4);
        QCOMPARE(adminValue(QStringLiteral("SELECT 虚拟金 FROM 试卷库 WHERE 编号 = 'p1'")).toInt(), 0);
    }
}

// An update may change the description of a paper but not its owner, mark, price, audit or
// download count. user8 sends itself as owner and 30 as total, both unlike what is stored, so a
// value taken over by mistake would show.
void TestPaperFunctions::updateKeepsTheServersValues()
{
    addPaper(QStringLiteral("p1"), QStringLiteral("user6"), 7, 5);
    addQuestion(QStringLiteral("q1"), QStringLiteral("p1"));
    QCOMPARE(upload(QStringLiteral("user8"), password(QStringLiteral("user8")), QStringLiteral("p1"), QStringLiteral("user8"), 30), 2);

    db::Recordset rs = admin().query(QStringLiteral("SELECT * FROM 试卷库 WHERE 编号 = 'p1'"));
    rs.MoveFirst();
    // The paper stays with user6: being allowed to update a paper does not make the sender its
    // owner.
    QCOMPARE(rs.text(QStringLiteral("用户号")), QStringLiteral("user6"));
    QCOMPARE(rs.toInt(QStringLiteral("信誉度")), 7);
    QCOMPARE(rs.toInt(QStringLiteral("虚拟金")), 5);
    QCOMPARE(rs.text(QStringLiteral("审核员")), QStringLiteral("user9"));
    QCOMPARE(rs.toDateTime(QStringLiteral("审核日期")), QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5)));
    QCOMPARE(rs.toInt(QStringLiteral("下载数")), 12);
    // The counts are those of the questions the server holds, not those sent.
    QCOMPARE(rs.toInt(QStringLiteral("总题数")), 1);
    QCOMPARE(rs.toInt(QStringLiteral("上传数")), 4);
    QCOMPARE(rs.toInt(QStringLiteral("修改否")), 1);
}

// The kind has two characters, so a parameter or column holding just one would cut it or fail
// here.
void TestPaperFunctions::valuesGoWhole()
{
    QCOMPARE(upload(QStringLiteral("user6"), password(QStringLiteral("user6")), QStringLiteral("p1"), QStringLiteral("user6"), 21,
                    QStringLiteral("13")),
             3);
    QCOMPARE(adminValue(QStringLiteral("SELECT 性质 FROM 试卷库 WHERE 编号 = 'p1'")).toString(), QStringLiteral("13"));
    // Too long for its column: the call fails and nothing is stored.
    QVERIFY_THROWS_EXCEPTION(db::Error, upload(QStringLiteral("user6"), password(QStringLiteral("user6")), QStringLiteral("p2"),
                                               QStringLiteral("user6"), 21, QString(21, QLatin1Char('1'))));
    QCOMPARE(adminValue(QStringLiteral("SELECT count(*) FROM 试卷库 WHERE 编号 = 'p2'")).toInt(), 0);
}

// ---- XiaZai_ShiJuan ----------------------------------------------------------

void TestPaperFunctions::download_data()
{
    // A row sets up paper, earlier grant and balance, and names the balance expected afterwards.
    // The agreed amount is left at its default, so no row is refused for that reason.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<int>("mark");
    QTest::addColumn<int>("price");
    QTest::addColumn<bool>("grantedBefore");
    QTest::addColumn<int>("again");          // XzCs
    QTest::addColumn<double>("balance");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<double>("balanceAfter");

    QTest::newRow("free") << "user6" << "user7" << 7 << 0 << false << 0 << 10.0 << true << 10.0;
    // The owner pays nothing although the paper costs 5 coins.
    QTest::newRow("owner of a priced paper") << "user6" << "user6" << 9 << 5 << false << 0 << 10.0 << true << 10.0;
    QTest::newRow("priced") << "user6" << "user7" << 9 << 5 << false << 0 << 10.0 << true << 5.0;
    // A repeated download costs 1 coin instead of 5, so 10 becomes 9. It takes both the flag and a
    // grant known to the server; the next two rows have one without the other and pay the full 5.
    QTest::newRow("priced, repeated") << "user6" << "user7" << 9 << 5 << true << 1 << 10.0 << true << 9.0;
    QTest::newRow("priced, repeated, never granted") << "user6" << "user7" << 9 << 5 << false << 1 << 10.0 << true << 5.0;
    QTest::newRow("priced, repeated, flag not sent") << "user6" << "user7" << 9 << 5 << true << 0 << 10.0 << true << 5.0;
    // The balance must cover the whole price: 4.5 against 5 is refused and stays 4.5, while
    // exactly 5.0 is enough and leaves 0.
    QTest::newRow("balance short") << "user6" << "user7" << 9 << 5 << false << 0 << 4.5 << false << 4.5;
    QTest::newRow("balance exactly the price") << "user6" << "user7" << 9 << 5 << false << 0 << 5.0 << true << 0.0;
    // A paper with mark 4 is open to level 7 but not to level 6. The last row shows that an owner
    // gets the paper even at level 0 and mark 0.
    QTest::newRow("unaudited, level 6") << "user6" << "user7" << 4 << 0 << false << 0 << 10.0 << false << 10.0;
    QTest::newRow("unaudited, level 7") << "user7" << "user6" << 4 << 0 << false << 0 << 10.0 << true << 10.0;
    QTest::newRow("unaudited own paper") << "user0" << "user0" << 0 << 0 << false << 0 << 10.0 << true << 10.0;
}

// Checks that reply, balance and download count agree: a refusal must leave both numbers as they
// were.
void TestPaperFunctions::download()
{
    QFETCH(QString, user);
    QFETCH(QString, owner);
    QFETCH(int, mark);
    QFETCH(int, price);
    QFETCH(bool, grantedBefore);
    QFETCH(int, again);
    QFETCH(double, balance);
    QFETCH(bool, granted);
    QFETCH(double, balanceAfter);
    addPaper(QStringLiteral("p1"), owner, mark, price);
    // Puts in the row an earlier download would have left, without running one, which would change
    // balance and count.
    if (grantedBefore)
        admin().execute(QStringLiteral("INSERT INTO brx_download_grants (用户号, 试卷号) VALUES (?, 'p1')"), {user});
    admin().execute(QStringLiteral("UPDATE 用户表 SET 虚拟金 = ? WHERE 用户号 = ?"), {balance, user});

    const db::Recordset rs = download(user, QStringLiteral("p1"), again);
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.text(QStringLiteral("编号")), granted ? QStringLiteral("p1") : QStringLiteral("-1"));
    QCOMPARE(adminValue(QStringLiteral("SELECT 虚拟金 FROM 用户表 WHERE 用户号 = ?"), {user}).toDouble(), balanceAfter);
    // The count rises from 12 to 13 only when the download is granted. The returned row must
    // already show the new number, not the one from before.
    QCOMPARE(adminValue(QStringLiteral("SELECT 下载数 FROM 试卷库 WHERE 编号 = 'p1'")).toInt(), granted ? 13 : 12);
    if (granted)
        QCOMPARE(rs.toInt(QStringLiteral("下载数")), 13);
}

// brx_download_charge names what XiaZai_ShiJuan will charge; XiaZai_ShiJuan
// charges exactly that, and refuses when it is more than the user agreed to.
void TestPaperFunctions::chargeIsNamedBeforeAndNeverExceeded_data()
{
    // The paper costs 5 coins in every row that has one; charge is the amount the server should
    // name and agreed the most the user accepts.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<int>("mark");
    QTest::addColumn<bool>("grantedBefore");
    QTest::addColumn<int>("again");
    QTest::addColumn<int>("charge");    // -1: refused whatever the balance
    QTest::addColumn<int>("agreed");
    QTest::addColumn<bool>("granted");

    QTest::newRow("priced, agreed") << "user6" << "user7" << 9 << false << 0 << 5 << 5 << true;
    QTest::newRow("priced, agreed to less") << "user6" << "user7" << 9 << false << 0 << 5 << 4 << false;
    QTest::newRow("priced, agreed to nothing") << "user6" << "user7" << 9 << false << 0 << 5 << 0 << false;
    QTest::newRow("repeated with a grant") << "user6" << "user7" << 9 << true << 1 << 1 << 1 << true;
    // The user believes the download is a repeated one and agrees to 1 coin, but the server knows
    // no grant and names 5. It refuses rather than take the difference unasked; the next row
    // agrees to 5 and gets the paper.
    QTest::newRow("local copy never granted") << "user6" << "user7" << 9 << false << 1 << 5 << 1 << false;
    QTest::newRow("local copy never granted, full price agreed") << "user6" << "user7" << 9 << false << 1 << 5 << 5 << true;
    QTest::newRow("own paper") << "user6" << "user6" << 9 << false << 0 << 0 << 0 << true;
    QTest::newRow("unaudited, level 6") << "user6" << "user7" << 4 << false << 0 << -1 << 255 << false;
    // An empty owner means that no paper is added.
    QTest::newRow("missing paper") << "user6" << "" << 9 << false << 0 << -1 << 255 << false;
}

// The steps are those of a client: ask for the charge, then download with an agreed amount. The
// balance is not set here, so the check at the end counts on the accounts starting with 10 coins.
void TestPaperFunctions::chargeIsNamedBeforeAndNeverExceeded()
{
    QFETCH(QString, user);
    QFETCH(QString, owner);
    QFETCH(int, mark);
    QFETCH(bool, grantedBefore);
    QFETCH(int, again);
    // This local variable hides the member function of the same name, hence this->charge() below.
    QFETCH(int, charge);
    QFETCH(int, agreed);
    QFETCH(bool, granted);
    if (!owner.isEmpty())
        addPaper(QStringLiteral("p1"), owner, mark, 5);
    if (grantedBefore)
        admin().execute(QStringLiteral("INSERT INTO brx_download_grants (用户号, 试卷号) VALUES (?, 'p1')"), {user});

    QCOMPARE(this->charge(user, QStringLiteral("p1"), again), charge);
    // The added x makes a user number with no account; it gets -1, just as a refused download
    // does.
    QCOMPARE(this->charge(user + QStringLiteral("x"), QStringLiteral("p1"), again), -1);
    const db::Recordset rs = download(user, QStringLiteral("p1"), again, agreed);
    QCOMPARE(rs.text(QStringLiteral("编号")), granted ? QStringLiteral("p1") : QStringLiteral("-1"));
    QCOMPARE(adminValue(QStringLiteral("SELECT 虚拟金 FROM 用户表 WHERE 用户号 = ?"), {user}).toDouble(),
             granted ? 10.0 - charge : 10.0);
}

// Follows one grant through its life: missing, made by a download, used, and at last too old. The
// order matters, since each step works on what the one before it left in the grant table.
void TestPaperFunctions::questionsNeedAFreshGrant()
{
    addPaper(QStringLiteral("p1"), QStringLiteral("user7"), 7);
    addQuestion(QStringLiteral("q1"), QStringLiteral("p1"));
    addQuestion(QStringLiteral("q2"), QStringLiteral("p1"));
    const QString read = QStringLiteral("SELECT * FROM brx_paper_questions(?::text, ?::text, ?::text)");
    const db::Params u6{QStringLiteral("user6"), password(QStringLiteral("user6")), QStringLiteral("p1")};

    // Without a grant the function raises an error instead of returning no rows, so a refusal
    // cannot be taken for an empty paper.
    QVERIFY_THROWS_EXCEPTION(db::Error, login().query(read, u6));
    // The download itself writes the grant, even for a free paper, and the questions are readable
    // from then on.
    QCOMPARE(download(QStringLiteral("user6"), QStringLiteral("p1"), 0).text(QStringLiteral("编号")), QStringLiteral("p1"));

    db::Recordset rs = login().query(read, u6);
    QCOMPARE(rs.RecordCount(), 2);
    // Fixes the width of the result, so a column added or dropped on the server is noticed here.
    QCOMPARE(rs.fieldCount(), 42);
    rs.MoveFirst();
    QCOMPARE(rs.text(QStringLiteral("问题")), QStringLiteral("问题内容"));
    QCOMPARE(rs.bytes(QStringLiteral("位图")), QByteArray("\x89PNG", 4));

    // The grant is the user's, needs the password and lasts an hour.
    QVERIFY_THROWS_EXCEPTION(db::Error, login().query(read, {QStringLiteral("user7"), password(QStringLiteral("user7")),
                                                              QStringLiteral("p1")}));
    QVERIFY_THROWS_EXCEPTION(db::Error, login().query(read, {QStringLiteral("user6"), QStringLiteral("wrong"),
                                                              QStringLiteral("p1")}));
    // Moves the grant 61 minutes into the past instead of waiting. The same call with the same
    // values that succeeded above must now fail.
    admin().execute(QStringLiteral("UPDATE brx_download_grants SET 授权时间 = localtimestamp(0) - interval '61 minutes'"));
    QVERIFY_THROWS_EXCEPTION(db::Error, login().query(read, u6));
}

// ---- TongJi_ShiJuan ----------------------------------------------------------

void TestPaperFunctions::recount()
{
    addPaper(QStringLiteral("p1"), QStringLiteral("user6"), 5);
    addQuestion(QStringLiteral("q1"), QStringLiteral("p1"), 3);
    addQuestion(QStringLiteral("q2"), QStringLiteral("p1"), 7);
    // Turns q2 into a multiple-choice question with a picture in 图片2, one of the fields that count
    // towards 图片题数.
    admin().execute(QStringLiteral("UPDATE 总题库 SET 性质 = '13', 图片2 = 'png' WHERE 发表号 = 'q2'"));

    // Returns the number of questions counted, here q1 and q2, and -1 below for a paper that does
    // not exist. The function takes only the paper number, no user or password.
    QCOMPARE(login().scalar(QStringLiteral("SELECT tongji_shijuan(?::varchar)"), {QStringLiteral("p1")}).toInt(), 2);
    db::Recordset rs = admin().query(QStringLiteral("SELECT * FROM 试卷库 WHERE 编号 = 'p1'"));
    rs.MoveFirst();
    QCOMPARE(rs.toInt(QStringLiteral("单选题数")), 1);
    QCOMPARE(rs.toInt(QStringLiteral("多选题数")), 1);
    // Only q1 with mark 3 counts as not audited; q2 with mark 7 does not.
    QCOMPARE(rs.toInt(QStringLiteral("未审题数")), 1);
    QCOMPARE(rs.toInt(QStringLiteral("图片题数")), 1);
    QCOMPARE(login().scalar(QStringLiteral("SELECT tongji_shijuan(?::varchar)"), {QStringLiteral("none")}).toInt(), -1);
}

// ---- rights of the login role ------------------------------------------------

void TestPaperFunctions::loginRoleCannotBypassTheFunctions_data()
{
    // Each statement goes straight to the tables. A new row must name existing tables and columns,
    // since the test takes any database error as a denial.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("allowed");
    // Rights are given by column: these headers are readable, while the text, choices, answer and
    // picture of the same table are not.
    QTest::newRow("read question headers") << "SELECT 发表号, 试卷号, 信誉度, 图片 FROM 总题库" << true;
    QTest::newRow("read 答案") << "SELECT 答案 FROM 总题库" << false;
    QTest::newRow("read the paper list") << "SELECT * FROM 试卷库" << true;
    QTest::newRow("read 问题") << "SELECT 问题 FROM 总题库" << false;
    QTest::newRow("read 选A") << "SELECT 选A FROM 总题库" << false;
    QTest::newRow("read 位图") << "SELECT 位图 FROM 总题库" << false;
    // One denied column is enough for PostgreSQL to refuse the whole SELECT *.
    QTest::newRow("read every column") << "SELECT * FROM 总题库" << false;
    QTest::newRow("read the grants") << "SELECT * FROM brx_download_grants" << false;
    // A grant is what opens the questions of a paper, so writing one must stay with the functions.
    QTest::newRow("grant oneself a download") << "INSERT INTO brx_download_grants (用户号, 试卷号) VALUES ('user6', 'p1')" << false;
    QTest::newRow("raise one's coins") << "UPDATE 用户表 SET 虚拟金 = 1000 WHERE 用户号 = 'user6'" << false;
    QTest::newRow("price a paper") << "UPDATE 试卷库 SET 虚拟金 = 0" << false;
    QTest::newRow("add a paper") << "INSERT INTO 试卷库 (编号) VALUES ('p2')" << false;
    QTest::newRow("delete a paper") << "DELETE FROM 试卷库" << false;
    QTest::newRow("change a question") << "UPDATE 总题库 SET 信誉度 = 9" << false;
    QTest::newRow("add a question") << "INSERT INTO 总题库 (发表号, 性质) VALUES ('q9', '1')" << false;
    QTest::newRow("delete questions") << "DELETE FROM 总题库" << false;
    // This function exists for the others to call; the login role may not call it directly.
    QTest::newRow("the proof helper") << "SELECT brx_paper_account('user6', 'pw-u6')" << false;
}

// Only whether the statement ran is compared, not what it returned.
void TestPaperFunctions::loginRoleCannotBypassTheFunctions()
{
    QFETCH(QString, sql);
    QFETCH(bool, allowed);
    addPaper(QStringLiteral("p1"), QStringLiteral("user6"), 5, 3);
    addQuestion(QStringLiteral("q1"), QStringLiteral("p1"));
    db::Connection c = login();
    bool ran = true;
    try {
        c.execute(sql);
    } catch (const db::Error&) {
        ran = false;
    }
    QCOMPARE(ran, allowed);
}

void TestPaperFunctions::questionRights_data()
{
    // A question is judged by the paper it goes to and, if it is already stored, by the paper it
    // comes from.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("paperOwner");
    QTest::addColumn<int>("paperMark");
    QTest::addColumn<QString>("storedIn");     // paper of the stored question; empty: none
    QTest::addColumn<QString>("storedOwner");  // owner of that paper; empty: the paper is gone
    QTest::addColumn<int>("result");           // -2: refused

    QTest::newRow("own paper, new question") << "user6" << "user6" << 5 << "" << "" << 1;
    QTest::newRow("own paper, stored question") << "user6" << "user6" << 5 << "p1" << "user6" << 0;
    QTest::newRow("another's paper, level 7") << "user7" << "user6" << 5 << "" << "" << -2;
    QTest::newRow("another's paper, level 8") << "user8" << "user6" << 5 << "" << "" << 1;
    // As with whole papers, mark 8 closes the paper to level 9 too.
    QTest::newRow("frozen paper, level 9") << "user9" << "user6" << 8 << "" << "" << -2;
    QTest::newRow("no such paper") << "user9" << "" << 0 << "" << "" << -2;
    // user6 owns p1, but q1 lies in a paper of user7. Moving it would take it from there, so
    // rights on both papers are needed; level 8 in the next row has them.
    QTest::newRow("moved from another's paper") << "user6" << "user6" << 5 << "p2" << "user7" << -2;
    QTest::newRow("moved from another's paper, level 8") << "user8" << "user8" << 5 << "p2" << "user7" << 0;
    QTest::newRow("moved from own other paper") << "user6" << "user6" << 5 << "p2" << "user6" << 0;
    // With the old paper gone there is no owner to ask, and the author of the question decides
    // instead. addQuestion() makes that user6, so user7 is refused in the next row although it
    // owns p1.
    QTest::newRow("moved from a deleted paper, author") << "user6" << "user6" << 5 << "gone" << "" << 0;
    QTest::newRow("moved from a deleted paper, not author") << "user7" << "user7" << 5 << "gone" << "" << -2;
}

void TestPaperFunctions::questionRights()
{
    QFETCH(QString, user);
    QFETCH(QString, paperOwner);
    QFETCH(int, paperMark);
    QFETCH(QString, storedIn);
    QFETCH(QString, storedOwner);
    QFETCH(int, result);
    if (!paperOwner.isEmpty())
        addPaper(QStringLiteral("p1"), paperOwner, paperMark);
    // When the question already lies in p1, that paper was added above and must not be inserted
    // again. With no owner given, the paper named in storedIn is never made, which gives the case
    // of a deleted paper.
    if (!storedOwner.isEmpty() && storedIn != QLatin1String("p1"))
        addPaper(storedIn, storedOwner, 5);
    if (!storedIn.isEmpty())
        addQuestion(QStringLiteral("q1"), storedIn);

    QCOMPARE(uploadQuestion(user, QStringLiteral("q1"), QStringLiteral("p1")), result);
    // A refused question must stay where it was. If none was stored, the query finds no row and
    // gives an empty text, which equals the empty storedIn.
    const QString paperNow = adminValue(QStringLiteral("SELECT 试卷号 FROM 总题库 WHERE 发表号 = 'q1'")).toString();
    QCOMPARE(paperNow, result == -2 ? storedIn : QStringLiteral("p1"));
}

void TestPaperFunctions::batchStopsAtTheFirstRefusal_data()
{
    // Just the third of four questions changes from row to row; the others are in order, apart
    // from the row with the wrong password.
    QTest::addColumn<QString>("pw");
    QTest::addColumn<QString>("thirdPaper");
    QTest::addColumn<QString>("thirdAnswer");
    QTest::addColumn<QList<int>>("results");
    QTest::addColumn<int>("count");   // 总题数 of p1 afterwards

    const QString pw = password(QStringLiteral("user6"));
    QTest::newRow("all stored") << pw << "p1" << "A" << QList<int>{1, 1, 1, 1} << 4;
    // user6 has no right to p7, so the list ends with -2 after three results: q4 is neither tried
    // nor reported.
    QTest::newRow("another's paper") << pw << "p7" << "A" << QList<int>{1, 1, -2} << 2;
    // A value the column rejects counts as a refusal and is reported as -2. It does not raise an
    // error that would undo q1 and q2.
    QTest::newRow("a value too long") << pw << "p1" << QString(21, QLatin1Char('A')) << QList<int>{1, 1, -2} << 2;
    // The password is checked for the batch as a whole, hence a single -2. The count stays at the
    // 25 from addPaper(), since nothing was stored and nothing recounted.
    QTest::newRow("wrong password") << "wrong" << "p1" << "A" << QList<int>{-2} << 25;
}

void TestPaperFunctions::batchStopsAtTheFirstRefusal()
{
    QFETCH(QString, pw);
    QFETCH(QString, thirdPaper);
    QFETCH(QString, thirdAnswer);
    QFETCH(QList<int>, results);
    QFETCH(int, count);
    addPaper(QStringLiteral("p1"), QStringLiteral("user6"), 5);
    addPaper(QStringLiteral("p7"), QStringLiteral("user7"), 5);

    // q4 would be accepted on its own, so its absence afterwards shows that the batch really
    // stopped at q3.
    const QList<Sent> batch{{QStringLiteral("q1"), QStringLiteral("p1")},
                            {QStringLiteral("q2"), QStringLiteral("p1")},
                            {QStringLiteral("q3"), thirdPaper, thirdAnswer},
                            {QStringLiteral("q4"), QStringLiteral("p1")}};
    QCOMPARE(uploadQuestions(QStringLiteral("user6"), pw, batch), results);

    // The questions before the refused one stay, none after it is stored,
    // and the paper's count is that of the questions stored.
    QStringList stored;
    db::Recordset rs = admin().query(QStringLiteral("SELECT 发表号 FROM 总题库 ORDER BY 发表号"));
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        stored << rs.text(QStringLiteral("发表号"));
    // All questions are new, so each stored one has result 1, and the number of ones is the number
    // of rows to expect. With {1, 1, -2} that is two, and they must be q1 and q2.
    QCOMPARE(stored.size(), int(std::count(results.cbegin(), results.cend(), 1)));
    QCOMPARE(stored, QStringList({QStringLiteral("q1"), QStringLiteral("q2"), QStringLiteral("q3"), QStringLiteral("q4")})
                         .mid(0, stored.size()));
    QCOMPARE(adminValue(QStringLiteral("SELECT 总题数 FROM 试卷库 WHERE 编号 = 'p1'")).toInt(), count);
}

// A move changes the count of the paper a question leaves as well as of the one it enters, though
// only the latter is named in the upload.
void TestPaperFunctions::batchRecountsThePapersItChanges()
{
    addPaper(QStringLiteral("p1"), QStringLiteral("user6"), 5);
    addPaper(QStringLiteral("p2"), QStringLiteral("user6"), 5);
    addQuestion(QStringLiteral("m1"), QStringLiteral("p2"));
    addQuestion(QStringLiteral("m2"), QStringLiteral("p2"));
    // m1 moves from p2 to p1: both papers are recounted.
    QCOMPARE(uploadQuestions(QStringLiteral("user6"), password(QStringLiteral("user6")),
                             {{QStringLiteral("q1"), QStringLiteral("p1")}, {QStringLiteral("m1"), QStringLiteral("p1")}}),
             (QList<int>{1, 0}));
    // Both papers started at 25. p1 now holds q1 and m1, which makes 2, and p2 is left with m2
    // alone, which makes 1.
    QCOMPARE(adminValue(QStringLiteral("SELECT 总题数 FROM 试卷库 WHERE 编号 = 'p1'")).toInt(), 2);
    QCOMPARE(adminValue(QStringLiteral("SELECT 总题数 FROM 试卷库 WHERE 编号 = 'p2'")).toInt(), 1);
}

void TestPaperFunctions::changedPasswordIsProvenAgain()
{
    addPaper(QStringLiteral("p1"), QStringLiteral("user6"), 5);
    // One session: a proof is remembered, a wrong password still fails, and
    // a password changed meanwhile voids the proof.
    db::Connection c = login();
    // Asks with an agreed amount of 0, which is enough because user6 owns the paper. The outcome
    // thus depends on the password alone.
    auto granted = [&c](const QString& pw) {
        db::Recordset rs = c.query(QStringLiteral("SELECT 编号 FROM xiazai_shijuan('user6', ?::varchar, 'p1', 0::smallint, 0)"), {pw});
        rs.MoveFirst();
        return rs.text(QStringLiteral("编号")) == QLatin1String("p1");
    };
    QVERIFY(granted(password(QStringLiteral("user6"))));
    // Stands between two calls with the right password: an earlier proof must not let a wrong one
    // through, and the failure must not spoil the next right one.
    QVERIFY(!granted(QStringLiteral("wrong")));
    QVERIFY(granted(password(QStringLiteral("user6"))));
    // Changed from another session, so connection c gets no notice of it and the server has to
    // find out by itself.
    admin().execute(QStringLiteral("UPDATE 用户表 SET 密码 = crypt('new-pw', gen_salt('bf')) WHERE 用户号 = 'user6'"));
    QVERIFY(!granted(password(QStringLiteral("user6"))));
    QVERIFY(granted(QStringLiteral("new-pw")));
}

// ---- administration ------------------------------------------------------------

void TestPaperFunctions::administration_data()
{
    // Every row starts from a paper with mark 3 and price 2 and two questions with mark 3, so a
    // refused action must show 3, 3 and 2 again.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("result");          // -2: refused
    QTest::addColumn<int>("paperMark");       // afterwards; -1: paper gone
    QTest::addColumn<int>("questionMark");    // afterwards; -1: questions gone
    QTest::addColumn<int>("price");

    QTest::newRow("audit, level 6") << "audit" << "user6" << 0 << -2 << 3 << 3 << 2;
    // An audit needs level 7 and writes mark 7 to the paper and its questions. Reporting an error,
    // in the next row, sets only the paper to 4 and leaves the questions at 3.
    QTest::newRow("audit, level 7") << "audit" << "user7" << 0 << 2 << 7 << 7 << 2;
    QTest::newRow("audit error, level 7") << "error" << "user7" << 0 << 0 << 4 << 3 << 2;
    QTest::newRow("mark, level 7") << "mark" << "user7" << 3 << -2 << 3 << 3 << 2;
    // Level 8 may use the action, but the mark written is 8 and not the 3 it asked for. Only level
    // 9, in the next row, gets the value it sends.
    QTest::newRow("mark 3, level 8 writes 8") << "mark" << "user8" << 3 << 8 << 8 << 8 << 2;
    QTest::newRow("mark 3, level 9") << "mark" << "user9" << 3 << 3 << 3 << 3 << 2;
    // Values outside 0 to 9 are brought to the nearest end: 12 becomes 9 and, in the next row, -2
    // becomes 0.
    QTest::newRow("mark 12, level 9") << "mark" << "user9" << 12 << 9 << 9 << 9 << 2;
    QTest::newRow("mark -2, level 9") << "mark" << "user9" << -2 << 0 << 0 << 0 << 2;
    QTest::newRow("price, level 8") << "price" << "user8" << 5 << -2 << 3 << 3 << 2;
    // Setting a price also raises the paper to mark 9, while the questions keep their 3.
    QTest::newRow("price 5, level 9") << "price" << "user9" << 5 << 5 << 9 << 3 << 5;
    QTest::newRow("delete, level 8") << "delete" << "user8" << 0 << -2 << 3 << 3 << 2;
    // The questions go with the paper. The price expected is 0 because the query in the test gives
    // 0 when no paper is left.
    QTest::newRow("delete, level 9") << "delete" << "user9" << 0 << 0 << -1 << -1 << 0;
    // Tried at level 9, so the refusal is due to the action and not to a missing right.
    QTest::newRow("unknown action") << "rename" << "user9" << 0 << -2 << 3 << 3 << 2;
}

void TestPaperFunctions::administration()
{
    QFETCH(QString, action);
    QFETCH(QString, user);
    QFETCH(int, value);
    QFETCH(int, result);
    QFETCH(int, paperMark);
    QFETCH(int, questionMark);
    QFETCH(int, price);
    addPaper(QStringLiteral("p1"), QStringLiteral("user6"), 3, 2);
    addQuestion(QStringLiteral("q1"), QStringLiteral("p1"), 3);
    addQuestion(QStringLiteral("q2"), QStringLiteral("p1"), 3);
    // A moment in the past, so that a time taken from the server's clock could not be mistaken for
    // the one sent.
    const QDateTime stamp(QDate(2024, 2, 3), QTime(4, 5, 6));

    // Stays -2 when the call throws, so a refusal raised as an error and one returned as -2 count
    // alike. The checks after it then show that nothing changed.
    int got = -2;
    try {
        got = login()
                  .scalar(QStringLiteral("SELECT brx_paper_admin(?::text, ?::text, ?::text, ?::text, ?::integer, ?::timestamp)"),
                          {user, password(user), QStringLiteral("p1"), action, value, stamp})
                  .toInt();
    } catch (const db::Error&) {
    }
    QCOMPARE(got, result);
    const QVariant mark = adminValue(QStringLiteral("SELECT 信誉度 FROM 试卷库 WHERE 编号 = 'p1'"));
    // No value means that the row is gone and becomes -1, which keeps a deleted paper apart from
    // one with mark 0.
    QCOMPARE(mark.isValid() ? mark.toInt() : -1, paperMark);
    // max() returns one row even when no question is left, but with NULL in it, and that too
    // becomes -1.
    const QVariant qmark = adminValue(QStringLiteral("SELECT max(信誉度) FROM 总题库 WHERE 试卷号 = 'p1'"));
    QCOMPARE(qmark.isValid() ? qmark.toInt() : -1, questionMark);
    QCOMPARE(adminValue(QStringLiteral("SELECT coalesce(max(虚拟金), 0) FROM 试卷库")).toInt(), price);
    // Only these two actions are checked for date and auditor. The date is read from a question
    // and the auditor from the paper, so both tables are covered.
    if (result != -2 && (action == QLatin1String("audit") || action == QLatin1String("mark"))) {
        QCOMPARE(adminValue(QStringLiteral("SELECT 审核日期 FROM 总题库 WHERE 发表号 = 'q1'")).toDateTime(), stamp);
        QCOMPARE(adminValue(QStringLiteral("SELECT 审核员 FROM 试卷库 WHERE 编号 = 'p1'")).toString(), user);
    }
}

// Each action changes two tables within one statement, so an error in the second change must undo
// the first. Success would leave the same codes either way, hence the forced failure.
void TestPaperFunctions::failedAdministrationChangesNothing()
{
    addPaper(QStringLiteral("p1"), QStringLiteral("user6"), 3, 2);
    addQuestion(QStringLiteral("q1"), QStringLiteral("p1"), 3);
    // The audit changes the questions first, then the paper; a paper update
    // that fails takes the questions' change with it.
    admin().executeScript(QStringLiteral(
        "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$;"
        "CREATE TRIGGER refuse_paper BEFORE UPDATE ON 试卷库 FOR EACH ROW EXECUTE FUNCTION refuse();"));
    // Level 9 may do both actions, so the error comes from the trigger and not from a lack of
    // rights.
    for (const QString& action : {QStringLiteral("audit"), QStringLiteral("mark")}) {
        QVERIFY_THROWS_EXCEPTION(
            db::Error, login().scalar(QStringLiteral("SELECT brx_paper_admin(?::text, ?::text, 'p1', ?::text, 5, localtimestamp(0))"),
                                      {QStringLiteral("user9"), password(QStringLiteral("user9")), action}));
        // Still 3, the mark from addQuestion(): the error took back what had already been written
        // to the questions.
        QCOMPARE(adminValue(QStringLiteral("SELECT 信誉度 FROM 总题库 WHERE 发表号 = 'q1'")).toInt(), 3);
    }
    // Deleting needs a trigger of its own, as the first one fires on updates only. It is added
    // after the loop and uses the same function.
    admin().executeScript(QStringLiteral("CREATE TRIGGER refuse_paper_delete BEFORE DELETE ON 试卷库 FOR EACH ROW "
                                         "EXECUTE FUNCTION refuse();"));
    QVERIFY_THROWS_EXCEPTION(
        db::Error, login().scalar(QStringLiteral("SELECT brx_paper_admin(?::text, ?::text, 'p1', 'delete', 0, NULL)"),
                                  {QStringLiteral("user9"), password(QStringLiteral("user9"))}));
    // q1 is the only question ever added, so a count of 1 shows that its deletion was undone along
    // with that of the paper.
    QCOMPARE(adminValue(QStringLiteral("SELECT count(*) FROM 总题库")).toInt(), 1);
}

// Runs without a graphical display, as the tests need only an event loop and the database. The moc
// file is included after it because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestPaperFunctions)
#include "tst_paperfunctions.moc"
