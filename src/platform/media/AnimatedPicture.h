// The animated-picture viewer: plays a GIF file's frames, stretched to its box.
#pragma once

#include <QLabel>

class QMovie;

namespace media {

class AnimatedPicture : public QLabel {
    Q_OBJECT
public:
    explicit AnimatedPicture(QWidget* parent = nullptr);
    ~AnimatedPicture() override;

    // Loads the file; the empty name unloads. Gives false when the file is
    // not an animation this viewer can read (the viewer is then empty).
    bool loadFile(const QString& path);
    void start();
    void stop();
    void clear();   // drops the frames shown

    QString fileName() const { return m_fileName; }
    bool isRunning() const;
    int frameCount() const;

private:
    QMovie* m_movie = nullptr;
    QString m_fileName;
};

} // namespace media
