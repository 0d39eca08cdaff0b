// The current user's account on the central bank: the remote login, its
// commit into CurrentUser and the later refresh of the account values.
#pragma once

#include <QString>

// RemoteUserLogin's answer while the server refuses the account's password
// checks (too many failed ones lately).
inline constexpr int RemoteLoginLocked = -2;

// Checks the user number and password on the server, counts the login there
// (one more point, 登录日期 stamped by the server's clock) and stages the
// account in StagedUser, with the typed password as its 密码 and the previous
// login's date as its 登录日期, and the session key the server handed out.
// 1 accepted, 0 no such account or a wrong password (nothing written),
// RemoteLoginLocked, -1 the server could not be used.
int RemoteUserLogin(const QString& userNo, const QString& password);

// Copies the eight account values of StagedUser into CurrentUser, and the
// staged session key into the signed-in session.
void CommitRemoteLogin();

// What every remote routine proves the current user with on the server: the
// session key of his remote login while it is his and RemoteConnStr is the
// server that gave it, else his password. A key is not counted against the
// account's failed password checks, so a user already signed in is never
// refused for someone else's guesses. A window where the user types a
// password sends what was typed instead.
QString RemoteCredential();

// Reloads 用户号, 信誉度, 位关联, 虚拟金, 积分数, 加入日期 and 登录日期 of the
// account into CurrentUser, in this order (CurrentUser.密码 stays: the server
// never hands out a password). False when there is no such account or on an
// error, including an empty value among them; the values read before it stay.
bool RefreshUserFromServer(const QString& userNo);
