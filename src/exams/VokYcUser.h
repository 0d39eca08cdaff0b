// Routines of the remote profile windows on the central 用户表: the
// administrators' test, the account check of the login window and the
// password change. Each opens its own connection on RemoteConnStr, shows no
// message and turns every failure into its result.
#pragma once

#include "platform/db/Db.h"

#include <QString>
#include <QStringList>

#include <optional>

// The current user's row of the central 用户表 with these columns, for a
// profile page to hold while it is open: on a connection of its own (the data
// layer's default time-out), positioned on the row, in batch mode, and able to
// write the `writable` columns only. No value when the row is missing or
// cannot be read (the cause is logged).
std::optional<db::Recordset> OpenCurrentUserRow(const QStringList& columns, const QStringList& writable);

// The current user is either administrator account with level 8 or more.
bool IsRemoteAdministrator();

// 1 when the server holds an account with this user number (any ASCII letter
// case, as the login looks it up), 0 when not, -1 when it cannot be asked.
int RemoteAccountExists(const QString& userNo);

// Changes the account's password on the server, which checks it. An
// administrator proves his rights with his own number and RemoteCredential()
// and need not know the old password (the server refuses a change of the
// first administrator account by anyone else); anyone else must give it.
// 0 no such account, 1 old password wrong, 2 changed, -1 error (the server
// unreachable, or a new password it refuses).
int ChangeRemotePassword(const QString& userNo, const QString& oldPassword, const QString& newPassword);
