// Routines of the remote profile windows on the central 用户表: the
// administrators' test, the account check of the login window and the
// password change. Each opens its own connection on RemoteConnStr, shows no
// message and turns every failure into its result.
#pragma once

#include "platform/db/Db.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The current user's row of the central 用户表 with these columns, for a
// profile page to show while it is open, positioned on the row. The server
// hands it out (brx_profile) only for the user's number and password, as the
// login role reads no personal column. No value when the row cannot be read
// (the cause is logged).
std::optional<db::Recordset> OpenCurrentUserRow(const QStringList& columns);

// A column of the profile and its new value.
using ProfileEdits = QList<QPair<QString, db::Value>>;

// Writes these columns, and only these, into the current user's central row
// on the connection of `row` (as OpenCurrentUserRow gave it), through
// brx_profile_save, which proves the user's number and password and takes
// only the columns the profile pages edit; what another session changed
// meanwhile in the others stays. Nothing is sent without edits. False, with
// nothing written, after an error, whose description is in `error` (and in
// the log).
bool SaveCurrentUserEdits(const db::Recordset& row, const ProfileEdits& edits, QString* error);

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
