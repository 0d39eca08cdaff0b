// Shared routines on the local bank (BrxTiKu100.mdb). Every routine opens its
// own connection, releases it before it returns, shows no message and turns
// every failure into its result.
#pragma once

#include "core/VokMain.h"
#include "core/VokStudyScope.h"
#include "platform/db/Db.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// ---- Local user -------------------------------------------------------------
// Makes the local 用户表 row of the user number the current user (with the
// limits of a local load) and sets or clears the current paper. False when the
// row is missing or the bank cannot be read.
bool LoadLocalUser(const QString& userNo);
// Writes 用户号, 密码, 信誉度 and 位关联 of CurrentUser into the user's row,
// adding the row when there is none.
bool SaveUserLocally(const QString& userNo);
// The settings window's recordset: the user's 用户表 row (用户号, 密码, 信誉度,
// 位关联, the five codes, 排序, 考题数, 考试分钟, 已用分钟, 背景色, 试卷号, 总题号,
// 考题号), bound to 用户表 by 用户号 so that the window's edits write it, at
// the row when there is one. False, with the failure's description in error,
// when it cannot be read.
bool OpenUserSettingsRow(const QString& userNo, db::Recordset& row, QString* error);

// ---- Small single-purpose routines --------------------------------------------
bool SetLocalPassword(const QString& userNo, const QString& password);
QString GetPaperOwner(const QString& paperNo);                // "" when none
QDateTime GetPaperAuditDate(const QString& paperNo);          // 2000-01-01 when none
// Sets 答题数 and 答对数 to 0 on the rows of the table (those the condition
// selects, when given; the condition's placeholders take the values). False
// when no row is selected or on an error.
bool ResetAnswerCounts(const QString& table, const QString& condition = {},
                       const QVector<QVariant>& values = {});
bool RecordExists(const QString& table, const QString& column, const QString& value);
// The number of rows the query returns; -1 on an error.
int CountRows(const QString& query, const QVector<QVariant>& values = {});
int CountRows(const QueryText& query);
// True when the query returns a row; false when it returns none or on an
// error. Reads one row whatever the query's size.
bool HasRows(const QueryText& query);
bool CountAnswer(const QString& dbPath, const QString& password, const QString& table,
                 const QString& questionId, bool right);
bool SetUserPaper(const QString& dbPath, const QString& password, const QString& userNo,
                  const QString& paperNo);
bool SaveUsedMinutes(int minutes);

// ---- Classification lists ----------------------------------------------------
int CountClassItems(const QString& dbPath, const QString& table, const QString& password);
// Fills the already sized arrays from the table's rows in use, in 排序 order.
bool LoadClassList(const QString& dbPath, const QString& table, const QString& password,
                   QStringList& codes, QStringList& names, QStringList& parents,
                   QVector<int>& childCounts);

// Names by code, read from the tables (entries out of use too): the name, a
// single blank for a blank name, "" for an unknown code or on an error.
QString GetWeiZhiName(const QString& code);
QString GetJieDuanName(const QString& code);
QString GetLeiBieName(const QString& code);
QString GetXingZhiName(const QString& code);
QString GetNanDuName(const QString& code);

// Look-ups in the lists in memory: the index of the first entry, -1 for none.
int IndexOfWeiZhiCode(const QString& code);
int IndexOfJieDuanCode(const QString& code);
int IndexOfLeiBieCode(const QString& code);
int IndexOfXingZhiCode(const QString& code);
int IndexOfNanDuCode(const QString& code);
int IndexOfWeiZhiName(const QString& name);
int IndexOfJieDuanName(const QString& name);
int IndexOfLeiBieName(const QString& name);
int IndexOfXingZhiName(const QString& name);
int IndexOfNanDuName(const QString& name);

// The same look-ups on any list.
int IndexOfCode(const ClassList& list, const QString& code);
int IndexOfName(const ClassList& list, const QString& name);

// ---- Papers ---------------------------------------------------------------------
// Fills PaperChoiceList; the number of papers listed, 0 on an error.
int LoadPaperList();
// Fills CurrentPaper from the paper's row; false (and 试卷号 emptied) when the
// number is blank or the paper is missing.
bool LoadCurrentPaper(const QString& paperNo);

// ---- Recounts -------------------------------------------------------------------
bool RecountPaper(const QString& paperNo);
bool RecountAllPapers();
// Rewrites 排序 of the paper's questions as 10, 20, 30 …; the number of
// questions, -1 on an error.
int RenumberPaperQuestions(const QString& paperNo);

// ---- Mock tests ------------------------------------------------------------------
// Random draws on the local bank: the random sort key of the questions in a
// scope, and the current user's mock test in 考题库.

// Gives every question in the scope its own fresh 随机数 in [0, 1), in one
// statement. The number of rows given a key, 0 for an empty scope, -1 on a
// failure (no key changed then).
int ShuffleQuestions(const ScopeClause& scope);

// Draws a mock test of `size` questions (clamped to 15..120) with the lowest
// fresh 随机数 of the scope into 考题库 for CurrentUser, replacing the user's
// stored test, and marks the user as taking it ("模拟考试", 0 minutes used).
// True when the test was written (also when the scope held no question).
// On a failure nothing changes, neither the bank nor CurrentUser.
bool BuildMockTest(const ScopeClause& scope, int size);

// Deletes CurrentUser's mock-test rows and clears the user's marker and used
// minutes (in the bank and in CurrentUser, the latter also on a failure).
bool ClearMockTest();

// Stores the mock-test marker 考题号 of CurrentUser's row; CurrentUser takes
// it also when storing fails.
bool SetUserExamQuestion(const QString& marker);

// ---- Hand-over of the single-machine user's data -----------------------------------
// Hand-over of the single-machine user's papers and questions to a named
// user: the owner changes and the leading "单机用户" of the paper numbers, the
// questions' paper numbers and the question identifiers is rewritten.

// Number of 试卷库 / 总题库 rows the user owns; -1 on a failure.
int CountUserPapers(const QString& userNo);
int CountUserQuestions(const QString& userNo);

// Gives every paper / question owned by "单机用户" to the new owner.
bool GiveDefaultPapers(const QString& newOwner);
bool GiveDefaultQuestions(const QString& newOwner);

// Rewrite "单机用户" to the new owner's number in every 试卷库.编号,
// 总题库.试卷号 and 总题库.发表号 that begins with it, whoever owns the row.
// The number of rows selected; -1 on a failure (such as a rewritten key that
// exists already), the rows written before it keeping their new values.
// A user's current paper (用户表.试卷号) and a stored mock test (考题库.发表号)
// follow each paper number and question identifier as it is rewritten.
int RenameDefaultPaperIds(const QString& newOwner);
int RenameDefaultPaperRefs(const QString& newOwner);
int RenameDefaultQuestionIds(const QString& newOwner);

// Number of papers and questions whose 编号, 试卷号 or 发表号 still begins with
// "单机用户" (a hand-over that stopped part-way leaves some); -1 on a failure.
int CountDefaultIdentifiers();
