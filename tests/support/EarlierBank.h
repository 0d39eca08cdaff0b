// Banks of the earlier layout, for the tests of their conversion: 总题库 as
// one table, as banks were made before the questions moved into the tables
// behind a view (data/schema-questions.sql). Not a shipped path: the program
// only ever converts such banks.
#pragma once

#include <QString>
#include <QStringList>

// Replaces the question tables and view of the bank with the earlier single
// 总题库 table (empty) and its index. Empty text on success, else why not.
QString makeEarlierQuestionTable(const QString& connStr);

// Every schema object of the bank as "type name sql", by name: two banks with
// the same list have the same layout.
QStringList schemaEntries(const QString& connStr);
