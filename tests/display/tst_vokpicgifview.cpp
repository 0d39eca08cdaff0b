// The picture control as a user sees it: a JPEG small and big, and an
// animated GIF, on a host window. The grabs are checked for the pictures'
// colours; with BRX_SCREENSHOT_DIR set they are also saved there.
#include "platform/media/AnimatedPicture.h"
#include "platform/media/ImageBox.h"
#include "display/VokPicGif.h"

#include <QPushButton>
#include <QtTest>

namespace {

QString fixture(const QString& name)
{
    return QFINDTESTDATA(QStringLiteral("data/") + name);
}

void save(QWidget& window, const QString& name)
{
    const QString dir = qEnvironmentVariable("BRX_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        window.grab().save(dir + u'/' + name);
}

bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

// A host that places the control in its BrxShowOk handler, as the
// question windows do.
class Host : public QWidget {
public:
    Host()
    {
        setObjectName(QStringLiteral("Host"));
        resize(1100, 780);
        setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 12));
        picture = new VokPicGif(this);
        picture->setObjectName(QStringLiteral("VokPicGif1"));
        picture->ReadProperties({{QStringLiteral("Font"), font()}});
        connect(picture, &VokPicGif::BrxShowOk, this, [this] {
            picture->move(picture->Gfd() < 2 ? QPoint(40, 44) : QPoint(0, 0));
        });
    }
    VokPicGif* picture = nullptr;
};

} // namespace

class TestVokPicGifView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void jpegSmallAndBig();
    void animatedGif();
    void noPicture();
};

void TestVokPicGifView::jpegSmallAndBig()
{
    Host host;
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    VokPicGif& picture = *host.picture;
    picture.setBrxPicFile(fixture(QStringLiteral("pic.jpg")));
    picture.BrxBegin();
    QCOMPARE(picture.pos(), QPoint(40, 44));
    QCOMPARE(picture.size(), QSize(280, 210));
    save(host, QStringLiteral("picgif-jpeg-small.png"));

    QImage shot = host.grab().toImage();
    // The red rectangle of the picture's top-left area, stretched to 280 x 210.
    QVERIFY(near(shot.pixelColor(40 + 70, 44 + 60), QColor(0xc0, 0x20, 0x20)));
    QVERIFY(!picture.Command1()->isHidden());

    picture.BrxBigPic();
    QCOMPARE(picture.pos(), QPoint(0, 0));
    QCOMPARE(picture.size(), QSize(1020, 738));
    save(host, QStringLiteral("picgif-jpeg-big.png"));
    shot = host.grab().toImage();
    QVERIFY(near(shot.pixelColor(250, 200), QColor(0xc0, 0x20, 0x20)));

    picture.Command1_Click();   // magnified 1.6 times, centred
    QCOMPARE(picture.Gfd(), 3);
    save(host, QStringLiteral("picgif-jpeg-magnified.png"));
}

void TestVokPicGifView::animatedGif()
{
    Host host;
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    VokPicGif& picture = *host.picture;
    picture.BrxBegin();
    picture.setBrxPicFile(fixture(QStringLiteral("anim.gif")));
    QVERIFY(picture.AniGIF1()->isRunning());

    // Three frames: red, green, blue. Collect the colours seen for a while.
    QSet<QRgb> seen;
    QElapsedTimer clock;
    clock.start();
    while (seen.size() < 3 && clock.elapsed() < 5000) {
        QTest::qWait(40);
        const QColor c = host.grab().toImage().pixelColor(40 + 140, 44 + 150);
        if (near(c, QColor(0xd0, 0x20, 0x20)) || near(c, QColor(0x20, 0xa0, 0x20)) || near(c, QColor(0x20, 0x40, 0xd0)))
            seen.insert(c.rgb());
        if (seen.size() == 1)
            save(host, QStringLiteral("picgif-gif-frame.png"));
    }
    QCOMPARE(seen.size(), 3);
}

void TestVokPicGifView::noPicture()
{
    Host host;
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    host.picture->BrxBegin();
    host.picture->setBrxPicFile(QString());
    QVERIFY(host.picture->Label1()->isVisible());
    save(host, QStringLiteral("picgif-none.png"));
}

QTEST_MAIN(TestVokPicGifView)
#include "tst_vokpicgifview.moc"
