/*
 * Checks that a guard on a key reports another running copy while an earlier guard on that key is
 * alive, and stops doing so once the earlier one is gone. Several guards in one process play the
 * separate copies. Each test makes a random key, so runs do not disturb each other or an installed
 * program.
 */
#include "platform/ui/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <QtTest>
#include <memory>

using namespace ui;

class TestSingleInstance : public QObject {
    Q_OBJECT

    static QString freshKey() { return "BrxTest-" + QUuid::createUuid().toString(QUuid::Id128); }

private Q_SLOTS:
    void secondGuardSeesTheFirst()
    {
        const QString key = freshKey();
        // Held by pointer so that the test can end the first copy midway with reset().
        auto first = std::make_unique<SingleInstanceGuard>(key);
        QVERIFY(!first->anotherCopyRunning());
        {
            SingleInstanceGuard second(key);
            QVERIFY(second.anotherCopyRunning());
        }
        // The refused copy must not have taken the lock away from the first.
        SingleInstanceGuard third(key);
        QVERIFY(third.anotherCopyRunning());

        first.reset();
        // The third guard still exists here, but it was refused and holds no lock, so this one
        // succeeds.
        SingleInstanceGuard afterExit(key);
        QVERIFY(!afterExit.anotherCopyRunning());
    }

    void differentKeysDoNotMeet()
    {
        SingleInstanceGuard a(freshKey());
        SingleInstanceGuard b(freshKey());
        QVERIFY(!a.anotherCopyRunning());
        QVERIFY(!b.anotherCopyRunning());
    }

    void lockOfAnEndedCopyDoesNotCount()
    {
        const QString key = freshKey();
        // The name must match the one the guard builds from the key and the home folder's name, or
        // the guard would not meet this file.
        const QString path = QDir::temp().filePath(key + '-' + QDir::home().dirName() + ".lock");
        QFile lock(path);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // pid, application name, host: a process that no longer exists.
        lock.write("2147483646\nbrxtiku\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        // Closing writes out the buffered text before the guard looks at the file.
        lock.close();
        SingleInstanceGuard guard(key);
        QVERIFY(!guard.anotherCopyRunning());
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
