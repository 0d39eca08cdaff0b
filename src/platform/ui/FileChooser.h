// The open-file dialog. Tests queue the paths a user would choose.
#pragma once

#include <QList>
#include <QQueue>
#include <QString>

class QWidget;

namespace ui {

// The chosen file's path; empty when the user cancels.
QString chooseOpenFile(QWidget* parent, const QString& title, const QString& filter,
                       const QString& startFolder = {});

struct FileChoiceRequest {
    QString title;
    QString filter;
    QString startFolder;
};

// Test double: installed for its lifetime. Answers from the queue; with the
// queue empty the user cancels ("").
class FileChooserRecorder {
public:
    FileChooserRecorder();
    ~FileChooserRecorder();
    FileChooserRecorder(const FileChooserRecorder&) = delete;
    FileChooserRecorder& operator=(const FileChooserRecorder&) = delete;

    void queueAnswer(const QString& path) { m_answers.enqueue(path); }
    const QList<FileChoiceRequest>& requests() const { return m_requests; }

private:
    friend QString chooseOpenFile(QWidget*, const QString&, const QString&, const QString&);
    FileChooserRecorder* m_previous = nullptr;
    QQueue<QString> m_answers;
    QList<FileChoiceRequest> m_requests;
};

} // namespace ui
