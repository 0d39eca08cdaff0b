// The current user's account on the central bank: the remote login, its
// commit into CurrentUser and the later refresh of the account values.
#pragma once

#include <QString>

// Checks the user number and password on the server, counts the login there
// (one more point, 登录日期 stamped by the server's clock) and stages the
// account in StagedUser, with the typed password as its 密码 and the previous
// login's date as its 登录日期. 1 accepted, 0 no such account or a wrong
// password (nothing written), -1 the server could not be used.
int RemoteUserLogin(const QString& userNo, const QString& password);

// Copies the eight account values of StagedUser into CurrentUser.
void CommitRemoteLogin();

// Reloads 用户号, 信誉度, 位关联, 虚拟金, 积分数, 加入日期 and 登录日期 of the
// account into CurrentUser, in this order (CurrentUser.密码 stays: the server
// never hands out a password). False when there is no such account or on an
// error, including an empty value among them; the values read before it stay.
bool RefreshUserFromServer(const QString& userNo);
