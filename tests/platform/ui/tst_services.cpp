/*
 * Exercises the small desktop services: beeps, screen size, window placement, network state, web
 * addresses and file choosing. Most tests put a counter, override or recorder on the stack, call
 * the free function as the program would, and read the result from that object. The doubles act by
 * scope: when one is destroyed, the previous behaviour returns, which several tests check after
 * the inner block. A double therefore has to be created before the call it is meant to catch.
 */
#include "platform/ui/Beep.h"
#include "platform/ui/FileChooser.h"
#include "platform/ui/NetworkState.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebOpener.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

using namespace ui;

class TestServices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void beepsAreCounted()
    {
        BeepCounter outer;
        beep();
        {
            BeepCounter inner;
            beep();
            beep();
            // The inner counter takes the beeps while it lives, so the outer one sees only the
            // first and the last: 2, not 4.
            QCOMPARE(inner.count(), 2);
        }
        beep();
        QCOMPARE(outer.count(), 2);
    }

    void screenSizeIsPixelsTimesFifteen()
    {
        // The expected size comes from the actual screen, so the test holds on any display; 1024
        // by 768 pixels would give 15360 by 11520.
        const QSize pixels = QGuiApplication::primaryScreen()->size();
        QCOMPARE(screenSizeTwips(), QSize(pixels.width() * 15, pixels.height() * 15));
        {
            ScreenSizeOverride screen(QSize(15360, 11520));
            QCOMPARE(screenSizeTwips(), QSize(15360, 11520));
            // An invalid size stands for a failed reading and must be passed on as it is, not
            // replaced by the real size.
            screen.setSize(QSize());
            QVERIFY(!screenSizeTwips().isValid());   // "cannot be read"
        }
        QCOMPARE(screenSizeTwips(), QSize(pixels.width() * 15, pixels.height() * 15));
    }

    void smallScreenKeepsAWindowAtTheTop_data()
    {
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<bool>("atTop");
        // Heights are in twips: 768 * 15 = 11520 and 800 * 15 = 12000. The switch lies somewhere
        // between the two rows.
        QTest::newRow("768 pixels") << 11520 << true;
        QTest::newRow("800 pixels") << 12000 << false;
    }
    void smallScreenKeepsAWindowAtTheTop()
    {
        QFETCH(int, screenHeight);
        QFETCH(bool, atTop);
        ScreenSizeOverride screen(QSize(15360, screenHeight));
        QWidget window;
        keepAtTopOnSmallScreen(&window);
        // The move comes after keepAtTopOnSmallScreen, so the correction has to happen on
        // activation and not at the call.
        window.move(40, 50);
        QEvent activate(QEvent::WindowActivate);
        // The event is sent directly, so the window need not be shown or get the focus from the
        // desktop. On the small screen y goes from 50 to 0 and x stays 40.
        QCoreApplication::sendEvent(&window, &activate);
        QCOMPARE(window.pos(), atTop ? QPoint(40, 0) : QPoint(40, 50));
    }

    void networkStateCanBeForced()
    {
        // Read before the override exists, to compare with the answer after it is gone.
        const bool real = internetConnected();   // whatever this machine says, it answers
        {
            NetworkStateOverride offline(false);
            QVERIFY(!internetConnected());
            offline.setConnected(true);
            QVERIFY(internetConnected());
            // Both calls above are counted, whatever state was forced at the time.
            QCOMPARE(offline.queries(), 2);
        }
        QCOMPARE(internetConnected(), real);
    }

    void webOpenerOpensOnlyHttpAndHttps_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened");   // "" when refused
        QTest::newRow("http") << "http://www.example.cn/" << "http://www.example.cn/";
        QTest::newRow("https with query") << "https://www.baidu.com/s?wd=%E6%BE%9C" << "https://www.baidu.com/s?wd=%E6%BE%9C";
        // Outer blanks are dropped and scheme and host become lower case.
        QTest::newRow("upper-case scheme, blanks") << "  HTTPS://Example.cn/a  " << "https://example.cn/a";
        QTest::newRow("bare www host") << "www.example.cn" << "http://www.example.cn";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("file url") << "file:///etc/passwd" << "";
        QTest::newRow("program path") << "/usr/bin/xterm" << "";
        QTest::newRow("windows program") << "C:\\Windows\\notepad.exe" << "";
        QTest::newRow("relative program") << "calc.exe" << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << "";
        QTest::newRow("ftp") << "ftp://example.cn/x" << "";
        QTest::newRow("mailto") << "mailto:a@example.cn" << "";
        // The scheme is allowed, but three slashes leave the host empty, so the address is
        // refused.
        QTest::newRow("http without host") << "http:///etc/passwd" << "";
        QTest::newRow("scheme trick") << "file://www.example.cn/x" << "";
    }
    void webOpenerOpensOnlyHttpAndHttps()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        // The recorder collects the addresses, which lets the test compare exactly what would be
        // opened.
        WebOpenerRecorder recorder;
        QCOMPARE(openWebAddress(address), !opened.isEmpty());
        // A refusal must leave no entry, and an accepted address exactly one, in its normalised
        // form.
        QCOMPARE(recorder.opened(), opened.isEmpty() ? QStringList() : QStringList{opened});
    }

    void fileChooserAnswersFromItsQueue()
    {
        FileChooserRecorder chooser;
        // One answer is queued for two calls; with the queue empty, the second call returns an
        // empty path, as a cancelled dialog does.
        chooser.queueAnswer("/tmp/a.jpg");
        QCOMPARE(chooseOpenFile(nullptr, "选择图片", "图片 (*.jpg *.gif *.png)"), QStringLiteral("/tmp/a.jpg"));
        QCOMPARE(chooseOpenFile(nullptr, "选择图片", "图片 (*.jpg)", "/tmp"), QString());   // cancelled
        QCOMPARE(chooser.requests().size(), 2);
        QCOMPARE(chooser.requests().at(0).title, QStringLiteral("选择图片"));
        QCOMPARE(chooser.requests().at(0).filter, QStringLiteral("图片 (*.jpg *.gif *.png)"));
        QCOMPARE(chooser.requests().at(1).startFolder, QStringLiteral("/tmp"));
    }
};

QTEST_MAIN(TestServices)
#include "tst_services.moc"
