// The program's help document, opened with F1 in a viewer of its own. The
// document is HTML beside the program; a help file given with another
// extension (the compiled .CHM name) is looked for under the same name with
// .html or .htm.
#pragma once

#include <QString>

class QWidget;

namespace ui {

void setHelpFile(const QString& path);
// The HTML file that F1 opens: "" when none of the candidates exists.
QString helpDocument();

// Opens the viewer (objectName "HelpViewer") over the window in front, or
// brings it forward when it is already open there. A missing document gives
// a message instead. Returns the viewer, nullptr when the message showed.
QWidget* showHelp();

// An application-wide F1 key that runs showHelp(), in every window. The help
// buttons that sent F1 call showHelp() themselves.
void installHelpKey();

} // namespace ui
