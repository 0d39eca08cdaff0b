// Helpers shared by the core's database routines (not for other folders;
// what every folder's routines share is in core/DataAccess.h).
#pragma once

#include "core/DataAccess.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace core_detail {

// 总题库 is a view; the routines that write in bulk or on every answer write
// the tables behind it directly (data/schema-questions.sql).
inline const QString QuestionTable = QStringLiteral("总题库");
inline const QString QuestionScopeTable = QStringLiteral("总题库_范围");     // 发表号, 试卷号, codes, 排序
inline const QString QuestionCountTable = QStringLiteral("总题库_答题");     // 答题数, 答对数
inline const QString QuestionKeyTable = QStringLiteral("总题库_随机");       // 随机数
inline const QString QuestionBodyTable = QStringLiteral("总题库_正文");      // every other column
inline const QString QuestionPictureTable = QStringLiteral("总题库_位图");   // 位图, 位图2
inline const QStringList QuestionLayoutTables{QuestionScopeTable, QuestionCountTable, QuestionKeyTable,
                                              QuestionBodyTable, QuestionPictureTable};
// The key 题号 shared by the four tables, of the question whose 发表号 is the parameter.
inline const QString QuestionKeyOfId = QStringLiteral("(SELECT 题号 FROM 总题库_范围 WHERE 发表号 = ?)");

// Runs a walk of row-by-row writes on the local bank in one transaction, for
// speed. As without one, what was written before a failure stays written: the
// transaction is committed either way, unless the engine rolled it back by
// itself (a full disk). False when the walk failed.
bool walkInTransaction(db::Connection& c, const std::function<void()>& walk);

// Runs `statement`, which rewrites every row of one of 总题库's tables, in one
// transaction: the table's indexes are dropped first and built again once,
// which is cheaper than moving an index entry for every row. The rows
// written.
int rewriteWholeTable(db::Connection& c, const QString& table, const QString& statement,
                      const db::Params& params = {});

// Table and column names are put into SQL text: only plain names pass.
bool isPlainName(const QString& name);

} // namespace core_detail
