/*
 * Wraps a QMovie in a label that scales each frame to its own size. Loading shows the first frame
 * at rest, and playback waits for start(); with nothing loaded, starting and stopping do nothing.
 */
#include "platform/media/AnimatedPicture.h"

#include <QMovie>

namespace media {

AnimatedPicture::AnimatedPicture(QWidget* parent)
    : QLabel(parent)
{
    setScaledContents(true);
    setAlignment(Qt::AlignCenter);
}

AnimatedPicture::~AnimatedPicture() = default;

bool AnimatedPicture::loadFile(const QString& path)
{
    clear();
    if (path.isEmpty())
        return true;
    auto* movie = new QMovie(path, QByteArray(), this);
    // Decoding the first frame here rejects a file whose header is readable but whose picture data
    // is not.
    if (!movie->isValid() || !movie->jumpToFrame(0)) {
        delete movie;
        return false;
    }
    m_movie = movie;
    m_fileName = path;
    setMovie(m_movie);
    return true;
}

void AnimatedPicture::start()
{
    if (m_movie)
        m_movie->start();
}

void AnimatedPicture::stop()
{
    if (m_movie)
        m_movie->stop();
}

void AnimatedPicture::clear()
{
    // The label lets go of the movie before it is deleted.
    QLabel::clear();
    delete m_movie;
    m_movie = nullptr;
    m_fileName.clear();
}

bool AnimatedPicture::isRunning() const
{
    return m_movie && m_movie->state() == QMovie::Running;
}

int AnimatedPicture::frameCount() const
{
    return m_movie ? m_movie->frameCount() : 0;
}

} // namespace media
