// A central bank of the test's own for the exam tests: rows made as the
// database owner, the program's shared state pointed at the bank, and the
// administrator or another user as the current user.
#pragma once

#include "CentralChecks.h"
#include "CentralServer.h"
#include "core/VokMain.h"
#include "platform/db/Db.h"

#include <QtTest>

#include <memory>

namespace exams_test {

inline const QString AdminPassword = QStringLiteral("Adm-pw-1");

// "Now" of the tests: the server's clock when first asked, to the second. The
// server judges an examinee's validity and time by its own clock, so the
// tests' ServerToday is the server's, as the program's is.
inline const QDateTime& Now()
{
    static const QDateTime now = [] {
        const QString conninfo = qEnvironmentVariable("BRX_TEST_PG_CONNINFO");
        if (!conninfo.isEmpty()) {
            try {
                const QDateTime server =
                    db::Connection::open(conninfo, 0).scalar(QStringLiteral("SELECT localtimestamp(0)")).toDateTime();
                if (server.isValid())
                    return server;
            } catch (const db::Error&) {
            }
        }
        const QDateTime local = QDateTime::currentDateTime();
        return local.addMSecs(-local.time().msec());
    }();
    return now;
}
// Nothing listens on port 1 of the loopback address: refused at once.
inline const QString NoServer =
    QStringLiteral("host=127.0.0.1 port=1 dbname=BrxTiKu100 user=brx password=x connect_timeout=2");

class ExamServer {
public:
    ExamServer() : m_server(std::make_unique<CentralServer>())
    {
        if (!m_server->isReady())
            return;
        RemoteConnStr = m_server->conninfo();
        ServerToday = Now();
        RemoteDbErrorText = QStringLiteral("无法打开远程数据库！");
        ClearCurrentExaminee();
        ResetCurrentUser();
    }

    CentralServer& server() { return *m_server; }
    bool ready() const { return m_server->isReady(); }

    db::Connection owner() const { return db::Connection::open(m_server->adminConninfo(), 0); }
    db::Connection login() const { return db::Connection::open(m_server->conninfo()); }
    void exec(const QString& sql, const db::Params& params = {}) const { owner().execute(sql, params); }
    QVariant scalar(const QString& sql, const db::Params& params = {}) const { return owner().scalar(sql, params); }
    int count(const QString& sql, const db::Params& params = {}) const { return scalar(sql, params).toInt(); }
    db::Recordset query(const QString& sql, const db::Params& params = {}) const { return owner().query(sql, params); }

    void createAccount(const QString& user, const QString& password, int level) const
    {
        ::createAccount(*m_server, user, password, level);
    }

    // Makes (or sets) the account on the server and makes it the current user.
    void beUser(const QString& user, int level, const QString& password = AdminPassword) const
    {
        if (count(QStringLiteral("SELECT count(*) FROM 用户表 WHERE 用户号 = ?"), {user}) == 0)
            createAccount(user, password, level);
        else
            exec(QStringLiteral("UPDATE 用户表 SET 信誉度 = ?, 密码 = brx_hash_password(?) WHERE 用户号 = ?"),
                 {level, password, user});
        CurrentUser.用户号 = user;
        CurrentUser.密码 = password;
        CurrentUser.信誉度 = std::uint8_t(level);
    }
    void beAdministrator(int level = 9) const { beUser(AdminAccount1(), level); }

    void addQuestion(const QString& id, const QString& kind, const QString& answer, double points = 1,
                     int seconds = 30) const
    {
        exec(QStringLiteral("INSERT INTO 总题库 (发表号, 性质, 答案, 得分数, 答题秒数, 问题) VALUES (?, ?, ?, ?, ?, ?)"),
             {id, kind, answer, points, seconds, QStringLiteral("问题 ") + id});
    }

    // n questions "<prefix>001"… of kind 2, answer A, 1 point, 30 seconds.
    void addQuestions(const QString& prefix, int n, const QString& kind = QStringLiteral("2")) const
    {
        exec(QStringLiteral("INSERT INTO 总题库 (发表号, 性质, 答案, 得分数, 答题秒数, 问题)"
                            " SELECT ? || lpad(i::text, 3, '0'), ?, 'A', 1, 30, 'q' FROM generate_series(1, ?) i"),
             {prefix, kind, n});
    }

    void addCategory(const QString& category, const QVariant& condition, const QVariant& total = 100,
                     const QDateTime& valid = Now().addDays(30)) const
    {
        exec(QStringLiteral("INSERT INTO 考类表 (考类, 条件串, 总题数, 有效日) VALUES (?, ?, ?, ?)"),
             {category, condition, total, valid});
    }

    void addExaminee(const QString& category, const QString& examinee, const QString& password = {},
                     const QDateTime& valid = Now().addDays(20)) const
    {
        exec(QStringLiteral("INSERT INTO 考生表 (考类, 考试人, 密码, 有效日) VALUES (?, ?, ?, ?)"),
             {category, examinee, password, valid});
    }

    QVariant examineeValue(const QString& category, const QString& examinee, const QString& column) const
    {
        return scalar(QStringLiteral("SELECT %1 FROM 考生表 WHERE 考类 = ? AND 考试人 = ?").arg(column),
                      {category, examinee});
    }

    int setSize(const QString& category, const QString& examinee) const
    {
        return count(QStringLiteral("SELECT count(*) FROM 考题库 WHERE 考类 = ? AND 考试人 = ?"), {category, examinee});
    }

    // The question content is out of the login role's reach once the paper
    // exchange's rights are loaded; the same here when they are not yet.
    void closeQuestionContent() const
    {
        const bool readable = scalar(QStringLiteral("SELECT has_column_privilege('brx', '总题库', '问题', 'SELECT')")).toBool();
        if (!readable)
            return;
        exec(QStringLiteral(
            "DO $$ DECLARE cols text; BEGIN"
            " SELECT string_agg(quote_ident(attname), ', ') INTO cols FROM pg_attribute"
            " WHERE attrelid = '总题库'::regclass AND attnum > 0 AND NOT attisdropped"
            " AND attname NOT IN ('问题', '问txt', '选a', '选b', '选c', '选d', '选e', '解答', '位图', '位图2');"
            " EXECUTE 'REVOKE SELECT ON 总题库 FROM brx';"
            " EXECUTE format('GRANT SELECT (%s) ON 总题库 TO brx', cols); END $$"));
    }

private:
    std::unique_ptr<CentralServer> m_server;
};

// An examinee's password check on the login role's connection c, as the
// program makes it: its outcome (1 right, 0 wrong, 2 refused while locked)
// with the session key of a right password.
struct PasswordCheck {
    int result = -1;
    QString key;
};
inline PasswordCheck checkPassword(db::Connection& c, const QString& password,
                                   const QString& examinee = QStringLiteral("e1"),
                                   const QString& category = QStringLiteral("K"))
{
    db::Recordset rs = c.query(QStringLiteral("SELECT 结果, 会话 FROM brx_exam_check_password(?::text, ?::text, ?::text)"),
                               {category, examinee, password});
    rs.MoveFirst();
    return {rs.toInt(QStringLiteral("结果")), rs.text(QStringLiteral("会话"))};
}
// The session key for a right password; empty otherwise.
inline QString openSession(db::Connection& c, const QString& password, const QString& examinee = QStringLiteral("e1"),
                           const QString& category = QStringLiteral("K"))
{
    return checkPassword(c, password, examinee, category).key;
}

} // namespace exams_test

#define BRX_REQUIRE_EXAMS(fixture)                 \
    do {                                           \
        BRX_REQUIRE_CENTRAL((fixture).server());   \
    } while (false)
