// Random draws on the local bank: the random sort key of the questions in a
// scope, and the current user's mock test in 考题库.
#pragma once

#include "VokStudyScope.h"

#include <QString>

// Gives every question in the scope its own fresh 随机数 in [0, 1). The number
// of rows given a key, 0 for an empty scope, -1 on a failure (rows written
// before it keep their new key).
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
