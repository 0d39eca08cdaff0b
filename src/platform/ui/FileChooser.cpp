/*
 * Asks for a file through Qt's dialog, unless a FileChooserRecorder is installed, which then logs
 * the request and supplies the answer.
 */
#include "platform/ui/FileChooser.h"

#include <QFileDialog>

namespace ui {

namespace {
FileChooserRecorder* g_recorder = nullptr;
}

QString chooseOpenFile(QWidget* parent, const QString& title, const QString& filter, const QString& startFolder)
{
    if (g_recorder) {
        g_recorder->m_requests.append({title, filter, startFolder});
        return g_recorder->m_answers.isEmpty() ? QString() : g_recorder->m_answers.dequeue();
    }
    return QFileDialog::getOpenFileName(parent, title, startFolder, filter);
}

FileChooserRecorder::FileChooserRecorder()
    : m_previous(g_recorder)
{
    g_recorder = this;
}

FileChooserRecorder::~FileChooserRecorder()
{
    // Recorders nest through m_previous, so they must be destroyed in reverse order of creation.
    g_recorder = m_previous;
}

} // namespace ui
