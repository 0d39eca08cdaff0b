// Small helpers for the tests of every folder: a temporary program folder
// made current, and rows added to its local bank.
#pragma once

#include "LocalRows.h"
#include "TempProgramFolder.h"
#include "platform/db/Db.h"
#include "core/VokMain.h"

#include <QMap>
#include <QStringList>
#include <QVariant>
#include <QtTest>

#include <memory>

namespace testrows {

using Columns = testsupport::Row;
using testsupport::insertRow;
using testsupport::local;

// A fresh program folder whose bank the shared routines use.
inline std::unique_ptr<TempProgramFolder> useFreshBank()
{
    auto folder = std::make_unique<TempProgramFolder>();
    if (!folder->isValid())
        return folder;
    AppFolder = folder->path() + QLatin1Char('/');
    LocalConnStr = folder->connectionString();
    LocalDbPath = folder->bankPath();
    LocalDbPassword = folder->password();
    QuestionPicFolder = folder->picFolder() + QLatin1Char('/');
    TempPicBase1 = QuestionPicFolder + QStringLiteral("MyTempTu01");
    TempPicBase2 = QuestionPicFolder + QStringLiteral("MyTempTu02");
    return folder;
}

// A question with the given identifier; `more` adds or overrides columns.
inline void addQuestion(const QString& id, const Columns& more = {})
{
    Columns c{{QStringLiteral("发表号"), id},
              {QStringLiteral("用户号"), QStringLiteral("tester")},
              {QStringLiteral("试卷号"), QStringLiteral("P1")},
              {QStringLiteral("性质"), QStringLiteral("2")},
              {QStringLiteral("答案"), QStringLiteral("A")},
              {QStringLiteral("问题"), QStringLiteral("问题 ") + id}};
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        c.insert(it.key(), it.value());
    insertRow(QStringLiteral("总题库"), c);
}

inline void addPaper(const QString& id, const Columns& more = {})
{
    Columns c{{QStringLiteral("编号"), id}, {QStringLiteral("名称"), QStringLiteral("试卷 ") + id},
              {QStringLiteral("用户号"), QStringLiteral("tester")}};
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        c.insert(it.key(), it.value());
    insertRow(QStringLiteral("试卷库"), c);
}

inline void addUser(const QString& userNo, const Columns& more = {})
{
    Columns c{{QStringLiteral("用户号"), userNo}};
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        c.insert(it.key(), it.value());
    insertRow(QStringLiteral("用户表"), c);
}

// The first column of every row of a query, as texts.
inline QStringList column(const QString& sql, const db::Params& params = {})
{
    db::Recordset rs = local().query(sql, params);
    QStringList out;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        out << rs.value(0).toString();
    return out;
}

inline QVariant scalar(const QString& sql, const db::Params& params = {})
{
    return local().scalar(sql, params);
}

} // namespace testrows

#define BRX_REQUIRE_BANK(folder)                          \
    do {                                                  \
        if (!(folder) || !(folder)->isValid())            \
            QFAIL(qPrintable((folder)->error()));         \
    } while (false)
