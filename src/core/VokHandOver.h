// Hand-over of the single-machine user's papers and questions to a named
// user: the owner changes and the leading "单机用户" of the paper numbers, the
// questions' paper numbers and the question identifiers is rewritten.
#pragma once

#include <QString>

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
int RenameDefaultPaperIds(const QString& newOwner);
int RenameDefaultPaperRefs(const QString& newOwner);
int RenameDefaultQuestionIds(const QString& newOwner);
