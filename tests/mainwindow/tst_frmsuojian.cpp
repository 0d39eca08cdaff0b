// The compaction window: its controls, the outcome of each button as a
// message, and the busy pointer over the window while a method runs. The
// methods themselves are tested with the core (tst_compaction).
#include "BankRows.h"
#include "SharedState.h"
#include "WindowTest.h"
#include "core/VokMain.h"
#include "mainwindow/FrmSuoJian.h"
#include "platform/db/Db.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageRecorder.h"

#include <QFile>
#include <QLabel>
#include <QtTest>

// Each test slot, and each data row of a slot, runs between init() and cleanup(), so no case sees
// the window, the messages or the database file that another one left behind.
class TestFrmSuoJian : public QObject, public testsupport::WindowTest<FrmSuoJian> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void controls();
    void buttonsReportTheOutcome_data();
    void buttonsReportTheOutcome();

private:
    std::unique_ptr<SharedStateGuard> m_state;
    std::unique_ptr<TempProgramFolder> m_folder;
};

void TestFrmSuoJian::init()
{
    // The guard is taken before the folder and released after it in cleanup(), so it spans
    // everything a test does to the bank.
    m_state = std::make_unique<SharedStateGuard>();
    m_folder = testrows::useFreshBank();
    BRX_REQUIRE_BANK(m_folder);
}

void TestFrmSuoJian::cleanup()
{
    // Teardown runs from user to used: the window, then the recorder, then the pooled connections,
    // and only then the folder with the database file they were opened on.
    closeWindow();
    m_messages.reset();
    db::clearPool();
    m_folder.reset();
    m_state.reset();
}

void TestFrmSuoJian::controls()
{
    open();
    QCOMPARE(m_window->objectName(), QStringLiteral("FrmSuoJian"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral(" 优 化 数 据 库"));
    QCOMPARE(m_window->size(), QSize(460, 300));
    QVERIFY(!m_window->movable());
    QCOMPARE(control<QLabel>(QStringLiteral("LabTop01"))->text(), QStringLiteral("优化澜舟智苑数据库文件"));
    QCOMPARE(control<ui::DcButton>(QStringLiteral("dcButYa02"))->text(),
             QStringLiteral("优 化 数 据 库 文 件 --- 方 法 二"));
    // The label's name is passed as the failure text, because the loop would otherwise not tell
    // which of the three failed.
    for (const char* name : {"Label00", "Label01", "Label1"})
        QVERIFY2(control<QLabel>(QString::fromLatin1(name))->wordWrap(), name);
}

void TestFrmSuoJian::buttonsReportTheOutcome_data()
{
    // The first column is the object name by which the button is looked up, the second the exact
    // text expected from it.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("success");
    QTest::newRow("method one") << "dcButYa01" << QStringLiteral("方法一：Ok Ok Ok ！");
    QTest::newRow("method two") << "dcButYa02" << QStringLiteral("方法二：Ok Ok Ok ！");
}

void TestFrmSuoJian::buttonsReportTheOutcome()
{
    QFETCH(QString, button);
    QFETCH(QString, success);
    m_messages = std::make_unique<ui::MessageRecorder>();
    open();
    bool busyOverWindow = false;
    // The pointer has to be sampled while the message is showing. Once click() returns the method
    // is over, and the check without a window further down expects no busy pointer at all.
    m_messages->setOnShow([&](const ui::MessageRequest&) { busyOverWindow = ui::busyPointerOn(m_window.get()); });
    auto* b = control<ui::DcButton>(button);
    QVERIFY(b);

    click(b);
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_messages->last().text, success);
    QCOMPARE(m_messages->last().title, QStringLiteral("已完成压缩及优化！"));
    QCOMPARE(m_messages->last().buttons, ui::Buttons::Ok);
    QVERIFY(busyOverWindow);
    QVERIFY(!ui::busyPointerOn());

    // A failure shows only the advice, never the method's own text.
    QFile::remove(LocalDbPath);
    // With the database file removed the same button must fail. The count going from 1 to 2 shows
    // that a failed run gives exactly one message, and both data rows expect the same advice.
    click(b);
    QCOMPARE(m_messages->count(), 2);
    QCOMPARE(m_messages->last().title, QStringLiteral("请注意：出错了！"));
    QCOMPARE(m_messages->last().text,
             QStringLiteral("要优化澜舟智苑数据库，需退出本程序，释放数据库的使用权。\r\n\r\n"
                            "再启动澜舟智苑软件，直接进入[优化数据]模块，进行数据优化。\r\n\r\n"
                            "如多次出现错误，请运行独立的《优化数据库》专用程序。"));
}

QTEST_MAIN(TestFrmSuoJian)
#include "tst_frmsuojian.moc"
