// The physical layout of 总题库 in the local bank (data/schema-questions.sql):
// a view over four tables that every query and recordset uses as the one
// table it stands for. Made by the bank maker; a bank of an earlier version,
// whose 总题库 is still one table, is converted when the program opens it.
#pragma once

#include "platform/db/Db.h"

#include <QString>

#include <functional>

// The tables, indexes, view and triggers of 总题库 as one SQL script.
QString QuestionLayoutSql();

// Makes 总题库 in a bank that has none. Throws db::Error.
void CreateQuestionLayout(db::Connection& c);

struct QuestionLayoutUpgrade {
    enum Outcome {
        Current,     // the bank has the layout already (or holds no 总题库 to convert)
        Converted,   // the questions were moved into the layout
        NotOpened,   // the bank could not be opened; nothing was tried
        Failed,      // the conversion failed and was undone: the file is as it was
    };
    Outcome outcome = Current;
    QString reason;   // NotOpened and Failed: why
};

// Brings the bank to this version's layout. The conversion runs in one
// transaction and commits only when every question is found again with every
// column as it was stored, pictures byte for byte, and 总题库 shows them all;
// otherwise the file stays as it was.
QuestionLayoutUpgrade UpgradeQuestionLayout(const QString& dbPath, const QString& password);

// Tests only: runs inside a conversion after the rows are copied and before
// they are compared; it may change the copy or throw db::Error.
void setQuestionLayoutConversionProbe(std::function<void(db::Connection&)> probe);
