/*
 * Shows one file at a time, either as a painted picture or through a QMediaPlayer with its audio
 * and video outputs. setMovie first drops whatever was held, then picks the kind of content from
 * the extension and builds just the objects that kind needs. The pointers and the image that stay
 * null tell play, stopPlay, paintEvent and resizeEvent that there is nothing for them to do.
 * Setting a movie does not start it; that waits for play.
 */
#include "platform/media/MoviePlayer.h"

#include "platform/media/ImageBox.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QPainter>
#include <QUrl>
#include <QVideoWidget>

namespace media {

MoviePlayer::MoviePlayer(QWidget* parent)
    : QWidget(parent)
{
}

MoviePlayer::~MoviePlayer()
{
    unload();
}

MoviePlayer::Content MoviePlayer::contentFor(const QString& path)
{
    // Only the part after the last dot counts, in either case: "clip.old.MOV" gives "mov".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"png" || suffix == u"tif" || suffix == u"tiff")
        return Content::Picture;
    if (suffix == u"wav" || suffix == u"mp3")
        return Content::Sound;
    if (suffix == u"avi" || suffix == u"mpg" || suffix == u"mov")
        return Content::Video;
    return Content::None;
}

void MoviePlayer::setMovie(const QString& path)
{
    unload();
    m_movie = path;
    m_content = path.isEmpty() ? Content::None : contentFor(path);
    switch (m_content) {
    case Content::None:
        break;
    case Content::Picture:
        m_picture = readPicture(path);
        break;
    case Content::Video:
        m_video = new QVideoWidget(this);
        m_video->setGeometry(rect());
        m_video->show();
        [[fallthrough]];
    // Video needs the same player and audio output as sound. m_video is set only when the video
    // case fell through to here, so sound gets no video output.
    case Content::Sound:
        m_audio = new QAudioOutput(this);
        m_player = new QMediaPlayer(this);
        m_player->setAudioOutput(m_audio);
        if (m_video)
            m_player->setVideoOutput(m_video);
        m_player->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        break;
    }
    update();
}

void MoviePlayer::play()
{
    if (m_player)
        m_player->play();
}

void MoviePlayer::stopPlay()
{
    if (m_player)
        m_player->stop();
}

bool MoviePlayer::isPlaying() const
{
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

void MoviePlayer::unload()
{
    // The player is stopped and deleted before the outputs it was given, so it never runs with one
    // of them gone.
    if (m_player) {
        m_player->stop();
        delete m_player;
        m_player = nullptr;
    }
    delete m_audio;
    m_audio = nullptr;
    delete m_video;
    m_video = nullptr;
    m_picture = {};
    m_content = Content::None;
}

void MoviePlayer::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(rect(), m_picture);
}

void MoviePlayer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_video)
        m_video->setGeometry(rect());
}

} // namespace media
