/*
 * Draws one picture stretched over the whole widget, ignoring its proportions, and reports mouse
 * presses and releases as signals. Loading and clearing both end in setPicture(), which schedules
 * the repaint.
 */
#include "platform/media/ImageBox.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

namespace media {

QImage readPicture(const QString& path)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    // The format comes from the file's bytes, so a PNG named .jpg still loads.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

ImageBox::ImageBox(QWidget* parent)
    : QWidget(parent)
{
}

bool ImageBox::loadPicture(const QString& path)
{
    const QImage picture = readPicture(path);
    setPicture(picture);
    // A failed read has already replaced the old picture with a null one; an empty path also
    // clears the box but counts as success.
    return path.isEmpty() || !picture.isNull();
}

void ImageBox::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void ImageBox::clear()
{
    setPicture({});
}

void ImageBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_picture.isNull())
        painter.drawImage(rect(), m_picture);
    painter.setPen(palette().color(QPalette::WindowText));
    // A one-pixel outline reaches one pixel past the rectangle's size: at width 100, the reduced
    // 99 puts the right edge at x = 99, still inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ImageBox::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    Q_EMIT mousePressed(event->button(), event->modifiers(), event->position());
}

void ImageBox::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    Q_EMIT mouseReleased(event->button(), event->modifiers(), event->position());
}

// Mouse events on the picture belong to the picture; none reaches the parent.
void ImageBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void ImageBox::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

} // namespace media
