// Shared routines on the local bank (BrxTiKu100.mdb). Every routine opens its
// own connection, releases it before it returns, shows no message and turns
// every failure into its result.
#pragma once

#include "VokMain.h"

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
