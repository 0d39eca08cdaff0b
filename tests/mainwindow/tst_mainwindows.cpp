// The program's own start-up path: the registered windows open by name from
// a real start on a fresh program folder.
#include "mainwindow/MainWindows.h"
#include "platform/ui/MessageRecorder.h"
#include "TempProgramFolder.h"
#include "core/VokMain.h"
#include "platform/ui/WindowLauncher.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

// Start-up runs once, in initTestCase, and the window it opens stays alive for the tests that
// follow. One test looks that window up, while the data-driven one creates a window of its own for
// each name. cleanupTestCase deletes the top-level widgets still left.
class TestMainWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        RegisterMainWindows();
        // A failed check here makes Qt Test skip the test functions.
        QVERIFY2(m_folder.isValid(), qPrintable(m_folder.error()));
        ui::MessageRecorder messages;
        QVERIFY(RunStartUp(m_folder.path()));
        QVERIFY(messages.messages().isEmpty());
    }

    void cleanupTestCase()
    {
        // Widgets must be gone before the QApplication that QTEST_MAIN creates is destroyed.
        for (QWidget* w : QApplication::topLevelWidgets())
            delete w;
    }

    void startUpShowsTheMainWindow()
    {
        QWidget* main = ui::findOpenWindow(QStringLiteral("FrmLogin"));
        QVERIFY(main);
        QVERIFY(main->isVisible());
        QCOMPARE(main->objectName(), QStringLiteral("FrmLogin"));
    }

    void windowsOpenByName_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"FrmLogin", "FrmUserGL", "FrmHelp", "FrmSuoJian"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void windowsOpenByName()
    {
        QFETCH(QString, name);
        QVERIFY(ui::isWindowRegistered(name));
        ui::MessageRecorder messages;
        // Owned here, so the window is destroyed even when a check below returns early.
        std::unique_ptr<QWidget> w(ui::createWindow(name));
        QVERIFY(w);
        QCOMPARE(w->objectName(), name);
    }

private:
    // A member, so that the folder outlasts initTestCase.
    TempProgramFolder m_folder;
};

QTEST_MAIN(TestMainWindows)
#include "tst_mainwindows.moc"
