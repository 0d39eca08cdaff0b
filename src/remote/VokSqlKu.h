// The server link: whether the central bank answers, and on which of the two
// configured connection strings. Every test reads the versions the server
// publishes and its clock, which becomes ServerToday. Beside it, the look-up
// of a remote paper's credit mark and the administration of remote papers.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

// Runs the server function ReadVb6SqlVersion on the connection string (its
// own connection, 15-second time-out, which bounds the whole check: a server
// that stops answering fails it within that time). Success sets RemoteProgramVersion,
// RemoteBaseVersion and ServerToday from the server; any failure sets the
// versions to 0 and ServerToday to EmptyDate. Shows no message.
bool ReadServerVersion(const QString& connStr);

// The same test for a connection string that is not the one in use (the
// update and private-server windows); same effects.
bool ServerReachable(const QString& connStr);

// Tests RemoteConnStr; when it fails and is not the backup string, switches
// RemoteConnStr to RemoteConnStrBackup for the rest of the run and tests that.
// False only after it has shown its own message.
bool EnsureRemoteConnection();

// The way into the update window FrmFar: refreshes the versions the server
// publishes (when the network is up, showing EnsureRemoteConnection's message
// on a failure) and shows a fresh FrmFar modally, by its name.
void OpenUpdateWindow();

// The credit mark 信誉度 of the paper on the server (0 to 9), -1 when the
// server has no such paper, -2 on a failure (an empty mark too).
std::int16_t GetRemotePaperCredit(const QString& paperNo);

// What an administrator does to a remote paper (the server checks the
// CurrentUser's password and level for each).
enum class PaperAdminAction {
    Audit,        // level 7: paper and questions marked 7, then recounted
    AuditError,   // level 7: the paper marked 4
    CreditMark,   // level 8: paper and questions marked with the value (level 8 writes 8)
    Price,        // level 9: the paper priced with the value and marked 9
    Delete,       // level 9: the questions, then the paper
};

// Runs the action on the paper in one call on the server, as CurrentUser.
// The value (0 to 9) serves the credit mark and the price; the stamp becomes
// 审核日期 where the action writes it. The result: the audit's recount (the
// new 总题数, -1 when the paper is gone), the mark or price written, 0 for the
// others; -2 when the server refused or failed, and then nothing changed.
int AdministerRemotePaper(PaperAdminAction action, const QString& paperNo, int value, const QDateTime& stamp);
