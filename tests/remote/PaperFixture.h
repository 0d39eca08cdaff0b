// A started program on a fresh local bank, joined to a central bank of the
// test's own with the accounts user0, user6, user7, user8 and user9 (levels 0 to 9 as named,
// password "pw-" and the name, 10 coins each), and helpers for the rows of
// papers and questions on both sides.
#pragma once

#include "CentralServer.h"
#include "TempProgramFolder.h"
#include "WindowTest.h"
#include "core/VokMain.h"
#include "platform/db/Db.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/NetworkState.h"
#include "platform/ui/WindowLauncher.h"

#include <QLabel>
#include <QMap>
#include <QStringList>
#include <QtTest>

#include <memory>

using Row = QMap<QString, QVariant>;

class PaperFixture {
public:
    // Empty text when ready; otherwise why not (QSKIP without a server).
    QString setUp()
    {
        server = std::make_unique<CentralServer>();
        if (!server->isReady())
            return server->error();
        folder = std::make_unique<TempProgramFolder>(server->conninfo());
        if (!folder->isValid())
            return folder->error();
        {
            ui::LauncherRecorder startUp;   // the main window is not wanted
            RunStartUp(folder->path());
            if (startUp.opened() != QStringList{QStringLiteral("FrmLogin")})
                return QStringLiteral("start-up failed");
        }
        addAccounts(remoteAdmin(), {0, 6, 7, 8, 9});
        loginAs(QStringLiteral("user6"));
        return {};
    }

    ~PaperFixture()
    {
        db::clearPool();
    }

    static QString password(const QString& user) { return QStringLiteral("pw-") + user; }

    // The accounts user<level>, 10 coins each. Their hashes are cheap to make;
    // the server replaces them at the first proof, as it does old hashes.
    static void addAccounts(db::Connection c, std::initializer_list<int> levels)
    {
        for (int level : levels) {
            const QString user = QStringLiteral("user%1").arg(level);
            c.execute(QStringLiteral("INSERT INTO 用户表 (用户号, 密码, 信誉度, 虚拟金)"
                                     " VALUES (?, crypt(?::text, gen_salt('bf', 4)), ?, 10)"),
                      {user, password(user), level});
        }
    }

    // What a remote login leaves in the shared state.
    void loginAs(const QString& user)
    {
        RemoteMode = true;
        CurrentUser.用户号 = user;
        CurrentUser.密码 = password(user);
        CurrentUser.信誉度 = std::uint8_t(user.right(1).toInt());
    }

    db::Connection local() { return db::Connection::open(LocalConnStr); }
    db::Connection remoteAdmin() { return db::Connection::open(server->adminConninfo()); }
    QVariant localValue(const QString& sql, const db::Params& params = {}) { return local().scalar(sql, params); }
    QVariant remoteValue(const QString& sql, const db::Params& params = {}) { return remoteAdmin().scalar(sql, params); }

    static void insert(db::Connection c, const QString& table, const Row& row)
    {
        QStringList marks;
        db::Params values;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            marks << QStringLiteral("?");
            values << it.value();
        }
        c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, QStringList(row.keys()).join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                  values);
    }

    void addLocalPaper(const QString& id, const QString& owner, int questions, Row more = {})
    {
        more.insert(QStringLiteral("编号"), id);
        more.insert(QStringLiteral("名称"), QStringLiteral("试卷") + id);
        more.insert(QStringLiteral("用户号"), owner);
        more.insert(QStringLiteral("总题数"), questions);
        if (!more.contains(QStringLiteral("类别")))
            more.insert(QStringLiteral("类别"), QStringLiteral("2001"));
        insert(local(), QStringLiteral("试卷库"), more);
    }

    void addLocalQuestion(const QString& id, const QString& paper, Row more = {})
    {
        more.insert(QStringLiteral("发表号"), id);
        more.insert(QStringLiteral("试卷号"), paper);
        if (!more.contains(QStringLiteral("用户号")))
            more.insert(QStringLiteral("用户号"), CurrentUser.用户号);
        if (!more.contains(QStringLiteral("性质")))
            more.insert(QStringLiteral("性质"), QStringLiteral("2"));
        if (!more.contains(QStringLiteral("问题")))
            more.insert(QStringLiteral("问题"), QStringLiteral("问题") + id);
        insert(local(), QStringLiteral("总题库"), more);
    }

    // A local paper with `count` questions q<paper>-1 … of the given owner.
    void addLocalPaperWithQuestions(const QString& id, const QString& owner, int count)
    {
        addLocalPaper(id, owner, count);
        for (int i = 1; i <= count; ++i)
            addLocalQuestion(QStringLiteral("%1-%2").arg(id).arg(i), id, {{QStringLiteral("用户号"), owner}});
    }

    void addRemotePaper(const QString& id, const QString& owner, Row more = {})
    {
        more.insert(QStringLiteral("编号"), id);
        more.insert(QStringLiteral("名称"), QStringLiteral("远程") + id);
        more.insert(QStringLiteral("用户号"), owner);
        insert(remoteAdmin(), QStringLiteral("试卷库"), more);
    }

    void addRemoteQuestion(const QString& id, const QString& paper, Row more = {})
    {
        more.insert(QStringLiteral("发表号"), id);
        more.insert(QStringLiteral("试卷号"), paper);
        if (!more.contains(QStringLiteral("性质")))
            more.insert(QStringLiteral("性质"), QStringLiteral("2"));
        if (!more.contains(QStringLiteral("问题")))
            more.insert(QStringLiteral("问题"), QStringLiteral("远程问题") + id);
        insert(remoteAdmin(), QStringLiteral("总题库"), more);
    }

    std::unique_ptr<CentralServer> server;
    std::unique_ptr<TempProgramFolder> folder;
};

#define BRX_PAPER_FIXTURE(fixture)                                       \
    do {                                                                 \
        if (qEnvironmentVariableIsEmpty("BRX_TEST_PG_CONNINFO"))         \
            QSKIP("no central server");                                  \
        const QString why = (fixture).setUp();                           \
        if (!why.isEmpty())                                              \
            QFAIL(qPrintable(why));                                      \
    } while (false)

// A cell of a grid as it shows it.
inline QString cellText(const ui::DataGrid* grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

// A window test on the paper fixture: the network (connected) and the
// message recorder around the window, and the window's progress lines.
template <class W>
class PaperWindowTest : public testsupport::WindowTest<W> {
protected:
    void startDoubles()
    {
        m_network = std::make_unique<ui::NetworkStateOverride>(true);
        this->m_messages = std::make_unique<ui::MessageRecorder>();
    }
    // The window closes, then the doubles go.
    void stopDoubles()
    {
        this->closeWindow();
        this->m_messages.reset();
        m_network.reset();
    }
    QString line(int n) const { return this->template control<QLabel>(QStringLiteral("LabXinXi%1").arg(n))->text(); }

    PaperFixture f;
    std::unique_ptr<ui::NetworkStateOverride> m_network;
};
