// Why a routine failed. Routines turn a database fault into their documented
// result (false, -1, an empty text); the user then sees a fixed message such
// as "程序代码或数据库出现错误，请通知程序员！". Each such place logs the cause
// here, so the message always has a reason in the log. Descriptions of
// db::Error are already masked; other texts are masked before they are logged.
#pragma once

#include "platform/db/Db.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLocalDb)    // brx.localdb: the local bank
Q_DECLARE_LOGGING_CATEGORY(lcRemoteDb)   // brx.remotedb: the central bank
Q_DECLARE_LOGGING_CATEGORY(lcFiles)      // brx.files: picture, help and bank files

namespace db {

// Logs "<routine>: <description>" as a warning under the category.
void logFault(const QLoggingCategory& category, const char* routine, const Error& error);
void logFault(const QLoggingCategory& category, const char* routine, const QString& description);

} // namespace db
