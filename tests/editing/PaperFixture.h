// The small bank the paper tests run on: a fresh program folder started up
// as the program starts (single-machine user, classification lists), three
// papers, their questions, and the stored mock tests of two users.
//
//   P1 "第一套"  排序 10, codes 1001/20/2001/2/3, 3 questions
//   P2 "第二套"  排序 20, 类别 "99" (in no list), no question
//   P3 "第三套"  排序 30, 12 questions
//   考题库: two rows each for 单机用户 and zhang, one row without 考试人
#pragma once

#include "LocalRows.h"
#include "TempProgramFolder.h"
#include "WindowControls.h"
#include "core/VokMain.h"
#include "platform/db/Db.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/WindowLauncher.h"

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace fixture {

using testsupport::controlOf;
using testsupport::insertRow;
using testsupport::local;
using testsupport::Row;

inline QVariant scalar(const QString& sql, const db::Params& params = {})
{
    return local().scalar(sql, params);
}

inline int count(const QString& sql, const db::Params& params = {})
{
    return scalar(sql, params).toInt();
}

inline int questionsOf(const QString& paper)
{
    return count(QStringLiteral("SELECT COUNT(*) FROM 总题库 WHERE 试卷号 = ?"), {paper});
}

inline int papers(const QString& paper)
{
    return count(QStringLiteral("SELECT COUNT(*) FROM 试卷库 WHERE 编号 = ?"), {paper});
}

inline int mockRows()
{
    return count(QStringLiteral("SELECT COUNT(*) FROM 考题库"));
}

inline QVariant paperColumn(const QString& paper, const QString& column)
{
    return scalar(QStringLiteral("SELECT %1 FROM 试卷库 WHERE 编号 = ?").arg(column), {paper});
}

inline void addPaper(const QString& id, const QString& name, int order, int questions, const Row& more = {})
{
    Row row{{QStringLiteral("编号"), id},        {QStringLiteral("名称"), name},
            {QStringLiteral("排序"), order},     {QStringLiteral("用户号"), QStringLiteral("单机用户")},
            {QStringLiteral("总题数"), questions}};
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        row.insert(it.key(), it.value());
    insertRow(QStringLiteral("试卷库"), row);
    for (int i = 1; i <= questions; ++i) {
        insertRow(QStringLiteral("总题库"),
                  {{QStringLiteral("发表号"), QStringLiteral("%1-Q%2").arg(id).arg(i)},
                   {QStringLiteral("试卷号"), id},
                   {QStringLiteral("用户号"), QStringLiteral("单机用户")},
                   {QStringLiteral("排序"), 100 - i},
                   {QStringLiteral("位置"), QStringLiteral("1007")},
                   {QStringLiteral("阶段"), QStringLiteral("10")},
                   {QStringLiteral("类别"), QStringLiteral("10")},
                   {QStringLiteral("性质"), QStringLiteral("1")},
                   {QStringLiteral("难度"), QStringLiteral("1")}});
    }
}

inline void addMockRow(const QString& user, const QString& question)
{
    insertRow(QStringLiteral("考题库"), {{QStringLiteral("考试人"), user}, {QStringLiteral("发表号"), question},
                                         {QStringLiteral("考类"), QStringLiteral("无")}});
}

// Makes every statement of that kind on the table fail (the table may also
// be a view over stored parts).
inline void failOn(const QString& table, const QString& event)
{
    const bool view = scalar(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ?"), {table}).toString()
                      == QStringLiteral("view");
    local().execute(QStringLiteral("CREATE TRIGGER 注入故障_%1_%2 %3 %2 ON %1 BEGIN SELECT RAISE(ABORT, '注入的故障'); END")
                        .arg(table, event, view ? QStringLiteral("INSTEAD OF") : QStringLiteral("BEFORE")));
}

inline void addStandardPapers()
{
    addPaper(QStringLiteral("P1"), QStringLiteral("第一套"), 10, 3,
             {{QStringLiteral("位置"), QStringLiteral("1001")},
              {QStringLiteral("阶段"), QStringLiteral("20")},
              {QStringLiteral("类别"), QStringLiteral("2001")},
              {QStringLiteral("性质"), QStringLiteral("2")},
              {QStringLiteral("难度"), QStringLiteral("3")},
              {QStringLiteral("信誉度"), 5},
              {QStringLiteral("虚拟金"), 3},
              {QStringLiteral("未审题数"), 2}});
    addPaper(QStringLiteral("P2"), QStringLiteral("第二套"), 20, 0, {{QStringLiteral("类别"), QStringLiteral("99")}});
    addPaper(QStringLiteral("P3"), QStringLiteral("第三套"), 30, 12, {{QStringLiteral("难度"), QStringLiteral("4")}});
    insertRow(QStringLiteral("用户表"), {{QStringLiteral("用户号"), QStringLiteral("zhang")}, {QStringLiteral("信誉度"), 1}});
    for (const char* user : {"单机用户", "zhang"}) {
        addMockRow(QString::fromUtf8(user), QStringLiteral("P1-Q1"));
        addMockRow(QString::fromUtf8(user), QStringLiteral("P3-Q2"));
    }
    addMockRow(QString(), QStringLiteral("P3-Q3"));
}

// What a record window showed when it opened: its caption, the number of
// rows found (LabJiLu), the row's key (the paper window's 编号, the editor's
// 发表号), whether it was adding, the paper window's title and the
// question handed to the editor.
struct Seen {
    QString window;
    QString caption;
    QString title;
    QString found;
    QString shownId;
    bool adding = false;
    QString handedOverId;
};

inline Seen look(QWidget* window)
{
    Seen s{window->objectName(), window->windowTitle()};
    const bool paper = s.window == QStringLiteral("FrmShiJuan");
    if (!paper && s.window != QStringLiteral("FrmTianJia"))
        return s;
    if (paper)
        s.title = controlOf<QLabel>(window, QStringLiteral("Lab标题"))->text();
    else
        s.handedOverId = EditQuestionId;
    s.found = controlOf<QLabel>(window, QStringLiteral("LabJiLu"))->text();
    s.shownId = controlOf<QLineEdit>(window, paper ? QStringLiteral("txtFields(1)") : QStringLiteral("txtFields(5)"))->text();
    s.adding = controlOf<QPushButton>(window, QStringLiteral("cmdUpdate"))->isVisible();
    return s;
}

// The move keys of a record window that shows the third of five rows: the
// key, its modifiers and the position it leads to.
inline void addMoveKeyRows()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Home") << int(Qt::Key_Home) << int(Qt::NoModifier) << "1";
    QTest::newRow("End") << int(Qt::Key_End) << int(Qt::NoModifier) << "5";
    QTest::newRow("PageUp") << int(Qt::Key_PageUp) << int(Qt::NoModifier) << "2";
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << int(Qt::NoModifier) << "4";
    QTest::newRow("Ctrl PageUp") << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << "1";
    QTest::newRow("Ctrl PageDown") << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << "5";
    QTest::newRow("Ctrl Shift PageDown") << int(Qt::Key_PageDown) << int(Qt::ControlModifier | Qt::ShiftModifier) << "4";
    QTest::newRow("Ctrl Shift PageUp") << int(Qt::Key_PageUp) << int(Qt::ControlModifier | Qt::ShiftModifier) << "2";
}

// A started program folder: the shared state as start-up leaves it, without
// the main window.
class Bank {
public:
    Bank()
        : m_folder(std::make_unique<TempProgramFolder>())
    {
    }
    ~Bank()
    {
        db::clearPool();
    }

    bool start()
    {
        if (!m_folder->isValid())
            return false;
        ui::LauncherRecorder startUp;
        RunStartUp(m_folder->path());
        ui::setBusyPointer(false);
        EditPaperId.clear();
        EditPaperMode.clear();
        return startUp.opened() == QStringList{QStringLiteral("FrmLogin")};
    }
    QString error() const { return m_folder->error(); }
    const TempProgramFolder& folder() const { return *m_folder; }

private:
    std::unique_ptr<TempProgramFolder> m_folder;
};

// A started bank with the standard papers; nullptr when it cannot be made.
inline std::unique_ptr<Bank> standardBank()
{
    auto bank = std::make_unique<Bank>();
    if (!bank->start()) {
        qWarning("no bank: %s", qPrintable(bank->error()));
        return nullptr;
    }
    addStandardPapers();
    return bank;
}


} // namespace fixture
