// The media player: shows the file given as its movie. PNG and TIFF pictures
// are drawn stretched to the box; sound (wav, mp3) and video (avi, mpg, mov)
// play through Qt Multimedia. Flash movies cannot be played on this platform.
// The player is meant to be thrown away and created afresh for each file, so
// that nothing of the previous movie, sound or video goes on.
#pragma once

#include <QImage>
#include <QWidget>

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;

namespace media {

class MoviePlayer : public QWidget {
    Q_OBJECT
public:
    enum class Content { None, Picture, Sound, Video };

    explicit MoviePlayer(QWidget* parent = nullptr);
    ~MoviePlayer() override;

    // The file to show; the empty text for none.
    void setMovie(const QString& path);
    QString movie() const { return m_movie; }
    void play();
    void stopPlay();

    Content content() const { return m_content; }
    bool isPlaying() const;

    // The content a file would get, by its extension.
    static Content contentFor(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void unload();

    QString m_movie;
    Content m_content = Content::None;
    QImage m_picture;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
    QVideoWidget* m_video = nullptr;
};

} // namespace media
