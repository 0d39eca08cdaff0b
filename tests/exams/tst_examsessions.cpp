// The examinee's password and exam on the central bank, as the login role
// can call them: failed checks counted and locked within one statement, across
// sessions, at once and whatever the caller rolls back, without disturbing an
// exam under way; the exam's time and result kept by the server; and the passwords
// a build or a category reset leaves behind.
#include "ExamFixture.h"

#include <algorithm>
#include <latch>
#include <thread>

using namespace exams_test;

namespace {

// The outcomes of checks of e1's password made in one statement, in the order
// of the passwords.
QList<int> checkInOneStatement(db::Connection& c, const QStringList& passwords)
{
    QStringList quoted;
    for (const QString& p : passwords)
        quoted << QLatin1Char('"') + p + QLatin1Char('"');
    const QStringList outcomes =
        c.scalar(QStringLiteral("SELECT string_agg(r.结果::text, ',' ORDER BY u.o)"
                                " FROM unnest(?::text[]) WITH ORDINALITY AS u(p, o),"
                                " LATERAL brx_exam_check_password('K', 'e1', u.p) r"),
                 {QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}')})
            .toString()
            .split(QLatin1Char(','));
    QList<int> out;
    for (const QString& o : outcomes)
        out << o.toInt();
    return out;
}

QStringList wrongPasswords(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QString::number(100 + i);
    return out;
}

} // namespace

class TestExamSessions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void lockedWithinOneStatement();
    void lockedAcrossSessions();
    void lockedWhateverIsRolledBack_data();
    void lockedWhateverIsRolledBack();
    void checksAtOnceAreCountedEach();
    void lockAndFailuresExpire();
    void countersFollowTheExaminees();
    void handInOnceOnly_data();
    void handInOnceOnly();
    void timeKeptByTheServer();
    void validityByTheServersClock();
    void buildAndResetVoidOldPasswords();

private:
    // Question n of e1's set: its 主键 and the 版本 an answer names.
    db::Recordset question(int n) const;
    // Stores the answer to question n of e1's set through the session.
    int answer(db::Connection& c, const QString& key, int n, const QString& text) const;
    // e1's stored result: his row's figures and his set's answers and scores.
    QString storedResult() const;
    // The examinee's failed checks, as if `checks` had been counted in a
    // window that began `seconds` ago.
    void ageTheCount(int seconds, int checks, const QString& examinee = QStringLiteral("e1")) const;
    // The value of the examinee's counter; null when he has none.
    QVariant counter(const QString& category, const QString& examinee) const;

    std::unique_ptr<ExamServer> m_db;
};

void TestExamSessions::init()
{
    m_db = std::make_unique<ExamServer>();
    BRX_REQUIRE_EXAMS(*m_db);
    m_db->addCategory(QStringLiteral("K"), QStringLiteral(" "));
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("55"));
    m_db->addQuestion(QStringLiteral("Q1"), QStringLiteral("2"), QStringLiteral("A"), 2);
    m_db->addQuestion(QStringLiteral("Q2"), QStringLiteral("2"), QStringLiteral("B"), 1);
    m_db->exec(QStringLiteral(
        "INSERT INTO 考题库 (考类, 考试人, 发表号, 顺序号) VALUES ('K', 'e1', 'Q1', 1), ('K', 'e1', 'Q2', 2)"));
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 考试分钟 = 30, 总题数 = 2"));
    m_db->createAccount(AdminAccount1(), AdminPassword, 9);
}

void TestExamSessions::cleanup()
{
    m_db.reset();
}

db::Recordset TestExamSessions::question(int n) const
{
    return m_db->query(QStringLiteral("SELECT 主键, xmin::text AS 版本 FROM 考题库 WHERE 考试人 = 'e1' AND 顺序号 = ?"),
                       {n});
}

int TestExamSessions::answer(db::Connection& c, const QString& key, int n, const QString& text) const
{
    const db::Recordset row = question(n);
    return c
        .scalar(QStringLiteral(
                    "SELECT 状态 FROM brx_exam_answer(?::text, ?::integer, ?::text, ?::text, localtimestamp)"),
                {key, row.value(QStringLiteral("主键")), row.value(QStringLiteral("版本")), text})
        .toInt();
}

QString TestExamSessions::storedResult() const
{
    return m_db
        ->scalar(QStringLiteral(
            "SELECT concat_ws('|', s.考毕否, s.百分分, s.已用分钟, s.总对数, s.总题分, s.单选对数,"
            " (SELECT string_agg(concat_ws('/', k.考试回答, k.考试得分), ';' ORDER BY k.顺序号) FROM 考题库 k"
            "  WHERE k.考类 = s.考类 AND k.考试人 = s.考试人))"
            " FROM 考生表 s WHERE s.考试人 = 'e1'"))
        .toString();
}

void TestExamSessions::ageTheCount(int seconds, int checks, const QString& examinee) const
{
    m_db->scalar(agedGuardCount(QStringLiteral("brx_exam_guard('K', ?::text)")), {seconds, checks, examinee});
}

QVariant TestExamSessions::counter(const QString& category, const QString& examinee) const
{
    return m_db->scalar(QStringLiteral("SELECT brx_guard_value(brx_exam_guard(?::text, ?::text))"),
                        {category, examinee});
}

// ---- failed checks ---------------------------------------------------------------------------------

// A hundred guesses in one statement: five are judged, the rest (the right
// one among them) refused. The examinee who signed in before answers and
// hands in all the same.
void TestExamSessions::lockedWithinOneStatement()
{
    db::Connection examinee = m_db->login();
    const QString key = openSession(examinee, QStringLiteral("55"));
    QVERIFY(!key.isEmpty());

    db::Connection attacker = m_db->login();
    QStringList guesses;
    for (int p = 0; p < 100; ++p)
        guesses << QString::number(p);
    const QList<int> outcomes = checkInOneStatement(attacker, guesses);
    QCOMPARE(outcomes.size(), 100);
    QCOMPARE(outcomes.mid(0, 5), QList<int>(5, 0));
    QCOMPARE(outcomes.mid(5), QList<int>(95, 2)); // "55" too
    // Six wrong, then the right one: refused.
    QCOMPARE(checkInOneStatement(attacker, {QStringLiteral("1"), QStringLiteral("55")}), (QList<int>{2, 2}));

    QCOMPARE(answer(examinee, key, 1, QStringLiteral("A")), 1);
    QCOMPARE(examinee.scalar(QStringLiteral("SELECT brx_exam_finish(?::text, 3)"), {key}).toInt(), 1);
    QCOMPARE(examinee.query(QStringLiteral("SELECT * FROM brx_exam_mark('e1', 'K', ?::text, NULL, NULL)"), {key})
                 .RecordCount(),
             1);
    QCOMPARE(storedResult(), QStringLiteral("1|66.67|3|1|3|1|A/2;0"));
}

// Six wrong checks, each from a database session of its own, lock the seventh
// with the right password; an exam under way goes on.
void TestExamSessions::lockedAcrossSessions()
{
    db::Connection examinee = m_db->login();
    const QString key = openSession(examinee, QStringLiteral("55"));

    std::vector<db::Connection> sessions;
    QSet<int> backends;
    for (int i = 0; i < 7; ++i) {
        sessions.push_back(m_db->login());
        backends << sessions.back().scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    }
    QCOMPARE(backends.size(), 7);
    QList<int> outcomes;
    for (int i = 0; i < 6; ++i)
        outcomes << checkPassword(sessions[i], QString::number(100 + i)).result;
    QCOMPARE(outcomes, (QList<int>{0, 0, 0, 0, 0, 2}));
    const PasswordCheck right = checkPassword(sessions[6], QStringLiteral("55"));
    QCOMPARE(right.result, 2);
    QVERIFY(right.key.isEmpty());

    QCOMPARE(answer(examinee, key, 2, QStringLiteral("B")), 1);
    QCOMPARE(examinee.scalar(QStringLiteral("SELECT brx_exam_minutes(?::text, 4)"), {key}).toInt(), 1);
    QCOMPARE(examinee.query(QStringLiteral("SELECT * FROM brx_exam_questions(?::text, 10)"), {key}).RecordCount(), 2);
    QCOMPARE(examinee.scalar(QStringLiteral("SELECT brx_exam_finish(?::text, 5)"), {key}).toInt(), 1);
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("百分分")).toFloat(),
             33.33f);
}

void TestExamSessions::lockedWhateverIsRolledBack_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("a transaction rolled back") << "rollback";
    QTest::newRow("under a savepoint rolled back") << "savepoint";
    QTest::newRow("a statement that fails at its end") << "failing statement";
}

// Six wrong checks whose transaction is undone still count: the right
// password is refused after them. A right check rolled back opens no session.
void TestExamSessions::lockedWhateverIsRolledBack()
{
    QFETCH(QString, way);
    db::Connection c = m_db->login();
    c.begin();
    const PasswordCheck undone = checkPassword(c, QStringLiteral("55"));
    QCOMPARE(undone.result, 1);
    c.rollback();
    QCOMPARE(c.query(QStringLiteral("SELECT * FROM brx_exam_login(?::text)"), {undone.key}).RecordCount(), 0);
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM brx_examinee_sessions")), 0);

    if (way == u"failing statement") {
        QVERIFY(fails(c, QStringLiteral("SELECT r.结果, 1 / (u.o - 6) FROM unnest(?::text[]) WITH ORDINALITY AS u(p, o),"
                                        " LATERAL brx_exam_check_password('K', 'e1', u.p) r"),
                      {QStringLiteral("{1,2,3,4,5,6}")}));
    } else {
        c.begin();
        if (way == u"savepoint")
            c.execute(QStringLiteral("SAVEPOINT s"));
        QCOMPARE(checkInOneStatement(c, wrongPasswords(6)), (QList<int>{0, 0, 0, 0, 0, 2}));
        if (way == u"savepoint")
            c.execute(QStringLiteral("ROLLBACK TO SAVEPOINT s"));
        c.rollback();
    }
    const PasswordCheck right = checkPassword(c, QStringLiteral("55"));
    QCOMPARE(right.result, 2);
    QVERIFY(right.key.isEmpty());
}

// Twenty sessions check at the same moment: each check is counted, so no
// more than the five of the window are judged, however they interleave (a
// check that cannot tell whether another one still running was judged counts
// it, so fewer may be).
void TestExamSessions::checksAtOnceAreCountedEach()
{
    constexpr int Sessions = 20;
    std::vector<db::Connection> sessions;
    for (int i = 0; i < Sessions; ++i)
        sessions.push_back(m_db->login());
    QCOMPARE(checkPassword(sessions[0], QStringLiteral("1")).result, 0); // the window opens

    std::latch start(Sessions);
    std::vector<int> outcomes(Sessions, -1);
    std::vector<std::thread> threads;
    for (int i = 0; i < Sessions; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            try {
                outcomes[i] = checkPassword(sessions[i], QString::number(200 + i)).result;
            } catch (const db::Error&) {
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    const int judged = int(std::count(outcomes.begin(), outcomes.end(), 0));
    QVERIFY2(judged <= 4, qPrintable(QString::number(judged)));
    QCOMPARE(int(std::count(outcomes.begin(), outcomes.end(), 2)), Sessions - judged);
    QCOMPARE(checkPassword(sessions[0], QStringLiteral("55")).result, 2);
}

// A refusal lasts ten minutes from the fifth failure; failures older than ten
// minutes count no more, and the right password starts the count afresh.
void TestExamSessions::lockAndFailuresExpire()
{
    db::Connection c = m_db->login();
    QCOMPARE(checkInOneStatement(c, wrongPasswords(4)), QList<int>(4, 0));
    ageTheCount(601, 4);
    QCOMPARE(checkInOneStatement(c, wrongPasswords(4) << QStringLiteral("55")), (QList<int>{0, 0, 0, 0, 1}));
    QCOMPARE(checkInOneStatement(c, wrongPasswords(4) << QStringLiteral("55")), (QList<int>{0, 0, 0, 0, 1}));

    QCOMPARE(checkInOneStatement(c, wrongPasswords(5) << QStringLiteral("55")), (QList<int>{0, 0, 0, 0, 0, 2}));
    ageTheCount(599, 5);
    QCOMPARE(checkPassword(c, QStringLiteral("55")).result, 2);
    ageTheCount(601, 5);
    QVERIFY(!openSession(c, QStringLiteral("55")).isEmpty());
}

// Each examinee has a counter of his own, whatever characters his category
// and number hold; it comes with his row, follows a new name and goes with
// the row; a new set clears it.
void TestExamSessions::countersFollowTheExaminees()
{
    m_db->addExaminee(QStringLiteral("a:b"), QStringLiteral("c"), QStringLiteral("11"));
    m_db->addExaminee(QStringLiteral("a"), QStringLiteral("b:c"), QStringLiteral("22"));
    db::Connection c = m_db->login();
    for (int i = 0; i < 5; ++i)
        QCOMPARE(checkPassword(c, QStringLiteral("x"), QStringLiteral("c"), QStringLiteral("a:b")).result, 0);
    QCOMPARE(checkPassword(c, QStringLiteral("11"), QStringLiteral("c"), QStringLiteral("a:b")).result, 2);
    QCOMPARE(checkPassword(c, QStringLiteral("22"), QStringLiteral("b:c"), QStringLiteral("a")).result, 1);

    // A new set and password: the count starts afresh.
    for (int i = 0; i < 5; ++i)
        checkPassword(c, QStringLiteral("x"));
    QCOMPARE(checkPassword(c, QStringLiteral("55")).result, 2);
    QCOMPARE(c.scalar(QStringLiteral("SELECT brx_exam_build(?::text, ?::text, 'e1', 'K', '{Q1}', '777',"
                                     " localtimestamp, localtimestamp + interval '20 days')"),
                      {AdminAccount1(), AdminPassword})
                 .toInt(),
             1);
    QCOMPARE(checkPassword(c, QStringLiteral("777")).result, 1);

    // Renamed through the administrators' grid, then deleted.
    const db::Recordset row =
        m_db->query(QStringLiteral("SELECT 主键, xmin::text AS 版本 FROM 考生表 WHERE 考类 = 'a' AND 考试人 = 'b:c'"));
    const QString version =
        c.scalar(QStringLiteral("SELECT brx_exam_examinee_write(?::text, ?::text, ?::integer, ?::text, ?::jsonb)"),
                 {AdminAccount1(), AdminPassword, row.value(QStringLiteral("主键")), row.value(QStringLiteral("版本")),
                  QStringLiteral("{\"考试人\": \"d\"}")})
            .toString();
    QVERIFY(counter(QStringLiteral("a"), QStringLiteral("b:c")).isNull());
    QVERIFY(!counter(QStringLiteral("a"), QStringLiteral("d")).isNull());
    QCOMPARE(checkPassword(c, QStringLiteral("22"), QStringLiteral("d"), QStringLiteral("a")).result, 1);
    c.scalar(QStringLiteral("SELECT brx_exam_examinee_delete(?::text, ?::text, ?::integer, ?::text)"),
             {AdminAccount1(), AdminPassword, row.value(QStringLiteral("主键")), version});
    QVERIFY(counter(QStringLiteral("a"), QStringLiteral("d")).isNull());
    QVERIFY(!counter(QStringLiteral("a:b"), QStringLiteral("c")).isNull());
}

// ---- the exam's time and result ------------------------------------------------------------------------

void TestExamSessions::handInOnceOnly_data()
{
    QTest::addColumn<QString>("call");    // the session key, then the row's 主键 and version where named
    QTest::addColumn<QVariant>("answer"); // what the call gives
    QTest::newRow("finish again") << QStringLiteral("SELECT brx_exam_finish(?::text, 29)") << QVariant(2);
    QTest::newRow("minutes") << QStringLiteral("SELECT brx_exam_minutes(?::text, 29)") << QVariant(0);
    QTest::newRow("answer") << QStringLiteral("SELECT 状态 FROM brx_exam_answer(?::text, ?::integer, ?::text, 'B',"
                                              " localtimestamp)")
                            << QVariant(2);
    QTest::newRow("his own mark") << QStringLiteral("SELECT 百分分 FROM brx_exam_mark('e1', 'K', ?::text, NULL, NULL)")
                                  << QVariant(66.67f);
}

// After the hand-in the examinee's calls change nothing: the finish, the
// minutes and answers are refused, and marking again stores the same result.
void TestExamSessions::handInOnceOnly()
{
    QFETCH(QString, call);
    QFETCH(QVariant, answer);
    db::Connection c = m_db->login();
    const QString key = openSession(c, QStringLiteral("55"));
    QCOMPARE(this->answer(c, key, 1, QStringLiteral("A")), 1);
    QCOMPARE(c.scalar(QStringLiteral("SELECT brx_exam_finish(?::text, 7)"), {key}).toInt(), 1);
    QCOMPARE(
        c.query(QStringLiteral("SELECT * FROM brx_exam_mark('e1', 'K', ?::text, NULL, NULL)"), {key}).RecordCount(), 1);
    const QString before = storedResult();
    QCOMPARE(before, QStringLiteral("1|66.67|7|1|3|1|A/2;0"));

    db::Params params{key};
    if (call.contains(QStringLiteral("?::integer"))) {
        const db::Recordset row = question(2);
        params << row.value(QStringLiteral("主键")) << row.value(QStringLiteral("版本"));
    }
    const QVariant got = c.scalar(call, params);
    if (answer.typeId() == QMetaType::Float)
        QCOMPARE(got.toFloat(), answer.toFloat());
    else
        QCOMPARE(got.toInt(), answer.toInt());
    QCOMPARE(storedResult(), before);
}

// Minutes grow only, up to 考试分钟; the server's clock measures them too, and
// answers stop when the minutes left at the session's start (and two more)
// have passed; the hand-in still goes through.
void TestExamSessions::timeKeptByTheServer()
{
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 已用分钟 = 20"));
    db::Connection c = m_db->login();
    const QString key = openSession(c, QStringLiteral("55"));
    // The login's reading and writing of his data start no exam time; the
    // first work on the exam does.
    QCOMPARE(c.query(QStringLiteral("SELECT * FROM brx_exam_login(?::text)"), {key}).RecordCount(), 1);
    QCOMPARE(c.scalar(QStringLiteral("SELECT brx_exam_enter(?::text, '张三', '一部', '1234567', localtimestamp)"),
                      {key})
                 .toInt(),
             1);
    QVERIFY(m_db->scalar(QStringLiteral("SELECT 开始 FROM brx_examinee_sessions")).isNull());
    QCOMPARE(c.query(QStringLiteral("SELECT * FROM brx_exam_questions(?::text, 10)"), {key}).RecordCount(), 2);
    QCOMPARE(m_db->count(QStringLiteral("SELECT 基准分钟 FROM brx_examinee_sessions WHERE 开始 IS NOT NULL")), 20);
    for (const int given : {25, -3, 21, 2147483647, 10}) {
        QCOMPARE(c.scalar(QStringLiteral("SELECT brx_exam_minutes(?::text, ?::integer)"), {key, given}).toInt(), 1);
    }
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("已用分钟")).toInt(), 30);

    // Ten minutes were left when the session began: 11 minutes later the
    // answer is still taken, 13 minutes later it is not.
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 已用分钟 = 20"));
    m_db->exec(QStringLiteral("UPDATE brx_examinee_sessions SET 开始 = clock_timestamp() - interval '11 minutes'"));
    QCOMPARE(answer(c, key, 1, QStringLiteral("A")), 1);
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("已用分钟")).toInt(), 30);
    m_db->exec(QStringLiteral("UPDATE brx_examinee_sessions SET 开始 = clock_timestamp() - interval '13 minutes'"));
    QCOMPARE(answer(c, key, 2, QStringLiteral("B")), 2);
    QCOMPARE(c.scalar(QStringLiteral("SELECT brx_exam_finish(?::text, 0)"), {key}).toInt(), 1);
    QCOMPARE(storedResult(), QStringLiteral("1|66.67|30|0|0|0|A/2;0"));
}

// The row's validity is judged by the server's clock, whatever time the
// caller sends.
void TestExamSessions::validityByTheServersClock()
{
    db::Connection c = m_db->login();
    const QString key = openSession(c, QStringLiteral("55"));
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 有效日 = date_trunc('day', localtimestamp) - interval '1 second'"));
    const db::Recordset row = question(1);
    QCOMPARE(c.scalar(QStringLiteral("SELECT 状态 FROM brx_exam_answer(?::text, ?::integer, ?::text, 'A',"
                                     " '2000-01-01'::timestamp)"),
                      {key, row.value(QStringLiteral("主键")), row.value(QStringLiteral("版本"))})
                 .toInt(),
             2);
    QCOMPARE(checkPassword(c, QStringLiteral("55")).result, 0);
    QVERIFY(m_db->scalar(QStringLiteral("SELECT 考试回答 FROM 考题库 WHERE 顺序号 = 1")).isNull());
}

// ---- passwords left behind ---------------------------------------------------------------------------------

// A new set gives a new password and ends the old exam's sessions; a reset of
// the category voids the passwords: an empty one admits nobody.
void TestExamSessions::buildAndResetVoidOldPasswords()
{
    db::Connection c = m_db->login();
    const QString old = openSession(c, QStringLiteral("55"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT brx_exam_build(?::text, ?::text, 'e1', 'K', '{Q1}', '777',"
                                     " localtimestamp, localtimestamp + interval '20 days')"),
                      {AdminAccount1(), AdminPassword})
                 .toInt(),
             1);
    QCOMPARE(c.query(QStringLiteral("SELECT * FROM brx_exam_login(?::text)"), {old}).RecordCount(), 0);
    QVERIFY(openSession(c, QStringLiteral("55")).isEmpty());
    const QString fresh = openSession(c, QStringLiteral("777"));
    QVERIFY(!fresh.isEmpty());

    c.scalar(QStringLiteral("SELECT brx_exam_reset_category(?::text, ?::text, 'K')"), {AdminAccount1(), AdminPassword});
    QCOMPARE(c.query(QStringLiteral("SELECT * FROM brx_exam_login(?::text)"), {fresh}).RecordCount(), 0);
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 有效日 = localtimestamp + interval '1 day'")); // listed again
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("密码")).toString(),
             QString());
    for (const QString& password : {QStringLiteral("777"), QString()})
        QCOMPARE(checkPassword(c, password).result, 0);
}

QTEST_GUILESS_MAIN(TestExamSessions)
#include "tst_examsessions.moc"
