#pragma once
#include <QString>

namespace tools {

// Creates a new encrypted local bank at `path` (which must not exist) with
// the schema and the shipped rows: the configuration row, the single-machine
// user and the five classification lists.
//
// `centralConninfo`, when given, is the central bank's connection string; it
// is stored enciphered with the installation's cipher key in both connection
// columns of the configuration row (main and backup), so the new bank reaches
// that server at once. Without it both columns stay empty.
//
// Returns an empty text on success, else what went wrong; a failed bank
// leaves no file behind.
QString makeLocalBank(const QString& path, const QString& password, const QString& centralConninfo = {});

// Copies what an installation keeps beside the program for the central bank
// from `fromDir` (the install/ folder that server/setup.sh fills) into
// `programFolder`: the authority, the login role's certificate and its key,
// the key readable by its owner only, as libpq demands. Returns an empty text
// on success, else what went wrong.
QString installCentralCertificates(const QString& fromDir, const QString& programFolder);

// The SQL scripts the bank is made from (embedded resources); 总题库 comes
// from the core's QuestionLayoutSql().
QString localSchemaSql();
QString localRowsSql();

} // namespace tools
