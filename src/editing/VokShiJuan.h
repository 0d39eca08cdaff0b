// Routines on the local papers that the paper window and the paper list
// window share, below the windows: the list, deleting a paper with its
// questions, making a paper current, setting the questions' classification codes to the
// paper's, and the cleaning of the paper window's typed numbers. Each routine
// opens its own connection on LocalConnStr, shows no message and reports by
// its result.
#pragma once

#include "platform/db/Db.h"

#include <QList>
#include <QPair>
#include <QString>

// The paper window's recordset: all papers in list order, or one paper by
// its 编号 (one parameter).
QString PaperWindowSql(bool onePaper);
// The paper list window's rows: every local paper as PaperListSql lists it
// (core/VokStudyScope.h). False, with the failure's description in error, when
// they cannot be read.
bool ReadLocalPaperList(db::Recordset& papers, QString* error);

// Deletes the paper's questions, the paper and the stored mock test of every
// local user (every 考题库 row with a 考试人), in one transaction: on a
// failure nothing is deleted. The current paper is not touched. An empty
// paper number (at or below one blank) deletes nothing and gives false.
bool DeletePaperWithQuestions(const QString& paperNo);

// Stores the paper as the current user's current paper (用户表.试卷号), then
// sets CurrentUser.试卷号 and loads CurrentPaper. False, with nothing
// changed, when the user's row cannot be written (no 用户表 row included).
bool MakePaperCurrent(const QString& paperNo);

// The five classification codes of a paper.
struct PaperCodes {
    QString 位置;
    QString 阶段;
    QString 类别;
    QString 性质;
    QString 难度;
};

// What setting the questions' codes to the paper's assigns, column and code,
// each code trimmed of blanks: 位置 always (an empty code empties it), then
// 阶段, 类别, 性质 and 难度 only when their code is set.
QList<QPair<QString, QString>> PaperCodeAssignments(const PaperCodes& codes);

// Sets the assigned columns of every 总题库 row of the paper in one update;
// false, changing nothing, for an empty paper number.
bool SetQuestionCodesFromPaper(const QString& paperNo, const PaperCodes& codes);

// The paper window's Save cleaning of typed numbers:
// 排序: the number at the start of the text (digits typed full-width count),
// 0 when there is none.
QString CleanPaperOrder(const QString& text);
// The counts, the audit mark and the price: the number at the start of the
// text, cleaned as typed numbers are; "0" when there is none.
QString CleanPaperCount(const QString& text);
