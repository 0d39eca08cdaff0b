// The picture control: settings and their limits, the stored description,
// the order of BrxShowOk, which viewer shows which file, the zoom states and
// the pan of a magnified picture.
#include "platform/media/AnimatedPicture.h"
#include "platform/media/ImageBox.h"
#include "platform/media/MoviePlayer.h"
#include "platform/ui/Twips.h"
#include "display/VokPicGif.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using ui::twipsGeometry;

namespace {

// QFINDTESTDATA gives an empty string when the file is not found, and the control takes an empty
// name as "no picture". A misplaced data folder therefore shows up as Label1 or Gfd 1 in later
// comparisons, not as an error here.
QString fixture(const QString& name)
{
    return QFINDTESTDATA(QStringLiteral("data/") + name);
}

// "Gfd:WxH" for each BrxShowOk, in order, joined by ";".
struct ShowOkRecorder {
    // The lambda keeps the address of this recorder, while the connection lasts as long as the
    // control. Declare the recorder after the control, do not copy it, and let the control raise
    // nothing once the recorder is gone.
    explicit ShowOkRecorder(VokPicGif& control)
    {
        QObject::connect(&control, &VokPicGif::BrxShowOk, &control, [this, &control] {
            // Gfd and both sizes are read while the signal is being raised, so an entry shows the
            // state at that moment. This is how a half-done resize such as 4200x3600 becomes
            // visible before the final 4200x3150.
            events << QStringLiteral("%1:%2x%3").arg(control.Gfd()).arg(control.widthTwips()).arg(control.heightTwips());
        });
    }
    QString text() const { return events.join(u';'); }
    QStringList events;
};

QString twipsText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The one child that shows after a load.
QString shownChild(const VokPicGif& control)
{
    QStringList shown;
    if (!control.Image1()->isHidden())
        shown << QStringLiteral("Image1");
    if (!control.AniGIF1()->isHidden())
        shown << QStringLiteral("AniGIF1");
    // The player is the one child tested for null first, since each load destroys it and makes
    // another.
    if (control.ShockwaveFlash1() && !control.ShockwaveFlash1()->isHidden())
        shown << QStringLiteral("ShockwaveFlash1");
    if (!control.Label1()->isHidden())
        shown << QStringLiteral("Label1");
    return shown.join(u'+');
}

// Steps of a small script: begin, big, zoom, restore, load, pan,
// width:N, height:N, width9:N (pixels).
void runScript(VokPicGif& control, const QString& script)
{
    for (const QString& step : script.split(u',', Qt::SkipEmptyParts)) {
        const QString name = step.section(u':', 0, 0);
        // A step without ":N" gives 0 here; the number is used by the three size steps alone.
        const int number = step.section(u':', 1, 1).toInt();
        if (name == u"begin")
            control.BrxBegin();
        else if (name == u"big")
            control.BrxBigPic();
        else if (name == u"zoom")
            control.Command1_Click();
        else if (name == u"restore")
            control.Command2_Click();
        else if (name == u"load")
            control.setBrxPicFile(control.BrxPicFile());
        else if (name == u"pan") {
            // A drag of 2000 twips right and down, far above the 60 twips that separate a drag
            // from a click, so the step moves the picture by the distance dragged and not by the
            // click rule.
            control.Image1_MouseDown(1, 0, 1000, 1000);
            control.Image1_MouseUp(1, 0, 3000, 3000);
        } else if (name == u"width")
            control.setBrxWidth(number);
        else if (name == u"height")
            control.setBrxHeight(number);
        else if (name == u"width9")
            control.setBrxWidth9(number);
        else
            qFatal("unknown step %s", qPrintable(step));
    }
}

// Copies the small size, 280 x 210 pixels on a new control, into the big one. With nothing to gain
// from going big, the zoom-in button leads from state 1 straight to state 3, and files that cannot
// be magnified get no zoom-in button at all. Setting the big size does not resize the control, so
// this may run before or after a load.
void makeSizesEqual(VokPicGif& control)
{
    control.setBrxWidth9(control.BrxWidth());
    control.setBrxHeight9(control.BrxHeight());
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs each slot with the one of the
// same name ending in _data, which supplies its rows. Every test builds its own control, so none
// depends on what another left behind.
class TestVokPicGif : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void settingLimits_data();
    void settingLimits();
    void sizeSettersResizeAtOnce();
    void gfdIsReadOnly();
    void newInstanceDefaults();
    void storedDescription();
    void readPropertiesTakesValuesAsStored();

    void showOkOrder_data();
    void showOkOrder();

    void fileTypeAndViewer_data();
    void fileTypeAndViewer();
    void unreadablePictureNeverLeavesThePreviousOne();
    void everyLoadReplacesThePlayer();

    void workedNumbers();
    void zoomTransitions_data();
    void zoomTransitions();
    void zoomButtonsFollowBrxBianDa();
    void noPictureHasNothingToEnlarge_data();
    void noPictureHasNothingToEnlarge();
    void beginKeepsMagnificationWhenSizeUnchanged();
    void hostResizeInMagnifiedStateKeepsPanPlace();

    void pan_data();
    void pan();
    void panOutsideMagnifiedStateDoesNothing();
    void panBeyond16BitOnLargeScreens();
    void panByMouseOnThePicture();

    void surfaceEventsAreForwardedChildEventsAreNot();
    void enabledIsTheControlsOwnSetting();
    void keyPressCancelledByHost();
    void showingAgainRaisesShowOkAndReloads();
};

// ---- settings ----------------------------------------------------------------

void TestVokPicGif::settingLimits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");

    QTest::newRow("GcmdTop below") << "GcmdTop" << -2000 << -1160;
    QTest::newRow("GcmdTop above") << "GcmdTop" << 1161 << 1160;
    QTest::newRow("GcmdTop inside") << "GcmdTop" << -1160 << -1160;
    QTest::newRow("GcmdTop9 above") << "GcmdTop9" << 5000 << 1160;
    QTest::newRow("GcmdLeft below") << "GcmdLeft" << -1201 << -1200;
    QTest::newRow("GcmdLeft inside") << "GcmdLeft" << 1200 << 1200;
    QTest::newRow("GcmdLeft9 below") << "GcmdLeft9" << -1500 << -1200;
    QTest::newRow("BrxHeight above") << "BrxHeight" << 1300 << 1200;
    QTest::newRow("BrxHeight below") << "BrxHeight" << -1 << 0;
    QTest::newRow("BrxHeight9 above") << "BrxHeight9" << 1201 << 1200;
    QTest::newRow("BrxHeight9 inside") << "BrxHeight9" << 0 << 0;
    QTest::newRow("BrxWidth above") << "BrxWidth" << 2000 << 1584;
    QTest::newRow("BrxWidth below") << "BrxWidth" << -5 << 0;
    QTest::newRow("BrxWidth9 above") << "BrxWidth9" << 1585 << 1584;
    QTest::newRow("BrxWidth9 inside") << "BrxWidth9" << 1584 << 1584;
    QTest::newRow("BrxZorder unlimited") << "BrxZorder" << -7 << -7;
}

void TestVokPicGif::settingLimits()
{
    QFETCH(QString, name);
    QFETCH(int, value);
    QFETCH(int, stored);

    VokPicGif control;
    QSignalSpy changed(&control, &VokPicGif::PropertyChanged);
    // setProperty returns true only for a property declared on the class; a misspelt name would
    // add a dynamic property and return false. Going through the name also covers the declared
    // setter and getter together.
    QVERIFY(control.setProperty(name.toLatin1(), value));
    QCOMPARE(control.property(name.toLatin1()).toInt(), stored);
    // One notice per assignment, even when the value had to be cut to its limit, and it carries
    // the name of the setting.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), name);
}

void TestVokPicGif::sizeSettersResizeAtOnce()
{
    VokPicGif control;
    ShowOkRecorder shown(control);

    // 2000 is cut to 1584 pixels, and 1584 x 15 twips gives 23760. The -5 below becomes 0, so a
    // control of no width is a valid state. Each of the two changes raises one BrxShowOk.
    control.setBrxWidth(2000);
    QCOMPARE(control.widthTwips(), 23760);
    control.setBrxWidth(-5);
    QCOMPARE(control.widthTwips(), 0);
    QCOMPARE(shown.events.size(), 2);

    // The height the control already has: no Resize, no BrxShowOk.
    control.setBrxHeight(control.heightTwips() / 15);
    QCOMPARE(shown.events.size(), 2);

    // The big size waits for the next enlargement.
    control.setBrxWidth9(500);
    QCOMPARE(control.widthTwips(), 0);
    QCOMPARE(shown.events.size(), 2);

    // Moving is no resize.
    control.setTopTwips(660);
    control.setLeftTwips(11040);
    QCOMPARE(QStringLiteral("%1,%2").arg(control.leftTwips()).arg(control.topTwips()), QStringLiteral("11040,660"));
    QCOMPARE(shown.events.size(), 2);
}

// The control is brought to state 2 first, so that neither 0 nor 3, the values tried below, is the
// current one and a write that got through would show.
void TestVokPicGif::gfdIsReadOnly()
{
    VokPicGif control;
    control.setBrxPicFile(fixture(QStringLiteral("pic.jpg")));
    control.BrxBigPic();
    // The setter reports the refusal by its return value and does not throw. The second comparison
    // pins the number behind the name, for hosts that test for 382 itself.
    QCOMPARE(control.setGfd(0), VokPicGif::ReadOnlyPropertyError);
    QCOMPARE(control.setGfd(0), 382);
    QVERIFY(!control.setProperty("Gfd", 3));
    QCOMPARE(control.Gfd(), 2);
}

// A new control has size settings of 280 x 210 pixels, or 4200 x 3150 twips, but is still 4800 x
// 3600. The settings take effect at a size setter, BrxBegin or BrxBigPic, and Gfd stays 0 until
// one of the last two has run.
void TestVokPicGif::newInstanceDefaults()
{
    VokPicGif control;
    QCOMPARE(control.Gfd(), 0);
    QCOMPARE(control.BrxWidth(), 280);
    QCOMPARE(control.BrxHeight(), 210);
    QCOMPARE(control.BrxWidth9(), 1020);
    QCOMPARE(control.BrxHeight9(), 738);
    QCOMPARE(control.GcmdTop(), 3);
    QCOMPARE(control.GcmdLeft9(), 33);
    QVERIFY(control.BrxBianDa());
    QVERIFY(control.BrxFangDa());
    QVERIFY(control.BrxPicFile().isEmpty());
    // The designed size stays until a host chooses one.
    QCOMPARE(control.widthTwips(), 4800);
    QCOMPARE(control.heightTwips(), 3600);
    QCOMPARE(control.Label1()->text(), QStringLiteral("无图片"));
    // The label's designed grey until a stored description replaces it.
    QCOMPARE(control.ForeColor(), quint32(0x808080));
    QCOMPARE(control.Label1()->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    QVERIFY(control.Command2()->isHidden());
    // The player exists before the first load, so callers may use the pointer at once.
    QCOMPARE(control.ShockwaveFlash1()->objectName(), QStringLiteral("ShockwaveFlash1"));
}

// Follows a description through three cases: one stored key, none, and six. The control needs a
// parent here because an absent Font is filled in from the host.
void TestVokPicGif::storedDescription()
{
    QWidget host;
    host.setFont(QFont(QStringLiteral("宋体"), 12));
    VokPicGif control(&host);

    // What the host windows store: the font alone.
    control.ReadProperties({{QStringLiteral("Font"), QFont(QStringLiteral("新宋体"), 15)}});
    QCOMPARE(control.Font().pointSize(), 15);
    // ForeColor was not in the map, so reading replaced the designed grey by the
    // stored-description default. That value stands for a system colour, and the label has to show
    // what the application's palette gives for button text.
    QCOMPARE(control.ForeColor(), quint32(0x80000012));
    QCOMPARE(control.Label1()->palette().color(QPalette::WindowText),
             QApplication::palette().color(QPalette::ButtonText));
    // Writing leaves out whatever equals its default, so only the font comes back.
    QCOMPARE(control.WriteProperties().keys(), QStringList{QStringLiteral("Font")});

    // A missing Font key stands for the host's own font.
    control.ReadProperties({});
    QCOMPARE(control.Font(), host.font());
    QVERIFY(control.WriteProperties().isEmpty());

    // Changed values go through a write and a read unchanged.
    control.setBrxWidth(300);
    control.setGcmdTop9(-20);
    control.setBrxBianDa(false);
    // No such file needs to exist. The name is kept and written even when nothing can be loaded
    // from it.
    control.setBrxPicFile(QStringLiteral("x.jpg"));
    control.setBackColor(0x00FF00);
    control.setBorderStyle(1);
    const QVariantMap written = control.WriteProperties();
    // The six keys are the six settings changed just above. Font is missing because it still
    // equals the host's font, and the sizes that were not touched are missing because they equal
    // their defaults.
    QCOMPARE(written.size(), 6);

    // The copy has the same host, so the absent Font key resolves to the same font and the two
    // descriptions can be compared whole.
    VokPicGif copy(&host);
    copy.ReadProperties(written);
    QCOMPARE(copy.BrxWidth(), 300);
    QCOMPARE(copy.GcmdTop9(), -20);
    QCOMPARE(copy.BrxBianDa(), false);
    QCOMPARE(copy.BrxPicFile(), QStringLiteral("x.jpg"));
    QCOMPARE(copy.BackColor(), quint32(0x00FF00));
    QCOMPARE(copy.BorderStyle(), 1);
    QCOMPARE(copy.WriteProperties(), written);
}

void TestVokPicGif::readPropertiesTakesValuesAsStored()
{
    VokPicGif control;
    ShowOkRecorder shown(control);
    // Reading bypasses the setters. 2000 stays although setBrxWidth would cut it to 1584, and Gfd
    // is accepted although setGfd refuses it.
    control.ReadProperties({{QStringLiteral("BrxWidth"), 2000},
                            {QStringLiteral("BrxPicFile"), fixture(QStringLiteral("pic.jpg"))},
                            {QStringLiteral("Gfd"), 2}});
    QCOMPARE(control.BrxWidth(), 2000);   // no limit
    QCOMPARE(control.Gfd(), 2);
    QCOMPARE(control.widthTwips(), 4800); // no resize
    QVERIFY(shown.events.isEmpty());
    QVERIFY(control.Image1()->isHidden()); // no load
}

// ---- BrxShowOk ---------------------------------------------------------------

void TestVokPicGif::showOkOrder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("equalSizes");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("events");

    const QString jpg = QStringLiteral("pic.jpg");
    const QString gif = QStringLiteral("anim.gif");
    QTest::newRow("begin from the designed size") << jpg << false << "" << "begin" << "1:4200x3600;1:4200x3150";
    QTest::newRow("begin at the small size") << jpg << false << "begin" << "begin" << "1:4200x3150";
    QTest::newRow("big from small") << jpg << false << "begin" << "big" << "2:15300x3150;2:15300x11070";
    QTest::newRow("big at the big size") << jpg << false << "big" << "big" << "2:15300x11070";
    QTest::newRow("begin from big: new width, old height first")
        << jpg << false << "big" << "begin" << "1:4200x11070;1:4200x3150";
    QTest::newRow("zoom-in small to big") << gif << false << "begin" << "zoom" << "2:15300x3150;2:15300x11070";
    // From the big size, zoom-in enlarges the picture inside the control. The control keeps its
    // 15300 x 11070, so there is no resize and no event.
    QTest::newRow("zoom-in big to magnified") << jpg << false << "big" << "zoom" << "";
    QTest::newRow("zoom-in to magnified, equal sizes") << jpg << true << "begin" << "zoom" << "";
    QTest::newRow("restore from magnified") << jpg << false << "big,zoom" << "restore"
                                            << "1:4200x11070;1:4200x3150";
    QTest::newRow("restore with equal sizes") << jpg << true << "begin,zoom" << "restore" << "1:4200x3150";
    QTest::newRow("load") << jpg << false << "big,zoom" << "load" << "";
    QTest::newRow("pan") << jpg << false << "big,zoom" << "pan" << "";
    // The small width is applied at once even in state 2: 280 x 15 = 4200, with the big height and
    // Gfd 2 left as they were.
    QTest::newRow("BrxWidth while big") << jpg << false << "big" << "width:280" << "2:4200x11070";
    QTest::newRow("BrxHeight unchanged") << jpg << false << "begin" << "height:210" << "";
    QTest::newRow("BrxWidth9") << jpg << false << "begin" << "width9:500" << "";
}

void TestVokPicGif::showOkOrder()
{
    QFETCH(QString, file);
    QFETCH(bool, equalSizes);
    QFETCH(QString, setup);
    QFETCH(QString, action);
    QFETCH(QString, events);

    VokPicGif control;
    if (equalSizes)
        makeSizesEqual(control);
    control.setBrxPicFile(fixture(file));
    runScript(control, setup);
    // Created after the setup steps, so their events stay out of the comparison.
    ShowOkRecorder shown(control);
    runScript(control, action);
    QCOMPARE(shown.text(), events);
}

// ---- loading -----------------------------------------------------------------

void TestVokPicGif::fileTypeAndViewer_data()
{
    QTest::addColumn<QString>("fixtureName");   // copied under fileName; empty: none
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("child");
    QTest::addColumn<bool>("loaded");

    QTest::newRow("jpg") << "pic.jpg" << "a.jpg" << "JPG" << "Image1" << true;
    QTest::newRow("bmp") << "pic.bmp" << "a.bmp" << "BMP" << "Image1" << true;
    QTest::newRow("ico") << "pic.ico" << "a.ico" << "ICO" << "Image1" << true;
    QTest::newRow("cur") << "pic.cur" << "a.cur" << "CUR" << "Image1" << true;
    QTest::newRow("Gif, spaces around") << "anim.gif" << "a.Gif" << "GIF" << "AniGIF1" << true;
    QTest::newRow("png to the player") << "pic.png" << "a.png" << "PNG" << "ShockwaveFlash1" << true;
    QTest::newRow("tif to the player") << "pic.tif" << "a.tif" << "TIF" << "ShockwaveFlash1" << true;
    // The file behind this row and the next holds 64 zero bytes. Loading still succeeds, because
    // sound and video are handed to the player by extension and are not judged by content at this
    // point.
    QTest::newRow("wav") << "" << "a.wav" << "WAV" << "ShockwaveFlash1" << true;
    QTest::newRow("avi") << "" << "a.avi" << "AVI" << "ShockwaveFlash1" << true;
    QTest::newRow("swf cannot play") << "" << "a.swf" << "SWF" << "Label1" << false;
    QTest::newRow("jpeg, four letters") << "pic.jpg" << "a.jpeg" << "" << "Label1" << false;
    QTest::newRow("other extension") << "pic.jpg" << "a.txt" << "TXT" << "Label1" << false;
    QTest::newRow("name with a hyphen") << "pic.jpg" << "-a.jpg" << "" << "Label1" << false;
    QTest::newRow("name with a parenthesis") << "pic.jpg" << "(a).jpg" << "" << "Label1" << false;
    QTest::newRow("hidden file") << "pic.jpg" << ".a.jpg" << "" << "Label1" << false;
    QTest::newRow("missing file") << "" << "missing.jpg" << "" << "Label1" << false;
    QTest::newRow("unreadable jpg") << "broken.jpg" << "a.jpg" << "JPG" << "Label1" << false;
    QTest::newRow("unreadable gif") << "broken.jpg" << "a.gif" << "GIF" << "Label1" << false;
    QTest::newRow("unreadable png") << "broken.jpg" << "a.png" << "PNG" << "Label1" << false;
}

void TestVokPicGif::fileTypeAndViewer()
{
    QFETCH(QString, fixtureName);
    QFETCH(QString, fileName);
    QFETCH(QString, type);
    QFETCH(QString, child);
    QFETCH(bool, loaded);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName);
    if (!fixtureName.isEmpty()) {
        QVERIFY(QFile::copy(fixture(fixtureName), path));
    } else if (fileName != u"missing.jpg") {
        QFile media(path);   // sound, video and Flash files are the player's affair
        QVERIFY(media.open(QIODevice::WriteOnly));
        media.write(QByteArray(64, '\0'));
    }

    // Every row is padded, so both PicFileType and LoadPicFile have to trim the path for
    // themselves.
    const QString padded = QStringLiteral("  ") + path + QStringLiteral(" ");
    QCOMPARE(VokPicGif::PicFileType(padded), type);

    VokPicGif control;
    control.BrxBegin();
    QCOMPARE(control.LoadPicFile(padded), loaded);
    QCOMPARE(shownChild(control), child);
    // Showing the viewer is not enough for an animation: it has to be running, with all three
    // frames of the fixture read.
    if (child == u"AniGIF1") {
        QVERIFY(control.AniGIF1()->isRunning());
        QCOMPARE(control.AniGIF1()->frameCount(), 3);
    }
    if (type == u"WAV")
        QCOMPARE(control.ShockwaveFlash1()->content(), media::MoviePlayer::Content::Sound);
    if (type == u"AVI")
        QCOMPARE(control.ShockwaveFlash1()->content(), media::MoviePlayer::Content::Video);
    // PNG shares the player with sound and video, so the content kind tells whether it was opened
    // as a still picture. The unreadable PNG is left out, as its load fails and the label shows.
    if (type == u"PNG" && loaded)
        QCOMPARE(control.ShockwaveFlash1()->content(), media::MoviePlayer::Content::Picture);
}

// A failed load has to empty the viewers and not just hide them. Otherwise the old picture would
// stay behind the label and could be enlarged or shown again later.
void TestVokPicGif::unreadablePictureNeverLeavesThePreviousOne()
{
    VokPicGif control;
    control.BrxBegin();
    control.setBrxPicFile(fixture(QStringLiteral("pic.jpg")));
    QCOMPARE(shownChild(control), QStringLiteral("Image1"));
    QVERIFY(!control.Image1()->picture().isNull());

    QVERIFY(!control.LoadPicFile(fixture(QStringLiteral("broken.jpg"))));
    QCOMPARE(shownChild(control), QStringLiteral("Label1"));
    QVERIFY(control.Image1()->picture().isNull());

    // The same after an animation.
    QVERIFY(control.LoadPicFile(fixture(QStringLiteral("anim.gif"))));
    QVERIFY(!control.LoadPicFile(fixture(QStringLiteral("broken.jpg"))));
    QCOMPARE(shownChild(control), QStringLiteral("Label1"));
    QCOMPARE(control.AniGIF1()->frameCount(), 0);
}

void TestVokPicGif::everyLoadReplacesThePlayer()
{
    // The loop covers a file the player shows, one it does not show, and no file, since the player
    // is replaced in all three cases.
    VokPicGif control;
    for (const QString& file : {QStringLiteral("pic.png"), QStringLiteral("pic.jpg"), QString()}) {
        // QPointer turns null when its object is destroyed. It is checked right after the load
        // with no event loop in between, so the old player has to be deleted during the load, not
        // scheduled for deletion. A caller must fetch ShockwaveFlash1 again after each load.
        QPointer<media::MoviePlayer> previous = control.ShockwaveFlash1();
        control.setBrxPicFile(file.isEmpty() ? file : fixture(file));
        QVERIFY2(previous.isNull(), qPrintable(file));
        QCOMPARE(control.ShockwaveFlash1()->objectName(), QStringLiteral("ShockwaveFlash1"));
        // The new player takes the same object name, so a leftover one would make lookups by name
        // ambiguous.
        QCOMPARE(control.findChildren<media::MoviePlayer*>().size(), 1);
    }
    QCOMPARE(control.ShockwaveFlash1()->movie(), QString());
    QVERIFY(control.ShockwaveFlash1()->isHidden());
}

// ---- zoom --------------------------------------------------------------------

void TestVokPicGif::workedNumbers()
{
    VokPicGif control;
    control.setBrxPicFile(fixture(QStringLiteral("pic.jpg")));
    QVERIFY(control.BrxBegin());
    QCOMPARE(control.Gfd(), 1);
    QCOMPARE(control.widthTwips(), 4200);
    QCOMPARE(control.heightTwips(), 3150);
    // The button is 450 wide and sits 45 from the right and top edges: 4200 - 450 - 45 = 3705. At
    // the big size the same rule gives 15300 - 495 = 14805, and Command2 lies 30 to its left:
    // 14805 - 30 - 450 = 14325.
    QCOMPARE(twipsText(twipsGeometry(control.Command1())), QStringLiteral("3705,45 450x450"));

    QVERIFY(control.BrxBigPic());
    QCOMPARE(control.Gfd(), 2);
    QCOMPARE(control.widthTwips(), 15300);
    QCOMPARE(control.heightTwips(), 11070);
    QCOMPARE(twipsText(twipsGeometry(control.Command1())), QStringLiteral("14805,45 450x450"));
    QCOMPARE(twipsText(twipsGeometry(control.Command2())), QStringLiteral("14325,45 450x450"));
    QVERIFY(control.Command1()->isEnabled());
    QCOMPARE(twipsText(twipsGeometry(control.Image1())), QStringLiteral("0,0 15300x11070"));

    control.Command1_Click();
    QCOMPARE(control.Gfd(), 3);
    // Each side grows by 1.6 and the picture is centred: 15300 x 1.6 = 24480 and (15300 - 24480) /
    // 2 = -4590; 11070 x 1.6 = 17712 and (11070 - 17712) / 2 = -3321. Neither -3321 nor 17712 is a
    // whole number of pixels at 15 twips, so the geometry has to be kept in twips; pixels times 15
    // would not match.
    QCOMPARE(twipsText(twipsGeometry(control.Image1())), QStringLiteral("-4590,-3321 24480x17712"));
    QVERIFY(!control.Command1()->isEnabled());
    QVERIFY(!control.Command2()->isHidden());
    // The pointing hand marks a picture that can be panned; the arrow has to return with state 1.
    QCOMPARE(control.Image1()->cursor().shape(), Qt::PointingHandCursor);

    // A new file ends the magnification; the control stays big.
    control.setBrxPicFile(fixture(QStringLiteral("pic.bmp")));
    QCOMPARE(control.Gfd(), 2);
    QCOMPARE(control.widthTwips(), 15300);
    QCOMPARE(twipsText(twipsGeometry(control.Image1())), QStringLiteral("0,0 15300x11070"));

    control.Command2_Click();
    QCOMPARE(control.Gfd(), 1);
    QCOMPARE(control.widthTwips(), 4200);
    QCOMPARE(control.heightTwips(), 3150);
    QVERIFY(control.Command2()->isHidden());
    QCOMPARE(control.Image1()->cursor().shape(), Qt::ArrowCursor);
}

// JPG and BMP can be magnified, so their zoom-in button stays enabled at the big size and is
// disabled in state 3. GIF and PNG stop at state 2, where the button is disabled. With equal sizes
// they have no further step even from state 1, and the button is hidden. The restore button shows
// in states 2 and 3.
void TestVokPicGif::zoomTransitions_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("equalSizes");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("gfd");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("zoomIn");    // hidden, enabled or disabled
    QTest::addColumn<bool>("restoreShown");

    QTest::newRow("jpg: begin") << "pic.jpg" << false << "begin" << 1 << "4200x3150" << "enabled" << false;
    QTest::newRow("jpg: zoom-in from small") << "pic.jpg" << false << "begin,zoom" << 2 << "15300x11070"
                                             << "enabled" << true;
    QTest::newRow("jpg: zoom-in from big") << "pic.jpg" << false << "big,zoom" << 3 << "15300x11070"
                                           << "disabled" << true;
    QTest::newRow("bmp: zoom-in from big") << "pic.bmp" << false << "big,zoom" << 3 << "15300x11070"
                                           << "disabled" << true;
    QTest::newRow("gif: zoom-in from small") << "anim.gif" << false << "begin,zoom" << 2 << "15300x11070"
                                             << "disabled" << true;
    QTest::newRow("png: zoom-in from big") << "pic.png" << false << "big,zoom" << 2 << "15300x11070"
                                           << "disabled" << true;
    QTest::newRow("jpg, equal sizes: zoom-in from small") << "pic.jpg" << true << "begin,zoom" << 3 << "4200x3150"
                                                          << "disabled" << true;
    QTest::newRow("gif, equal sizes: no buttons") << "anim.gif" << true << "begin" << 1 << "4200x3150" << "hidden"
                                                  << false;
    QTest::newRow("png, equal sizes: no buttons") << "pic.png" << true << "begin" << 1 << "4200x3150" << "hidden"
                                                  << false;
    // Loading in state 3 goes back to 2 and not to 1: the picture loses its magnification while
    // the control stays big, and zoom-in is enabled again.
    QTest::newRow("load in magnified state") << "pic.jpg" << false << "big,zoom,load" << 2 << "15300x11070"
                                             << "enabled" << true;
    QTest::newRow("restore from magnified") << "pic.jpg" << false << "big,zoom,restore" << 1 << "4200x3150"
                                            << "enabled" << false;
    QTest::newRow("begin from magnified") << "pic.jpg" << false << "big,zoom,begin" << 1 << "4200x3150"
                                          << "enabled" << false;
    QTest::newRow("big from magnified") << "pic.jpg" << false << "big,zoom,big" << 2 << "15300x11070" << "enabled"
                                        << true;
}

void TestVokPicGif::zoomTransitions()
{
    QFETCH(QString, file);
    QFETCH(bool, equalSizes);
    QFETCH(QString, steps);
    QFETCH(int, gfd);
    QFETCH(QString, size);
    QFETCH(QString, zoomIn);
    QFETCH(bool, restoreShown);

    VokPicGif control;
    if (equalSizes)
        makeSizesEqual(control);
    control.setBrxPicFile(fixture(file));
    runScript(control, steps);

    QCOMPARE(control.Gfd(), gfd);
    QCOMPARE(QStringLiteral("%1x%2").arg(control.widthTwips()).arg(control.heightTwips()), size);
    // Hidden is asked first, because a hidden button may be enabled or not and the rows do not
    // distinguish the two.
    const QString zoomInState = control.Command1()->isHidden() ? QStringLiteral("hidden")
        : control.Command1()->isEnabled()                      ? QStringLiteral("enabled")
                                                               : QStringLiteral("disabled");
    QCOMPARE(zoomInState, zoomIn);
    QCOMPARE(!control.Command2()->isHidden(), restoreShown);
}

void TestVokPicGif::zoomButtonsFollowBrxBianDa()
{
    VokPicGif control;
    control.setBrxPicFile(fixture(QStringLiteral("pic.jpg")));
    control.setBrxBianDa(false);
    // The steps build on each other: small, then big, then a reload at the big size. Each of them
    // places the buttons anew and could bring them back by mistake.
    for (const QString& steps : {QStringLiteral("begin"), QStringLiteral("big"), QStringLiteral("load")}) {
        runScript(control, steps);
        QVERIFY2(control.Command1()->isHidden() && control.Command2()->isHidden(), qPrintable(steps));
    }
    control.setBrxBianDa(true);   // state 2: both show at once
    QVERIFY(!control.Command1()->isHidden());
    QVERIFY(!control.Command2()->isHidden());

    // In state 1 the setter shows the zoom-in button even where the next
    // placement hides it again (a GIF with equal sizes).
    control.setBrxPicFile(fixture(QStringLiteral("anim.gif")));
    // This comes after the load and before BrxBegin, so that the placement done in BrxBegin
    // already sees equal sizes.
    makeSizesEqual(control);
    control.BrxBegin();
    control.setBrxBianDa(false);
    control.setBrxBianDa(true);
    QVERIFY(!control.Command1()->isHidden());
    // Placement applies the file type and the sizes, which the setter does not, so the button the
    // setter showed disappears again.
    control.PlaceZoomButtons();
    QVERIFY(control.Command1()->isHidden());
}

void TestVokPicGif::noPictureHasNothingToEnlarge_data()
{
    // Equal sizes get a row of their own because zoom-in then takes another path, from state 1
    // directly to magnification.
    QTest::addColumn<QString>("file");   // a fixture, or a name that is not one
    QTest::addColumn<bool>("equalSizes");
    QTest::newRow("empty text") << "" << false;
    QTest::newRow("missing file") << "missing.jpg" << false;
    QTest::newRow("unreadable jpg") << "broken.jpg" << false;
    QTest::newRow("unreadable jpg, equal sizes") << "broken.jpg" << true;
}

void TestVokPicGif::noPictureHasNothingToEnlarge()
{
    QFETCH(QString, file);
    QFETCH(bool, equalSizes);
    VokPicGif control;
    if (equalSizes)
        makeSizesEqual(control);
    // The missing file is named by a path in the temporary folder. The fixture function would
    // return an empty string for it, which would repeat the "empty text" row.
    const QString path = file.isEmpty() ? file
        : file == u"missing.jpg"        ? QDir::temp().filePath(QStringLiteral("brx-no-such-picture.jpg"))
                                        : fixture(file);
    control.setBrxPicFile(path);
    control.BrxBegin();
    QCOMPARE(shownChild(control), QStringLiteral("Label1"));
    const auto buttonsHidden = [&] { return control.Command1()->isHidden() && control.Command2()->isHidden(); };
    QVERIFY(buttonsHidden());

    // Neither the zoom-in press nor the host's enlarge key changes anything;
    // the host still hears BrxShowOk from BrxBigPic and keeps its place.
    ShowOkRecorder shown(control);
    for (const QString& steps :
         {QStringLiteral("zoom"), QStringLiteral("big"), QStringLiteral("zoom,pan"), QStringLiteral("load")}) {
        // The control is not reset between rounds, so a state change in one round would also show
        // in the next. The "zoom,pan" round makes sure that no picture can be dragged after a
        // press that did nothing.
        runScript(control, steps);
        QCOMPARE(control.Gfd(), 1);
        QCOMPARE(QStringLiteral("%1x%2").arg(control.widthTwips()).arg(control.heightTwips()),
                 QStringLiteral("4200x3150"));
        QVERIFY2(buttonsHidden(), qPrintable(steps));
    }
    // The single entry comes from the "big" round. It reports state 1 and the small size, since
    // BrxBigPic leaves both alone without a picture.
    QCOMPARE(shown.text(), QStringLiteral("1:4200x3150"));
    control.setBrxBianDa(true);
    QVERIFY(buttonsHidden());

    // A picture brings the buttons back.
    control.setBrxPicFile(fixture(QStringLiteral("pic.jpg")));
    QVERIFY(!control.Command1()->isHidden());
    runScript(control, QStringLiteral("zoom"));
    // Proves that the control was left in an ordinary state 1: with equal sizes zoom-in magnifies
    // at once, otherwise it goes to the big size first.
    QCOMPARE(control.Gfd(), equalSizes ? 3 : 2);
}

// With equal sizes BrxBegin finds the control already at 4200 x 3150. No resize follows, so
// nothing lays the picture out again, and it keeps its enlarged rectangle although Gfd is back to
// 1.
void TestVokPicGif::beginKeepsMagnificationWhenSizeUnchanged()
{
    VokPicGif control;
    makeSizesEqual(control);
    control.setBrxPicFile(fixture(QStringLiteral("pic.jpg")));
    runScript(control, QStringLiteral("begin,zoom,pan"));
    const QRect magnified = twipsGeometry(control.Image1());
    QCOMPARE(magnified.width(), 6720);   // 4200 x 1.6

    ShowOkRecorder shown(control);
    control.BrxBegin();
    QCOMPARE(shown.text(), QStringLiteral("1:4200x3150"));
    QCOMPARE(twipsGeometry(control.Image1()), magnified);
    // No longer state 3: a release does not pan.
    control.Image1_MouseDown(1, 0, 0, 0);
    control.Image1_MouseUp(1, 0, 2000, 2000);
    QCOMPARE(twipsGeometry(control.Image1()), magnified);
}

void TestVokPicGif::hostResizeInMagnifiedStateKeepsPanPlace()
{
    VokPicGif control;
    control.setBrxPicFile(fixture(QStringLiteral("pic.jpg")));
    runScript(control, QStringLiteral("big,zoom"));
    control.setWidthTwips(9000);
    // A resize sets the picture to the size of the control, 9000 x 11070, but leaves its corner
    // where the magnification put it. Gfd decides that: outside state 3 the picture would start at
    // 0,0.
    QCOMPARE(twipsText(twipsGeometry(control.Image1())), QStringLiteral("-4590,-3321 9000x11070"));
}

// ---- pan ---------------------------------------------------------------------

void TestVokPicGif::pan_data()
{
    // The magnified default picture: 24480 x 17712 at -4590, -3321 in a
    // 15300 x 11070 control; the control's centre is picture point 12240, 8856.
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<QPoint>("topLeft");

    // The release lies 8956 - 8856 = 100 below the centre, so the top goes from -3321 to -3221.
    QTest::newRow("click 100 below the centre") << QPoint(12240, 8956) << QPoint(12240, 8956) << QPoint(-4590, -3221);
    QTest::newRow("click at the centre") << QPoint(12240, 8856) << QPoint(12240, 8856) << QPoint(-4590, -3321);
    // 13000 - 8856 = 4144 would put the top at 823, inside the control, so it stops at 0.
    QTest::newRow("click far below: top stops at 0") << QPoint(12240, 13000) << QPoint(12240, 13000)
                                                      << QPoint(-4590, 0);
    // The release is exactly on the centre, so nothing moves. Measured from the press, or taken as
    // a drag, the picture would have shifted by 59.
    QTest::newRow("59 both ways is a click") << QPoint(12181, 8797) << QPoint(12240, 8856) << QPoint(-4590, -3321);
    // As a click the point is so far from the centre that both sides reach their lower limit: 1059
    // - 12240 = -11181 across and 1059 - 8856 = -7797 down. A drag of 59 would have given -4531,
    // -3262 instead.
    QTest::newRow("59 both ways from elsewhere is a click")
        << QPoint(1000, 1000) << QPoint(1059, 1059) << QPoint(-9180, -6642);
    // One direction reaching 60 twips, or 4 pixels, is enough to make it a drag.
    QTest::newRow("60 across is a drag") << QPoint(1000, 1000) << QPoint(1060, 1000) << QPoint(-4530, -3321);
    QTest::newRow("60 down is a drag") << QPoint(1000, 1000) << QPoint(1000, 1060) << QPoint(-4590, -3261);
    QTest::newRow("drag up-left") << QPoint(5000, 5000) << QPoint(4000, 3000) << QPoint(-5590, -5321);
    QTest::newRow("top-left corner cannot come inside") << QPoint(1000, 1000) << QPoint(7000, 7000)
                                                         << QPoint(0, 0);
    // The drag of -8000 would give -12590, -11321. The limits are 15300 - 24480 = -9180 and 11070
    // - 17712 = -6642.
    QTest::newRow("bottom-right corner cannot come inside") << QPoint(9000, 9000) << QPoint(1000, 1000)
                                                             << QPoint(-9180, -6642);
}

void TestVokPicGif::pan()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(QPoint, topLeft);

    VokPicGif control;
    control.setBrxPicFile(fixture(QStringLiteral("pic.jpg")));
    runScript(control, QStringLiteral("big,zoom"));
    control.Image1_MouseDown(1, 0, press.x(), press.y());
    control.Image1_MouseUp(1, 0, release.x(), release.y());
    const QRect picture = twipsGeometry(control.Image1());
    QCOMPARE(picture.topLeft(), topLeft);
    // Panning moves the picture and must not change its size, even where a limit stopped it.
    QCOMPARE(picture.size(), QSize(24480, 17712));
}

void TestVokPicGif::panOutsideMagnifiedStateDoesNothing()
{
    VokPicGif control;
    control.setBrxPicFile(fixture(QStringLiteral("pic.jpg")));
    // Covers states 0, 1 and 2 in turn. The movement of 2900 x 1900 twips is well past the drag
    // limit, so it is the state that stops the pan and not the distance.
    for (const QString& steps : {QString(), QStringLiteral("begin"), QStringLiteral("big")}) {
        runScript(control, steps);
        const QRect before = twipsGeometry(control.Image1());
        control.Image1_MouseDown(1, 0, 100, 100);
        control.Image1_MouseUp(1, 0, 3000, 2000);
        QCOMPARE(twipsGeometry(control.Image1()), before);
    }
}

// At 1920 x 1080 the big picture is 20880 x 15750 twips and magnified
// 33408 x 25200: points at its right are beyond 32767 twips.
void TestVokPicGif::panBeyond16BitOnLargeScreens()
{
    VokPicGif control;
    control.setBrxWidth9(1392);
    control.setBrxHeight9(1050);
    control.setBrxPicFile(fixture(QStringLiteral("pic.jpg")));
    runScript(control, QStringLiteral("big,zoom"));
    // 1392 x 15 = 20880 and 20880 x 1.6 = 33408, so the left edge is (20880 - 33408) / 2 = -6264.
    // The same steps turn 1050 pixels into 15750, 25200 and -4725.
    QCOMPARE(twipsText(twipsGeometry(control.Image1())), QStringLiteral("-6264,-4725 33408x25200"));

    // The drag crosses 32767 on purpose: 33100 - 32700 = 400 moves the left edge from -6264 to
    // -5864. A 16-bit coordinate could not hold the release point.
    control.Image1_MouseDown(1, 0, 32700, 20000);
    control.Image1_MouseUp(1, 0, 33100, 20000);
    QCOMPARE(twipsGeometry(control.Image1()).topLeft(), QPoint(-5864, -4725));

    // A drag back to the left edge far from the start stops at the right edge.
    control.Image1_MouseDown(1, 0, 33300, 20000);
    control.Image1_MouseUp(1, 0, 100, 20000);
    QCOMPARE(twipsGeometry(control.Image1()).topLeft(), QPoint(20880 - 33408, -4725));
}

void TestVokPicGif::panByMouseOnThePicture()
{
    QWidget host;
    VokPicGif* control = new VokPicGif(&host);
    // The big control is 1020 x 738 pixels, so the host has to be larger for the whole of it to be
    // in view.
    host.resize(1100, 800);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    control->setBrxPicFile(fixture(QStringLiteral("pic.jpg")));
    runScript(*control, QStringLiteral("big,zoom"));
    QCOMPARE(control->Gfd(), 3);

    // A drag of 20 pixels (300 twips) to the right and 10 down.
    media::ImageBox* picture = control->Image1();
    // The points are pixels of the picture itself, whose corner lies outside the control. The
    // picture does not move until the release, so both points are measured from the same origin.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(400, 400));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(420, 410));
    QCOMPARE(twipsGeometry(picture).topLeft(), QPoint(-4590 + 300, -3321 + 150));
}

// ---- host events -------------------------------------------------------------

void TestVokPicGif::surfaceEventsAreForwardedChildEventsAreNot()
{
    QWidget host;
    VokPicGif* control = new VokPicGif(&host);
    host.resize(400, 300);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // The label is placed in the middle, which leaves the point 4, 200 used below on the bare
    // surface of the 280 x 210 control.
    control->setBrxPicFile(QString());   // the label shows, in the middle
    control->BrxBegin();                 // 280 x 210 pixels

    QList<QPointF> downs;
    connect(control, &VokPicGif::MouseDown, control,
            [&](int& button, int&, float& x, float& y) { downs << QPointF(x, y); QCOMPARE(button, 1); });
    QSignalSpy clicks(control, &VokPicGif::Click);

    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(4, 200));
    // Positions are reported in twips: 4 x 15 = 60 and 200 x 15 = 3000.
    QCOMPARE(downs, QList<QPointF>{QPointF(60, 3000)});
    QCOMPARE(clicks.count(), 1);

    // Qt hands a mouse event that a child ignores on to its parent. The control has to keep such
    // events from being reported as its own, with the child's position in them.
    QTest::mouseClick(control->Label1(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(downs.size(), 1);
    QCOMPARE(clicks.count(), 1);

    // Moving over the surface is reported without a button held, too.
    QList<int> moves;
    connect(control, &VokPicGif::MouseMove, control, [&](int& button, int&, float& x, float&) {
        moves << button << int(x);
    });
    const QPoint at(10, 200);
    // Sent directly, because a move without a button is delivered by Qt only under mouse tracking,
    // and a real pointer would add moves of its own.
    QMouseEvent move(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &move);
    // Each move adds two numbers, the button and x: no button is 0, and 10 pixels are 150 twips.
    // The count of 2 further down therefore means one move.
    QCOMPARE(moves, (QList<int>{0, 150}));
    // ... but not over a child.
    QMouseEvent overLabel(QEvent::MouseMove, QPointF(5, 5), control->Label1()->mapToGlobal(QPointF(5, 5)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control->Label1(), &overLabel);
    QCOMPARE(moves.size(), 2);
}

// Enabled is the control's own setting, whatever its host's state.
void TestVokPicGif::enabledIsTheControlsOwnSetting()
{
    QWidget host;
    VokPicGif* control = new VokPicGif(&host);
    // QWidget reports a child of a disabled parent as disabled. Enabled must not be taken from
    // there, or the state of the host would be written into the description as the control's own
    // setting.
    host.setEnabled(false);
    QVERIFY(control->Enabled());
    QVERIFY(!control->WriteProperties().contains(QStringLiteral("Enabled")));
    control->setEnabledSetting(false);
    // Enabling the host must not bring back a control that was switched off by its own setting.
    host.setEnabled(true);
    QVERIFY(!control->Enabled());
    QCOMPARE(control->WriteProperties().value(QStringLiteral("Enabled")), QVariant(false));
}

void TestVokPicGif::keyPressCancelledByHost()
{
    // A key the control does not keep goes up to its parent, so the counter tells whether the key
    // got past the control.
    struct Host : QWidget {
        int keys = 0;
        void keyPressEvent(QKeyEvent*) override { ++keys; }
    } host;
    VokPicGif* control = new VokPicGif(&host);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // The window has to be on screen first, since focus is given to a widget in a shown window.
    control->setFocus();

    QTest::keyClick(control, Qt::Key_A, {}, 0);
    QCOMPARE(host.keys, 1);

    // The handler gets the character by reference and cancels it by setting 0; the key then goes
    // no further. B keeps its value and still arrives, so the cancelling applies to one character
    // and not to the connection.
    connect(control, &VokPicGif::KeyPress, control, [](int& keyAscii) {
        if (keyAscii == 'a')
            keyAscii = 0;
    });
    QTest::keyClick(control, Qt::Key_A);
    QCOMPARE(host.keys, 1);
    QTest::keyClick(control, Qt::Key_B);
    QCOMPARE(host.keys, 2);
}

void TestVokPicGif::showingAgainRaisesShowOkAndReloads()
{
    QWidget host;
    VokPicGif* control = new VokPicGif(&host);
    // A PNG is shown by the player, so one file proves both that the old player was replaced and
    // that the new one was filled and shown again.
    control->setBrxPicFile(fixture(QStringLiteral("pic.png")));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    control->hide();
    QPointer<media::MoviePlayer> before = control->ShockwaveFlash1();
    // Created after the first showing and the hiding, so the one event counted belongs to the
    // second showing.
    ShowOkRecorder shown(*control);
    control->show();
    QCOMPARE(shown.events.size(), 1);
    QVERIFY(before.isNull());
    QCOMPARE(shownChild(*control), QStringLiteral("ShockwaveFlash1"));
}

// The tests create widgets, so the main function has to set up a QApplication, which QTEST_MAIN
// does when the widgets module is in use. The include after it is needed because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestVokPicGif)
#include "tst_vokpicgif.moc"
