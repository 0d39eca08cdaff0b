// Fonts and standard texts for a Chinese interface on Linux.
#pragma once

class QCoreApplication;

namespace ui {

// Maps the font names the windows use (宋体, 新宋体, 隶书, Times New Roman,
// Arial, MS Sans Serif) to installed fonts, and gives the application a CJK
// font so Chinese shows everywhere.
void installFontSubstitutions();

// Qt's own Chinese texts (standard buttons 确定, 取消, 是, 否; the file
// dialog). False when the translation file is missing.
bool installChineseTranslations(QCoreApplication& app);

} // namespace ui
