/*
 * Shows one picture or media file at a time in a control with a small, a big and a magnified step.
 * LoadPicFile chooses among three child viewers by the file's extension, and a label stands in
 * when nothing can be shown. The step in m_gfd governs how Resize and PlaceZoomButtons arrange the
 * children, so it has to be right when they run. Sizes are stored in pixels but applied in twips,
 * and a changed size runs Resize, which ends with BrxShowOk to the host. In the magnified step the
 * picture overhangs the control and is panned by dragging or clicking.
 */
#include "display/VokPicGif.h"

#include "platform/media/AnimatedPicture.h"
#include "platform/media/ImageBox.h"
#include "platform/media/MoviePlayer.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>

#include <cstdlib>

using ui::moveTwips;
using ui::oleColor;
using ui::placeTwips;
using ui::resizeTwips;
using ui::roundTwips;
using ui::twipsGeometry;
using ui::TwipsPerPixel;
using ui::vbButton;
using ui::vbButtons;
using ui::vbKeyCode;
using ui::vbShift;

namespace {

constexpr double Magnification = 1.6;
constexpr int ClickThreshold = 60;          // twips; a smaller move is a click
constexpr int ButtonSize = 450;             // twips
// 30 twips more than ButtonSize, which leaves a gap of two pixels between the buttons.
constexpr int RestoreButtonOffset = 480;    // twips left of the zoom-in button
constexpr int LabelWidth = 4020;
constexpr int LabelHeight = 900;

// Limits that the setters keep.
constexpr int GcmdTopLimit = 1160;
// The offset limits hold for both signs; a negative left offset puts the zoom-in button beyond the
// control's right edge.
constexpr int GcmdLeftLimit = 1200;
constexpr int MaxHeightPixels = 1200;
constexpr int MaxWidthPixels = 1584;

const QString NoPictureText = QStringLiteral("无图片");

// Stored settings are 16-bit numbers.
int to16Bit(const QVariant& value)
{
    // Values outside the range are clamped, not wrapped: 40000 becomes 32767. A value that cannot
    // be read as a number counts as 0.
    return qBound(-32768, value.toInt(), 32767);
}

// Only spaces are trimmed, as the original's Trim did.
QString trimSpaces(const QString& text)
{
    // Tabs and line ends stay, unlike with QString::trimmed. For a text of blanks alone first
    // meets last and the result is empty.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

// The button pictures: a magnifier with a plus or a minus sign.
QIcon magnifierIcon(bool plus)
{
    QPixmap pixmap(30, 30);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    // The handle is drawn before the lens, so that the filled lens covers its inner end.
    painter.drawLine(QPointF(19, 19), QPointF(27, 27));
    painter.setPen(QPen(QColor(40, 40, 40), 2));
    painter.setBrush(QColor(220, 235, 255));
    painter.drawEllipse(QPointF(12, 12), 9, 9);
    painter.setPen(QPen(QColor(0, 0, 160), 2));
    painter.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
    if (plus)
        painter.drawLine(QPointF(12, 7.5), QPointF(12, 16.5));
    return QIcon(pixmap);
}

QPushButton* makeZoomButton(QWidget* parent, const QString& name, bool plus)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(magnifierIcon(plus));
    button->setIconSize(QSize(26, 26));
    // Without focus of its own, a clicked zoom button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    // Only the size matters here; PlaceZoomButtons gives the button its real place.
    placeTwips(button, 0, 0, ButtonSize, ButtonSize);
    return button;
}

bool isStillType(const QString& type)
{
    // The comparison is case-sensitive and relies on PicFileType giving upper case.
    return type == u"JPG" || type == u"BMP" || type == u"ICO" || type == u"CUR";
}

bool isPlayerPicture(const QString& type)
{
    // These two go to the player like sounds and videos, but LoadPicFile test-decodes them first.
    return type == u"PNG" || type == u"TIF";
}

// Types handed to the media player. SWF is not among them: Flash movies
// cannot be played on this platform and show the no-picture label.
bool isPlayerType(const QString& type)
{
    return isPlayerPicture(type) || type == u"WAV" || type == u"MP3" || type == u"AVI"
        || type == u"MPG" || type == u"MOV";
}

} // namespace

VokPicGif::VokPicGif(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("VokPicGif"));
    // Focus by Tab and by click, without which the key signals would not come.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);   // MouseMove is reported without a button held
    // This runs before the children are made; resizeEvent passes over it because the control is
    // not visible yet.
    resize(320, 240);   // designed extent, until a host sets a size

    m_image1 = new media::ImageBox(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setCursor(Qt::PointingHandCursor);
    m_image1->hide();

    m_aniGif1 = new media::AnimatedPicture(this);
    m_aniGif1->setObjectName(QStringLiteral("AniGIF1"));
    m_aniGif1->hide();

    m_label1 = new QLabel(NoPictureText, this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setFont(QFont(QStringLiteral("宋体"), 42));
    QPalette labelPalette = m_label1->palette();
    labelPalette.setColor(QPalette::WindowText, oleColor(m_foreColor, labelPalette));
    m_label1->setPalette(labelPalette);
    placeTwips(m_label1, 0, 0, LabelWidth, LabelHeight);

    m_command1 = makeZoomButton(this, QStringLiteral("Command1"), true);
    m_command2 = makeZoomButton(this, QStringLiteral("Command2"), false);
    m_command2->hide();
    connect(m_command1, &QPushButton::clicked, this, &VokPicGif::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &VokPicGif::Command2_Click);

    connect(m_image1, &media::ImageBox::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF at) {
                // The handlers work in twips, so the reported pixel position is scaled before it
                // is passed on.
                Image1_MouseDown(vbButton(button), vbShift(modifiers), at.x() * TwipsPerPixel,
                                 at.y() * TwipsPerPixel);
            });
    connect(m_image1, &media::ImageBox::mouseReleased, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF at) {
                Image1_MouseUp(vbButton(button), vbShift(modifiers), at.x() * TwipsPerPixel,
                               at.y() * TwipsPerPixel);
            });

    // Pointer events on the label and the viewers belong to them.
    m_label1->installEventFilter(this);
    m_aniGif1->installEventFilter(this);

    applyBackground();
    // The label and both viewers must exist by now, because the player is stacked beneath them.
    Initialize();
    // Fills the fields directly, so no PropertyChanged goes out and the control keeps its designed
    // extent.
    InitProperties();
}

VokPicGif::~VokPicGif() = default;

void VokPicGif::Initialize()
{
    CreateFlashPlayer();
}

// ---- standard properties -------------------------------------------------

void VokPicGif::setBackColor(quint32 color)
{
    // Stored and applied before the signal, so a listener that reads the property back gets the
    // new value.
    m_backColor = color;
    applyBackground();
    Q_EMIT PropertyChanged(QStringLiteral("BackColor"));
}

void VokPicGif::setForeColor(quint32 color)
{
    m_foreColor = color;
    QPalette p = m_label1->palette();
    p.setColor(QPalette::WindowText, oleColor(color, palette()));
    m_label1->setPalette(p);
    Q_EMIT PropertyChanged(QStringLiteral("ForeColor"));
}

void VokPicGif::setEnabledSetting(bool enabled)
{
    setEnabled(enabled);
    Q_EMIT PropertyChanged(QStringLiteral("Enabled"));
}

QFont VokPicGif::Font() const
{
    // The font has no field of its own: the label holds it, and WriteProperties reads it from
    // there.
    return m_label1->font();
}

void VokPicGif::setFontSetting(const QFont& font)
{
    m_label1->setFont(font);
    Q_EMIT PropertyChanged(QStringLiteral("Font"));
}

void VokPicGif::setBackStyle(int style)
{
    m_backStyle = style;
    applyBackground();
    Q_EMIT PropertyChanged(QStringLiteral("BackStyle"));
}

void VokPicGif::setBorderStyle(int style)
{
    m_borderStyle = style;
    update();
    Q_EMIT PropertyChanged(QStringLiteral("BorderStyle"));
}

void VokPicGif::Refresh()
{
    update();
}

void VokPicGif::applyBackground()
{
    QPalette p = palette();
    // The application's palette is passed rather than the control's own, whose Window colour this
    // very line replaces.
    p.setColor(QPalette::Window, oleColor(m_backColor, QApplication::palette()));
    setPalette(p);
    // Only style 1 fills the background; with other values the parent shows through.
    setAutoFillBackground(m_backStyle == 1);
    update();
}

void VokPicGif::paintEvent(QPaintEvent*)
{
    if (m_borderStyle != 1)
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so both are
    // cut by 1 to keep the right and bottom lines inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- own settings --------------------------------------------------------

void VokPicGif::setGcmdTop(int value)
{
    // Clamped without notice: 2000 is stored as 1160. The offset is in pixels, and the buttons
    // move only at the next PlaceZoomButtons.
    m_gcmdTop = qBound(-GcmdTopLimit, value, GcmdTopLimit);
    Q_EMIT PropertyChanged(QStringLiteral("GcmdTop"));
}

void VokPicGif::setGcmdTop9(int value)
{
    m_gcmdTop9 = qBound(-GcmdTopLimit, value, GcmdTopLimit);
    Q_EMIT PropertyChanged(QStringLiteral("GcmdTop9"));
}

void VokPicGif::setGcmdLeft(int value)
{
    m_gcmdLeft = qBound(-GcmdLeftLimit, value, GcmdLeftLimit);
    Q_EMIT PropertyChanged(QStringLiteral("GcmdLeft"));
}

void VokPicGif::setGcmdLeft9(int value)
{
    m_gcmdLeft9 = qBound(-GcmdLeftLimit, value, GcmdLeftLimit);
    Q_EMIT PropertyChanged(QStringLiteral("GcmdLeft9"));
}

void VokPicGif::setBrxHeight(int value)
{
    m_brxHeight = qBound(0, value, MaxHeightPixels);
    // The signal goes out before the resize, so a listener sees the new BrxHeight while the
    // control still has its old height.
    Q_EMIT PropertyChanged(QStringLiteral("BrxHeight"));
    // Applied at whichever zoom step the control is in; 210 pixels become 3150 twips.
    setHeightTwips(m_brxHeight * TwipsPerPixel);
}

void VokPicGif::setBrxHeight9(int value)
{
    // Only stored; BrxBigPic and Command1_Click apply it.
    m_brxHeight9 = qBound(0, value, MaxHeightPixels);
    Q_EMIT PropertyChanged(QStringLiteral("BrxHeight9"));
}

void VokPicGif::setBrxWidth(int value)
{
    m_brxWidth = qBound(0, value, MaxWidthPixels);
    Q_EMIT PropertyChanged(QStringLiteral("BrxWidth"));
    setWidthTwips(m_brxWidth * TwipsPerPixel);
}

void VokPicGif::setBrxWidth9(int value)
{
    m_brxWidth9 = qBound(0, value, MaxWidthPixels);
    Q_EMIT PropertyChanged(QStringLiteral("BrxWidth9"));
}

void VokPicGif::setBrxPicFile(const QString& path)
{
    // The path must be stored before loading, because PlaceZoomButtons, which LoadPicFile calls,
    // takes the file type from m_brxPicFile and not from the argument. There is no test for an
    // unchanged path, so setting the same one reads the file again.
    m_brxPicFile = path;
    Q_EMIT PropertyChanged(QStringLiteral("BrxPicFile"));
    LoadPicFile(path);
}

void VokPicGif::setBrxBianDa(bool value)
{
    m_brxBianDa = value;
    Q_EMIT PropertyChanged(QStringLiteral("BrxBianDa"));
    // Takes effect at once for a loaded picture; PlaceZoomButtons applies its further conditions
    // at the next layout.
    m_command1->setVisible(value && m_hasPicture);
    m_command2->setVisible(value && m_hasPicture && m_gfd > Small);
}

void VokPicGif::setBrxFangDa(bool value)
{
    // Only stored; it is asked when the buttons are next placed or the zoom-in button is clicked.
    m_brxFangDa = value;
    Q_EMIT PropertyChanged(QStringLiteral("BrxFangDa"));
}

void VokPicGif::setBrxZorder(int value)
{
    m_brxZorder = value;
    Q_EMIT PropertyChanged(QStringLiteral("BrxZorder"));
}

int VokPicGif::setGfd(int)
{
    // The step results from zooming and cannot be assigned: the argument is ignored and m_gfd
    // stays as it is.
    return ReadOnlyPropertyError;
}

// ---- stored description --------------------------------------------------

void VokPicGif::InitProperties()
{
    // These start values have to agree with defaultProperties, since WriteProperties leaves out
    // whatever equals that table.
    m_gcmdTop = 3;
    m_gcmdTop9 = 3;
    m_gcmdLeft = 33;
    m_gcmdLeft9 = 33;
    m_brxHeight = 210;
    m_brxHeight9 = 738;
    m_brxWidth = 280;
    m_brxWidth9 = 1020;
    m_brxPicFile.clear();
    m_brxBianDa = true;
    m_brxFangDa = true;
    m_brxZorder = 0;
    m_gfd = Initial;
}

QVariantMap VokPicGif::defaultProperties(const QFont& ambientFont)
{
    // ReadProperties falls back on this table and WriteProperties omits what matches it. Changing
    // a value here therefore changes what an already stored description without that key means.
    return {
        {QStringLiteral("BackColor"), quint32(0x8000000F)},
        {QStringLiteral("ForeColor"), quint32(0x80000012)},
        {QStringLiteral("Enabled"), true},
        {QStringLiteral("Font"), ambientFont},
        {QStringLiteral("BackStyle"), 1},
        {QStringLiteral("BorderStyle"), 0},
        {QStringLiteral("GcmdTop"), 3},
        {QStringLiteral("GcmdTop9"), 3},
        {QStringLiteral("GcmdLeft"), 33},
        {QStringLiteral("GcmdLeft9"), 33},
        {QStringLiteral("BrxHeight"), 210},
        {QStringLiteral("BrxHeight9"), 738},
        {QStringLiteral("BrxWidth"), 280},
        {QStringLiteral("BrxWidth9"), 1020},
        {QStringLiteral("BrxPicFile"), QString()},
        {QStringLiteral("BrxBianDa"), true},
        {QStringLiteral("BrxFangDa"), true},
        {QStringLiteral("BrxZorder"), 0},
        {QStringLiteral("Gfd"), 0},
    };
}

QFont VokPicGif::ambientFont() const
{
    // Asked anew at each read and write, so the default font follows the parent's present one.
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

void VokPicGif::ReadProperties(const QVariantMap& stored)
{
    const QVariantMap defaults = defaultProperties(ambientFont());
    const auto value = [&](const char* key) {
        const QString name = QString::fromLatin1(key);
        // The key's presence decides, not its value: a path stored as empty text stays empty
        // instead of counting as absent.
        return stored.contains(name) ? stored.value(name) : defaults.value(name);
    };

    m_backColor = value("BackColor").toUInt();
    m_foreColor = value("ForeColor").toUInt();
    QPalette labelPalette = m_label1->palette();
    labelPalette.setColor(QPalette::WindowText, oleColor(m_foreColor, palette()));
    m_label1->setPalette(labelPalette);
    setEnabled(value("Enabled").toBool());
    m_label1->setFont(value("Font").value<QFont>());
    m_backStyle = to16Bit(value("BackStyle"));
    m_borderStyle = to16Bit(value("BorderStyle"));
    applyBackground();

    // The fields are set without their setters, so nothing is signalled, resized or loaded here.
    // The file is loaded later by Show, and the small size is applied by BrxBegin.
    m_gcmdTop = to16Bit(value("GcmdTop"));
    m_gcmdTop9 = to16Bit(value("GcmdTop9"));
    m_gcmdLeft = to16Bit(value("GcmdLeft"));
    m_gcmdLeft9 = to16Bit(value("GcmdLeft9"));
    m_brxHeight = to16Bit(value("BrxHeight"));
    m_brxHeight9 = to16Bit(value("BrxHeight9"));
    m_brxWidth = to16Bit(value("BrxWidth"));
    m_brxWidth9 = to16Bit(value("BrxWidth9"));
    m_brxPicFile = value("BrxPicFile").toString();
    m_brxBianDa = value("BrxBianDa").toBool();
    m_brxFangDa = value("BrxFangDa").toBool();
    m_brxZorder = to16Bit(value("BrxZorder"));
    m_gfd = to16Bit(value("Gfd"));
}

QVariantMap VokPicGif::WriteProperties() const
{
    const QVariantMap current = {
        {QStringLiteral("BackColor"), m_backColor},
        {QStringLiteral("ForeColor"), m_foreColor},
        {QStringLiteral("Enabled"), Enabled()},
        {QStringLiteral("Font"), m_label1->font()},
        {QStringLiteral("BackStyle"), m_backStyle},
        {QStringLiteral("BorderStyle"), m_borderStyle},
        {QStringLiteral("GcmdTop"), m_gcmdTop},
        {QStringLiteral("GcmdTop9"), m_gcmdTop9},
        {QStringLiteral("GcmdLeft"), m_gcmdLeft},
        {QStringLiteral("GcmdLeft9"), m_gcmdLeft9},
        {QStringLiteral("BrxHeight"), m_brxHeight},
        {QStringLiteral("BrxHeight9"), m_brxHeight9},
        {QStringLiteral("BrxWidth"), m_brxWidth},
        {QStringLiteral("BrxWidth9"), m_brxWidth9},
        {QStringLiteral("BrxPicFile"), m_brxPicFile},
        {QStringLiteral("BrxBianDa"), m_brxBianDa},
        {QStringLiteral("BrxFangDa"), m_brxFangDa},
        {QStringLiteral("BrxZorder"), m_brxZorder},
        {QStringLiteral("Gfd"), m_gfd},
    };
    // A control left at its defaults gives an empty map; if only BrxWidth was changed to 300, the
    // map holds that one entry.
    const QVariantMap defaults = defaultProperties(ambientFont());
    QVariantMap written;
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        if (it.value() != defaults.value(it.key()))
            written.insert(it.key(), it.value());
    }
    return written;
}

// ---- size and lifecycle --------------------------------------------------

int VokPicGif::topTwips() const
{
    return ui::twipsGeometry(this).y();
}

int VokPicGif::leftTwips() const
{
    return ui::twipsGeometry(this).x();
}

void VokPicGif::setTopTwips(int twips)
{
    // The move sets both coordinates, so the present left is read back and passed along unchanged.
    moveTwips(this, leftTwips(), twips);
}

void VokPicGif::setLeftTwips(int twips)
{
    moveTwips(this, twips, topTwips());
}

int VokPicGif::widthTwips() const
{
    return width() * TwipsPerPixel;
}

int VokPicGif::heightTwips() const
{
    return height() * TwipsPerPixel;
}

void VokPicGif::setWidthTwips(int twips)
{
    setDimension(true, twips);
}

void VokPicGif::setHeightTwips(int twips)
{
    setDimension(false, twips);
}

// One dimension, the way a host's assignment works: an unchanged value costs
// nothing, a changed one runs Resize before returning, also while hidden.
void VokPicGif::setDimension(bool isWidth, int twips)
{
    // Compared in whole pixels, so a difference below a pixel is no change: 3150 and 3155 twips
    // both give 210. Negative sizes become 0.
    const int pixels = qMax(0, ui::twipsToPixels(twips));
    if (pixels == (isWidth ? width() : height()))
        return;
    {
        // While the control is visible, resize() calls resizeEvent before it returns. The guard
        // keeps that from running Resize too, so layout and BrxShowOk happen once per assignment.
        QScopedValueRollback guard(m_settingSize, true);
        if (isWidth)
            resize(pixels, height());
        else
            resize(width(), pixels);
    }
    Resize();
}

void VokPicGif::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A host's own resize of the visible control; hidden controls catch up
    // when they are shown.
    if (!m_settingSize && isVisible())
        Resize();
}

void VokPicGif::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; they must not reload the file and start a movie again.
    if (!event->spontaneous())
        Show();
}

void VokPicGif::Resize()
{
    const int cw = widthTwips();
    const int ch = heightTwips();
    resizeTwips(m_image1, cw, ch);
    resizeTwips(m_aniGif1, cw, ch);
    if (m_flash)
        resizeTwips(m_flash, cw, ch);
    // The label keeps its size and is centred. In a control narrower than the label the offset is
    // negative: 3600 twips give (3600 - 4020) / 2 = -210, an equal overhang on both sides.
    placeTwips(m_label1, roundTwips(cw / 2.0 - LabelWidth / 2.0), roundTwips(ch / 2.0 - LabelHeight / 2.0),
               LabelWidth, LabelHeight);
    // In the magnified step the picture's offset is left alone, since magnify and PanBigImage set
    // it.
    if (m_gfd <= Big)
        moveTwips(m_image1, 0, 0);
    moveTwips(m_aniGif1, 0, 0);
    if (m_flash)
        moveTwips(m_flash, 0, 0);
    PlaceZoomButtons();
    // Emitted last, so a host that places the control in answer finds the children already laid
    // out. A change of both width and height emits it twice, once for each dimension.
    Q_EMIT BrxShowOk();
}

void VokPicGif::Show()
{
    // The size is settled before loading, as the viewers are laid over the control's present
    // extent. Showing the control again rereads the file and starts an animation or movie from
    // anew.
    Resize();
    LoadPicFile(m_brxPicFile);
}

// ---- loading -------------------------------------------------------------

QString VokPicGif::PicFileType(const QString& rawPath)
{
    const QString path = trimSpaces(rawPath);
    // Empty text, or a first character below the blank such as a control character, counts as no
    // file.
    if (path.isEmpty() || path.at(0) < QChar(u' '))
        return {};
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || info.isHidden())
        return {};
    const QString name = info.fileName();
    // Names that begin with a character sorting before "0", such as "-", "(" or ".", are refused.
    if (name.isEmpty() || name.at(0) < QChar(u'0'))
        return {};
    // Only extensions of exactly three characters count: "q1.jpg" gives "JPG", while "q1.jpeg" has
    // no dot in that place and gives empty text.
    if (path.size() < 4 || path.at(path.size() - 4) != u'.')
        return {};
    return path.right(3).toUpper();
}

bool VokPicGif::LoadPicFile(const QString& rawPath)
{
    // Pictures are test-decoded before any viewer is changed, and `shown` stays false on failure,
    // so failures and unknown types meet in showNoPicture.
    const QString path = trimSpaces(rawPath);
    const QString type = PicFileType(path);
    const int cw = widthTwips();
    const int ch = heightTwips();
    bool shown = false;

    // A file that cannot be read shows the no-picture label: the previous
    // picture must not stay on screen as if it were this file's.
    if (isStillType(type)) {
        const QImage picture = media::readPicture(path);
        if (!picture.isNull()) {
            // The other viewers are emptied as well as hidden, so that no animation or sound goes
            // on behind the picture.
            clearAnimation();
            m_aniGif1->hide();
            replacePlayerWithEmpty();
            m_label1->hide();
            // The viewer may still have the magnified size and offset of the previous picture, so
            // it is laid over the whole control again.
            placeTwips(m_image1, 0, 0, cw, ch);
            m_image1->show();
            m_image1->setPicture(picture);
            shown = true;
        }
    } else if (type == u"GIF") {
        // A trial decode whose result is dropped, as the viewer reads the file itself. What
        // loadFile returns still decides, so a failure there also ends at the no-picture label.
        if (!media::readPicture(path).isNull()) {
            m_label1->hide();
            m_image1->hide();
            replacePlayerWithEmpty();
            placeTwips(m_aniGif1, 0, 0, cw, ch);
            m_aniGif1->show();
            shown = m_aniGif1->loadFile(path);
            m_aniGif1->start();
        }
    } else if (isPlayerType(type)) {
        // Sounds and videos are not tried beforehand and count as shown once handed to the player;
        // PNG and TIF must decode first.
        if (!isPlayerPicture(type) || !media::readPicture(path).isNull()) {
            m_label1->hide();
            m_image1->hide();
            clearAnimation();
            m_aniGif1->hide();
            PlayFlashFile(path);
            shown = true;
        }
    }
    if (!shown)
        showNoPicture();
    // Set before the buttons are placed, because without a picture they are hidden; enlarging and
    // panning ask this flag as well.
    m_hasPicture = shown;

    // A new file ends the magnification; the control keeps its big size.
    if (m_gfd > Big)
        m_gfd = Big;
    PlaceZoomButtons();
    return shown;
}

void VokPicGif::showNoPicture()
{
    // All three viewers are emptied, whichever was in use, so nothing of an earlier file can come
    // back with a later show().
    m_image1->clear();
    m_image1->hide();
    m_label1->show();
    clearAnimation();
    m_aniGif1->loadFile(QString());
    m_aniGif1->hide();
    replacePlayerWithEmpty();
}

void VokPicGif::clearAnimation()
{
    m_aniGif1->stop();
    m_aniGif1->clear();
}

void VokPicGif::replacePlayerWithEmpty()
{
    // Making the new player deletes the old one and so ends its playback. PlayFlashFile also shows
    // and starts the new one, hence the stop and hide after it.
    PlayFlashFile(QString());
    m_flash->stopPlay();
    m_flash->hide();
}

// The player is created afresh for every file, so that no movie, sound or
// video of the previous file goes on.
void VokPicGif::PlayFlashFile(const QString& path)
{
    // Deleting a null pointer does nothing. The replacement starts bare, so its name, event filter
    // and place are set again each time.
    delete m_flash;
    m_flash = new media::MoviePlayer(this);
    m_flash->setObjectName(QStringLiteral("ShockwaveFlash1"));
    m_flash->installEventFilter(this);
    placeTwips(m_flash, 0, 0, widthTwips(), heightTwips());
    m_flash->show();
    m_flash->setMovie(path);
    m_flash->play();
    // The raised player also covers the zoom buttons; LoadPicFile therefore places the buttons
    // afterwards, which brings them back to the front.
    m_flash->raise();
}

void VokPicGif::CreateFlashPlayer()
{
    // The first player stays hidden and at the bottom, unlike those of PlayFlashFile. Raising the
    // label, the picture and the animation in turn leaves the animation on top, and the zoom
    // buttons beneath until PlaceZoomButtons raises them.
    m_flash = new media::MoviePlayer(this);
    m_flash->setObjectName(QStringLiteral("ShockwaveFlash1"));
    m_flash->installEventFilter(this);
    placeTwips(m_flash, 0, 0, widthTwips(), heightTwips());
    m_flash->hide();
    m_flash->setMovie(QString());
    m_flash->lower();
    m_label1->raise();
    m_image1->raise();
    m_aniGif1->raise();
}

// ---- zoom ----------------------------------------------------------------

bool VokPicGif::sizesEqual() const
{
    // Equal sizes leave no separate big step, so zooming in goes straight to the magnified one if
    // the type allows it.
    return m_brxWidth == m_brxWidth9 && m_brxHeight == m_brxHeight9;
}

bool VokPicGif::magnifiable(const QString& type) const
{
    // Icons, cursors, animations and player files stop at the big step.
    return (type == u"JPG" || type == u"BMP") && m_brxFangDa;
}

void VokPicGif::setImagePointer(bool pointingHand)
{
    // The hand marks a picture that can be panned.
    m_image1->setCursor(pointingHand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool VokPicGif::BrxBegin()
{
    // The sizes are compared before anything changes. A differing dimension runs Resize, which
    // emits BrxShowOk; when neither differs the signal is emitted at the end instead, so the host
    // hears it in either case.
    const int sw = m_brxWidth * TwipsPerPixel;
    const int sh = m_brxHeight * TwipsPerPixel;
    const int cw = widthTwips();
    const int ch = heightTwips();
    // Set before the resizing, because Resize places the picture and the buttons by this step.
    m_gfd = Small;
    setImagePointer(false);
    if (sw != cw)
        setWidthTwips(sw);
    if (sh != ch)
        setHeightTwips(sh);
    // With unchanged sizes no Resize runs, so the buttons are brought to their small-step state
    // here.
    m_command1->raise();
    m_command1->setEnabled(true);
    m_command2->hide();
    if (sw == cw && sh == ch)
        Q_EMIT BrxShowOk();
    return true;
}

bool VokPicGif::BrxBigPic()
{
    // Nothing to enlarge: the host hears BrxShowOk and keeps its place.
    if (!m_hasPicture) {
        Q_EMIT BrxShowOk();
        return true;
    }
    const int bw = m_brxWidth9 * TwipsPerPixel;
    const int bh = m_brxHeight9 * TwipsPerPixel;
    const int cw = widthTwips();
    const int ch = heightTwips();
    m_gfd = Big;
    setImagePointer(false);
    if (bw != cw)
        setWidthTwips(bw);
    if (bh != ch)
        setHeightTwips(bh);
    // Needed even though Resize places the buttons too: when the size is already the big one, only
    // the step has changed and no Resize has run.
    PlaceZoomButtons();
    if (bw == cw && bh == ch)
        Q_EMIT BrxShowOk();
    return true;
}

void VokPicGif::PlaceZoomButtons()
{
    // The type is looked up on disk each time, so a file removed since it was loaded gives an
    // empty type here and no longer counts as JPG or BMP.
    const QString type = PicFileType(m_brxPicFile);
    const bool jpgOrBmp = type == u"JPG" || type == u"BMP";
    int top = 0;
    int left = 0;
    if (m_gfd <= Small) {
        top = m_gcmdTop * TwipsPerPixel;
        // The left offset counts from the right edge: 280 pixels wide with an offset of 33 puts
        // the button at 247, and its 30 pixels leave 3 free.
        left = widthTwips() - m_gcmdLeft * TwipsPerPixel;
        m_command1->setEnabled(true);
        m_command2->hide();
    } else {
        top = m_gcmdTop9 * TwipsPerPixel;
        left = widthTwips() - m_gcmdLeft9 * TwipsPerPixel;
        // Beyond the small step zooming in is off, unless a JPG or BMP in the big step can still
        // be magnified.
        m_command1->setEnabled(false);
        m_command2->show();
        if (m_gfd == Big && jpgOrBmp && m_brxFangDa)
            m_command1->setEnabled(true);
    }
    placeTwips(m_command1, left, top, ButtonSize, ButtonSize);
    m_command1->raise();
    placeTwips(m_command2, left - RestoreButtonOffset, top, ButtonSize, ButtonSize);
    if (!m_command2->isHidden())
        m_command2->raise();

    // This has the last word over the visibility set above. The buttons need permission, a loaded
    // picture and something to offer, either a JPG or BMP or two differing sizes; a GIF with equal
    // sizes gets none.
    if (m_brxBianDa && m_hasPicture && (jpgOrBmp || !sizesEqual())) {
        m_command1->show();
        m_command2->setVisible(m_gfd > Small);
    } else {
        m_command1->hide();
        m_command2->hide();
    }
}

void VokPicGif::Command1_Click()
{
    if (!m_hasPicture)
        return;
    // isHidden asks for the viewer's own flag, which holds even while the control itself is
    // hidden. The viewers stay hidden during the change, and the one that was shown returns at the
    // end.
    const bool imageShown = !m_image1->isHidden();
    const bool playerShown = m_flash && !m_flash->isHidden();
    m_image1->hide();
    if (m_flash)
        m_flash->hide();

    const bool canMagnify = magnifiable(PicFileType(m_brxPicFile));
    // Off unless a further step remains; the branch to the big step turns it on again for a
    // picture that can be magnified.
    m_command1->setEnabled(false);
    const int bw = m_brxWidth9 * TwipsPerPixel;
    const int bh = m_brxHeight9 * TwipsPerPixel;

    // From the small step with two differing sizes the first click leads to Big and the second to
    // Magnified. With equal sizes the first click already magnifies a JPG or BMP, while other
    // types keep their step.
    if (m_gfd <= Small && !sizesEqual()) {
        m_gfd = Big;
        setImagePointer(false);
        setWidthTwips(bw);
        setHeightTwips(bh);
        moveTwips(m_image1, 0, 0);
        if (canMagnify)
            m_command1->setEnabled(true);
    } else if (m_gfd <= Big) {
        // The resizing has to come before magnify, because Resize sets the picture to the
        // control's own size and would undo the magnification.
        setWidthTwips(bw);
        setHeightTwips(bh);
        if (canMagnify) {
            m_gfd = Magnified;
            magnify(bw, bh);
        } else {
            moveTwips(m_image1, 0, 0);
            setImagePointer(false);
        }
    }

    m_image1->setVisible(imageShown);
    if (m_flash)
        m_flash->setVisible(playerShown);
    m_command1->raise();
    m_command2->show();
    m_command2->raise();
}

// The picture grows 1.6 times and is centred, so it overhangs on every side.
void VokPicGif::magnify(int bigWidth, int bigHeight)
{
    // A big size of 15300 x 11070 twips gives a picture of 24480 x 17712, placed at -4590, -3321.
    const int mw = roundTwips(bigWidth * Magnification);
    const int mh = roundTwips(bigHeight * Magnification);
    placeTwips(m_image1, roundTwips((widthTwips() - mw) / 2.0), roundTwips((heightTwips() - mh) / 2.0),
               mw, mh);
    setImagePointer(true);
}

void VokPicGif::Command2_Click()
{
    const bool imageShown = !m_image1->isHidden();
    const bool playerShown = m_flash && !m_flash->isHidden();
    m_image1->hide();
    if (m_flash)
        m_flash->hide();

    // Leads back to small in one click, from the big and the magnified step alike.
    m_gfd = Small;
    setImagePointer(false);
    setWidthTwips(m_brxWidth * TwipsPerPixel);
    setHeightTwips(m_brxHeight * TwipsPerPixel);
    // With equal sizes the two setters find nothing to change and run no Resize, so it is called
    // here to bring a magnified picture back to the control's size.
    if (sizesEqual())
        Resize();

    m_image1->setVisible(imageShown);
    if (m_flash)
        m_flash->setVisible(playerShown);
    m_command1->raise();
    m_command1->setEnabled(true);
    m_command2->hide();
}

// ---- pan -----------------------------------------------------------------

void VokPicGif::Image1_MouseDown(int, int, double x, double y)
{
    // Kept until the release, which needs both points to tell a drag from a click.
    m_pressX = roundTwips(x);
    m_pressY = roundTwips(y);
}

void VokPicGif::Image1_MouseUp(int, int, double x, double y)
{
    m_releaseX = roundTwips(x);
    m_releaseY = roundTwips(y);
    // The picture moves only on release; it does not follow the pointer during the drag.
    PanBigImage();
}

// A drag moves the grabbed point to the release point; a click (less than
// 60 twips of movement) moves the point under the control's centre there.
// The picture never leaves a gap at the control's top or left edge, nor at
// its bottom or right edge.
void VokPicGif::PanBigImage()
{
    if (m_gfd < Magnified || !m_hasPicture)
        return;
    // The picture stands still between press and release, so the difference of the two points is
    // the distance dragged.
    int dy = m_releaseY - m_pressY;
    int dx = m_releaseX - m_pressX;
    const int ch = heightTwips();
    const int cw = widthTwips();
    const QRect picture = twipsGeometry(m_image1);
    const int ih = picture.height();
    const int iw = picture.width();
    // Panning needs an overhang in at least one direction.
    if (!(iw > cw || ih > ch))
        return;
    const int top = picture.y();
    const int left = picture.x();
    if (std::abs(dy) < ClickThreshold && std::abs(dx) < ClickThreshold) {
        // With a control 6000 high and a picture 9600 high at top -1800, the point under the
        // centre is 3000 + 1800 = 4800. A click at 5800 gives dy = 1000 and a new top of -800.
        dy = roundTwips(m_releaseY - (ch / 2.0 - top));
        dx = roundTwips(m_releaseX - (cw / 2.0 - left));
    }
    int newTop = top + dy;
    if (newTop > 0)
        newTop = 0;
    // The lowest top is the control's height less the picture's: 6000 - 9600 = -3600 puts the
    // bottom edges together.
    if (newTop < ch - ih)
        newTop = ch - ih;
    int newLeft = left + dx;
    if (newLeft > 0)
        newLeft = 0;
    if (newLeft < cw - iw)
        newLeft = cw - iw;
    moveTwips(m_image1, newLeft, newTop);
}

// ---- events of the control's own surface ---------------------------------

bool VokPicGif::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the event here, so a click on the label, the animation or the player
    // raises no Click or MouseDown of the control. The picture viewer has no such filter, because
    // panning needs its press and release.
    Q_UNUSED(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return true;   // a child's pointer events are not the control's
    default:
        return false;
    }
}

bool VokPicGif::forwardMouse(QMouseEvent* event, void (VokPicGif::*signal)(int&, int&, float&, float&))
{
    // A move has no button of its own, so it reports those held down; a press or release reports
    // the one that changed.
    int button = event->type() == QEvent::MouseMove ? vbButtons(event->buttons()) : vbButton(event->button());
    int shift = vbShift(event->modifiers());
    // The signal gets references to these local values, so what a host writes into them is dropped
    // here.
    float x = float(event->position().x() * TwipsPerPixel);
    float y = float(event->position().y() * TwipsPerPixel);
    (this->*signal)(button, shift, x, y);
    event->accept();
    return true;
}

void VokPicGif::mousePressEvent(QMouseEvent* event)
{
    // Remembered so that a release counts as a click only if the press came to this surface too.
    m_surfacePressed = true;
    forwardMouse(event, &VokPicGif::MouseDown);
}

void VokPicGif::mouseMoveEvent(QMouseEvent* event)
{
    forwardMouse(event, &VokPicGif::MouseMove);
}

void VokPicGif::mouseReleaseEvent(QMouseEvent* event)
{
    forwardMouse(event, &VokPicGif::MouseUp);
    // The release must also lie within the control: pressing, dragging out and letting go gives
    // MouseUp without Click.
    const bool click = m_surfacePressed && rect().contains(event->position().toPoint());
    m_surfacePressed = false;
    if (click)
        Q_EMIT Click();
}

void VokPicGif::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press of a double click here and not to mousePressEvent, so the flag
    // stays false and the release that follows gives no second Click.
    event->accept();
    Q_EMIT DblClick();
}

void VokPicGif::keyPressEvent(QKeyEvent* event)
{
    int keyCode = vbKeyCode(event->key());
    int shift = vbShift(event->modifiers());
    // KeyDown goes out before KeyPress, and also for keys without text, such as the arrow keys.
    Q_EMIT KeyDown(keyCode, shift);
    const QString text = event->text();
    if (!text.isEmpty()) {
        // Only the first UTF-16 unit of the text is reported. Of the values a host may set, only 0
        // has an effect; another character is not taken up.
        int keyAscii = text.at(0).unicode();
        Q_EMIT KeyPress(keyAscii);
        if (keyAscii == 0) {
            event->accept();   // the host cancelled the character
            return;
        }
    }
    // The base class leaves a key it does not use unaccepted, so it travels on to the parent and
    // the window can still act on it.
    QWidget::keyPressEvent(event);
}

void VokPicGif::keyReleaseEvent(QKeyEvent* event)
{
    int keyCode = vbKeyCode(event->key());
    int shift = vbShift(event->modifiers());
    Q_EMIT KeyUp(keyCode, shift);
    QWidget::keyReleaseEvent(event);
}
