// A lightweight image box: shows one picture stretched to its box (the
// aspect ratio is not kept) inside a thin single-line border, and reports
// mouse presses and releases on it.
#pragma once

#include <QImage>
#include <QWidget>

namespace media {

class ImageBox : public QWidget {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);

    // Reads a bitmap, JPEG, icon, cursor, PNG or TIFF file. The empty name
    // clears the box. A file that cannot be read clears it too and gives false.
    bool loadPicture(const QString& path);
    void setPicture(const QImage& picture);
    void clear();
    const QImage& picture() const { return m_picture; }

Q_SIGNALS:
    // Positions are pixels relative to the box's top-left corner.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
};

// Reads the first picture of a file; a null image when it cannot be read.
QImage readPicture(const QString& path);

} // namespace media
