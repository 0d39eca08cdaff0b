// The real format of a picture file, read from its first bytes rather than
// trusted from its name.
#pragma once

#include <QString>

namespace ui {

// "jpg", "gif" or "png"; "" for any other, unreadable, empty or cut-short file.
QString sniffPictureType(const QString& path);

} // namespace ui
