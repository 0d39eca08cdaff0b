// Tells whether another copy of the program is running for this user.
#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace ui {

// Holds a lock file in the temporary folder for its lifetime. A lock left by
// a copy that ended without cleaning up (its process is gone) does not count.
class SingleInstanceGuard {
public:
    explicit SingleInstanceGuard(const QString& key = QStringLiteral("BrxTiKu"));
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    bool anotherCopyRunning() const { return m_anotherCopy; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_anotherCopy = false;
};

} // namespace ui
