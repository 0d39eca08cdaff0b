/*
 * Compares a file's first eight bytes with the JPEG, GIF and PNG signatures.
 */
#include "platform/ui/PictureSniffer.h"

#include <QFile>

namespace ui {

QString sniffPictureType(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(8);
    if (head.startsWith(QByteArray("\xFF\xD8\xFF", 3)))
        return QStringLiteral("jpg");
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return QStringLiteral("gif");
    // The PNG signature fills all eight bytes, so a shorter file cannot match.
    if (head == QByteArray("\x89PNG\r\n\x1A\n", 8))
        return QStringLiteral("png");
    return {};
}

} // namespace ui
