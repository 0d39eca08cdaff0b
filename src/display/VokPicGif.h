// VokPicGif: the picture control of the question windows. It shows one file
// at a time (a still picture, an animated GIF, a sound or video file, or the
// label "无图片"), has a small and a big size chosen by its host, a zoom-in
// button that enlarges it and magnifies a still picture 1.6 times, a restore
// button, and panning of the magnified picture.
//
// Sizes set through BrxWidth, BrxHeight, BrxWidth9 and BrxHeight9 are pixels;
// every other place is in twips (15 to a pixel). Hosts place the control in
// their handler of BrxShowOk: Gfd below 2 means the small place, otherwise
// the big one. The settings are Qt properties under their own names, so a
// host may also set them with setProperty().
#pragma once

#include "platform/ui/Palette.h"

#include <QFont>
#include <QVariantMap>
#include <QWidget>

class QPushButton;
class QLabel;

namespace media {
class AnimatedPicture;
class ImageBox;
class MoviePlayer;
}

class VokPicGif : public QWidget {
    Q_OBJECT
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledSetting)
    Q_PROPERTY(QFont Font READ Font WRITE setFontSetting)
    Q_PROPERTY(int BackStyle READ BackStyle WRITE setBackStyle)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(int GcmdTop READ GcmdTop WRITE setGcmdTop)
    Q_PROPERTY(int GcmdTop9 READ GcmdTop9 WRITE setGcmdTop9)
    Q_PROPERTY(int GcmdLeft READ GcmdLeft WRITE setGcmdLeft)
    Q_PROPERTY(int GcmdLeft9 READ GcmdLeft9 WRITE setGcmdLeft9)
    Q_PROPERTY(int BrxHeight READ BrxHeight WRITE setBrxHeight)
    Q_PROPERTY(int BrxHeight9 READ BrxHeight9 WRITE setBrxHeight9)
    Q_PROPERTY(int BrxWidth READ BrxWidth WRITE setBrxWidth)
    Q_PROPERTY(int BrxWidth9 READ BrxWidth9 WRITE setBrxWidth9)
    Q_PROPERTY(QString BrxPicFile READ BrxPicFile WRITE setBrxPicFile)
    Q_PROPERTY(bool BrxBianDa READ BrxBianDa WRITE setBrxBianDa)
    Q_PROPERTY(bool BrxFangDa READ BrxFangDa WRITE setBrxFangDa)
    Q_PROPERTY(int BrxZorder READ BrxZorder WRITE setBrxZorder)
    Q_PROPERTY(int Gfd READ Gfd)

public:
    // Zoom states held in Gfd.
    enum ZoomState { Initial = 0, Small = 1, Big = 2, Magnified = 3 };

    // Error number of an attempt to set the read-only Gfd.
    static constexpr int ReadOnlyPropertyError = 382;

    explicit VokPicGif(QWidget* parent = nullptr);
    ~VokPicGif() override;

    // Standard properties: the control's own, or those of its label.
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 color);
    quint32 ForeColor() const { return m_foreColor; }
    void setForeColor(quint32 color);
    // The control's own setting; a disabled host does not change it.
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void setEnabledSetting(bool enabled);
    QFont Font() const;
    void setFontSetting(const QFont& font);
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int style);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    Q_INVOKABLE void Refresh();

    // Small size, state 1; big size, state 2. Both always give true. While
    // "无图片" shows there is nothing to enlarge: BrxBigPic keeps the size and
    // state (and still raises BrxShowOk), the zoom buttons stay hidden and
    // neither a press nor a pan does anything.
    Q_INVOKABLE bool BrxBegin();
    Q_INVOKABLE bool BrxBigPic();

    int GcmdTop() const { return m_gcmdTop; }
    void setGcmdTop(int value);
    int GcmdTop9() const { return m_gcmdTop9; }
    void setGcmdTop9(int value);
    int GcmdLeft() const { return m_gcmdLeft; }
    void setGcmdLeft(int value);
    int GcmdLeft9() const { return m_gcmdLeft9; }
    void setGcmdLeft9(int value);
    int BrxHeight() const { return m_brxHeight; }
    void setBrxHeight(int value);
    int BrxHeight9() const { return m_brxHeight9; }
    void setBrxHeight9(int value);
    int BrxWidth() const { return m_brxWidth; }
    void setBrxWidth(int value);
    int BrxWidth9() const { return m_brxWidth9; }
    void setBrxWidth9(int value);
    QString BrxPicFile() const { return m_brxPicFile; }
    void setBrxPicFile(const QString& path);
    bool BrxBianDa() const { return m_brxBianDa; }
    void setBrxBianDa(bool value);
    bool BrxFangDa() const { return m_brxFangDa; }
    void setBrxFangDa(bool value);
    int BrxZorder() const { return m_brxZorder; }
    void setBrxZorder(int value);
    int Gfd() const { return m_gfd; }
    // Gfd is read-only: this always refuses with ReadOnlyPropertyError and
    // changes nothing.
    int setGfd(int value);

    // The stored description of the settings: keys are the settings' names;
    // a missing key stands for its default. ReadProperties takes the values
    // as they are (no limits, no resize, no load); WriteProperties gives the
    // values that differ from their defaults.
    void InitProperties();
    void ReadProperties(const QVariantMap& stored);
    QVariantMap WriteProperties() const;
    static QVariantMap defaultProperties(const QFont& ambientFont);

    // The control's place in its host, in twips. Setting a dimension that
    // differs runs Resize (and so raises BrxShowOk) before it returns; an
    // unchanged one does nothing; moving never does. Hosts may also use
    // resize()/setGeometry(), which run Resize once while the control is
    // visible.
    int topTwips() const;
    int leftTwips() const;
    void setTopTwips(int twips);
    void setLeftTwips(int twips);
    int widthTwips() const;
    int heightTwips() const;
    void setWidthTwips(int twips);
    void setHeightTwips(int twips);

    // Loading: the file type ("JPG", "GIF", ...) or the empty text, and the
    // load itself (true when a viewer shows the file).
    static QString PicFileType(const QString& path);
    bool LoadPicFile(const QString& path);
    void PlayFlashFile(const QString& path);

    // Zoom buttons and pan.
    void PlaceZoomButtons();
    void Command1_Click();   // zoom in
    void Command2_Click();   // restore
    // Pointer events on the picture, X and Y in twips from its top-left corner.
    void Image1_MouseDown(int button, int shift, double x, double y);
    void Image1_MouseUp(int button, int shift, double x, double y);
    void PanBigImage();

    // Children, for hosts that need them and for inspection.
    media::ImageBox* Image1() const { return m_image1; }
    media::AnimatedPicture* AniGIF1() const { return m_aniGif1; }
    QLabel* Label1() const { return m_label1; }
    QPushButton* Command1() const { return m_command1; }
    QPushButton* Command2() const { return m_command2; }
    media::MoviePlayer* ShockwaveFlash1() const { return m_flash; }

Q_SIGNALS:
    void BrxShowOk();
    void Click();
    void DblClick();
    // Arguments by reference: a value that a handler changes goes back into
    // the control's own event (KeyAscii 0 swallows the character).
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int& Shift);
    void MouseDown(int& Button, int& Shift, float& X, float& Y);
    void MouseMove(int& Button, int& Shift, float& X, float& Y);
    void MouseUp(int& Button, int& Shift, float& X, float& Y);
    // A setting changed: the host's stored description should be rewritten.
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Initialize();
    void CreateFlashPlayer();
    void Resize();
    void Show();
    void applyBackground();
    void clearAnimation();
    void replacePlayerWithEmpty();
    void showNoPicture();
    void magnify(int bigWidth, int bigHeight);
    void setImagePointer(bool pointingHand);
    bool sizesEqual() const;
    bool magnifiable(const QString& type) const;
    void setDimension(bool width, int twips);
    bool forwardMouse(QMouseEvent* event, void (VokPicGif::*signal)(int&, int&, float&, float&));
    QFont ambientFont() const;

    media::ImageBox* m_image1 = nullptr;
    media::AnimatedPicture* m_aniGif1 = nullptr;
    QLabel* m_label1 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    media::MoviePlayer* m_flash = nullptr;

    quint32 m_backColor = 0x8000000F;
    quint32 m_foreColor = ui::colour::Grey128;   // the label's designed grey
    int m_backStyle = 1;
    int m_borderStyle = 0;

    int m_gcmdTop = 3;
    int m_gcmdTop9 = 3;
    int m_gcmdLeft = 33;
    int m_gcmdLeft9 = 33;
    int m_brxHeight = 210;
    int m_brxHeight9 = 738;
    int m_brxWidth = 280;
    int m_brxWidth9 = 1020;
    QString m_brxPicFile;
    bool m_brxBianDa = true;
    bool m_brxFangDa = true;
    int m_brxZorder = 0;
    int m_gfd = Initial;

    // Pan press and release points, twips relative to the picture. 32-bit:
    // a magnified picture is wider than 32767 twips on large screens.
    int m_pressX = 0;
    int m_pressY = 0;
    int m_releaseX = 0;
    int m_releaseY = 0;

    // False while the label "无图片" shows: nothing to enlarge, magnify or pan.
    bool m_hasPicture = false;
    bool m_settingSize = false;
    bool m_surfacePressed = false;
};
