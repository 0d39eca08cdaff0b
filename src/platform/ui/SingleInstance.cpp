#include "platform/ui/SingleInstance.h"

#include <QDir>
#include <QLockFile>

namespace ui {

SingleInstanceGuard::SingleInstanceGuard(const QString& key)
{
    // One lock per user: the temporary folder may be shared by every user
    // of the machine.
    const QString name = key + QLatin1Char('-') + QDir::home().dirName() + QLatin1String(".lock");
    m_lock = std::make_unique<QLockFile>(QDir::temp().filePath(name));
    m_lock->setStaleLockTime(0);   // a running copy's lock never goes stale by age
    if (!m_lock->tryLock(0)) {
        // Only a lock held by a live copy counts; a temporary folder we cannot
        // write to must not keep the program from starting.
        m_anotherCopy = m_lock->error() == QLockFile::LockFailedError;
    }
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

} // namespace ui
