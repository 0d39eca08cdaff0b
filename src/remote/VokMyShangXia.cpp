/*
 * Moves papers and questions between the local bank and the central server and reads the paper
 * lists of both. An upload reads local rows, turns them into parameters in a fixed order and
 * passes them to a server function behind the current user's number and credential. A priced
 * download first asks for the charge and then fetches the paper with the charge agreed to. The
 * public routines catch db::Error, log it and answer with false, a negative number or an end
 * state, so callers must test the result.
 */
#include "remote/VokMyShangXia.h"

#include "core/DataAccess.h"
#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "core/VokRemoteUser.h"
#include "core/VokStudyScope.h"
#include "platform/db/DbLog.h"

#include <QHash>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A whole number of the local row as it is sent: Null stays Null; a value
// that is no number or lies outside [low, high] is an error.
db::Value wholeNumber(const db::Recordset& rs, const QString& field, double low, double high)
{
    if (rs.isNull(field))
        return db::Null();
    // Rounds before the range test; in the default rounding mode halves go to the even neighbour,
    // so 2.5 becomes 2 and 3.5 becomes 4.
    const double d = std::nearbyint(rs.toDouble(field));
    // Written as a negated "inside" test so that NaN, which fails both comparisons, is rejected
    // too. The test must stay before the cast, which is undefined for a double the integer type
    // can't hold.
    if (!(d >= low && d <= high))
        throw db::Error(QStringLiteral("数值超出范围：") + field);
    return db::Value(static_cast<qlonglong>(d));
}

db::Value count32(const db::Recordset& rs, const QString& field)
{
    return wholeNumber(rs, field, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

db::Value byteValue(const db::Recordset& rs, const QString& field)
{
    return wholeNumber(rs, field, 0, 255);
}

// The flag goes as the word true or false, which the ?::boolean cast of the upload call reads;
// Null stays Null.
db::Value flagText(const db::Recordset& rs, const QString& field)
{
    if (rs.isNull(field))
        return db::Null();
    return rs.toFlag(field) ? QStringLiteral("true") : QStringLiteral("false");
}

// The order is part of the call: UploadPaperRecord appends these eleven values right after the
// user number and credential, and together they fill the thirteen varchar places of
// shangchuan_shijuan.
const QStringList PaperTextColumns{
    QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("用户号"), QStringLiteral("父关联"),
    QStringLiteral("位置"), QStringLiteral("阶段"), QStringLiteral("类别"), QStringLiteral("性质"),
    QStringLiteral("难度"), QStringLiteral("备注"), QStringLiteral("位关联")};
// These nine fill the integer places that follow the texts, again by position. A column added or
// moved here needs the same change in the statement's placeholders.
const QStringList PaperCountColumns{
    QStringLiteral("总题数"), QStringLiteral("知识题数"), QStringLiteral("判断题数"), QStringLiteral("单选题数"),
    QStringLiteral("多选题数"), QStringLiteral("填空题数"), QStringLiteral("解答题数"), QStringLiteral("未审题数"),
    QStringLiteral("图片题数")};

// The question's columns as the upload sends them, after 发表号, in the
// order of the fields of brx_uploaded_question, with each field's type.
struct SentColumn {
    const char16_t* name;
    const char* type;
};
// With 发表号 in front, one question takes 30 parameters. Both the placeholders and the values are
// built by walking this table, so they stay in step, but each name must also be among the columns
// of LocalQuestionsSql.
constexpr SentColumn UploadedColumns[] = {
    {u"用户号", "varchar"}, {u"表情号", "text"}, {u"信誉度", "integer"}, {u"发表日期", "timestamp"},
    {u"修改日期", "timestamp"}, {u"位置", "varchar"}, {u"阶段", "varchar"}, {u"类别", "varchar"},
    {u"性质", "varchar"}, {u"难度", "varchar"}, {u"试卷号", "varchar"}, {u"排序", "integer"},
    {u"近关联", "text"}, {u"问题", "text"}, {u"问TXT", "varchar"}, {u"图片", "varchar"},
    {u"位图", "bytea"}, {u"选A", "text"}, {u"选B", "text"}, {u"选C", "text"},
    {u"选D", "text"}, {u"选E", "text"}, {u"答案", "varchar"}, {u"图片2", "varchar"},
    {u"位图2", "bytea"}, {u"解答", "text"}, {u"答题秒数", "integer"}, {u"修改数", "integer"},
    {u"得分数", "real"}};

// One question in the call's array: its values as parameters, cast to the fields' types.
const QString UploadedRowSql = [] {
    // Gives "ROW(?::varchar, ?::varchar, ?::text, ..." up to the closing cast, the first place
    // being 发表号. The casts give each untyped parameter, Null included, the type its field needs.
    QString sql = QStringLiteral("ROW(?::varchar");
    for (const SentColumn& c : UploadedColumns)
        sql += QStringLiteral(", ?::") + QLatin1String(c.type);
    return sql + QStringLiteral(")::brx_uploaded_question");
}();

// The 34 columns the upload reads of a local question.
const QString LocalQuestionsSql = QStringLiteral(
    "SELECT 用户号, 表情号, 信誉度, 发表日期, 修改日期, 位置, 阶段, 类别, 性质, 难度, 试卷号, 排序, 发表号,"
    " 近关联, 问题, 问TXT, 图片, 位图, 选A, 选B, 选C, 选D, 选E, 答案, 图片2, 位图2, 解答, 答题秒数, 修改数,"
    " 答题数, 答对数, 得分数, 上传数, 下载数 FROM 总题库 WHERE 发表号 IN (");

// A call carries at most QuestionUploadBatch questions and, unless one
// question alone is larger, about this many bytes of values: each call must
// finish within the command time-out on a slow line.
constexpr qint64 BatchBytes = 2 * 1024 * 1024;

// Counts the type words that are set, not the picture data: a question with 图片 filled and 图片2
// blank gives 1.
int pictureWords(const db::Recordset& rs, const QString& first, const QString& second)
{
    return (SortsAfterBlank(rs.text(first)) ? 1 : 0) + (SortsAfterBlank(rs.text(second)) ? 1 : 0);
}

// An estimate for dividing batches, not an exact size. A UTF-16 unit needs at most three bytes in
// UTF-8, so a text of 1000 units counts as 3000; numbers, dates and Null count as 8.
qint64 byteSize(const db::Value& v)
{
    if (v.metaType().id() == QMetaType::QByteArray)
        return v.toByteArray().size();
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().size() * 3;   // its UTF-8 at most
    return 8;
}

// A local question as the upload sends it.
struct LocalQuestion {
    QString id;
    db::Params values;   // 发表号, then UploadedColumns
    int pictures = 0;    // type words set, 0 to 2
    qint64 bytes = 0;
};

// The listed questions that the local bank holds, by identifier.
QHash<QString, LocalQuestion> readLocalQuestions(const QStringList& ids)
{
    // The list must not be empty, or the statement would end in "IN ()". An identifier without a
    // local row is simply absent from the result, which is how callers recognise a missing
    // question.
    db::Params params;
    for (const QString& id : ids)
        params << id;
    db::Connection local = openLocal();
    // One placeholder for each identifier: three of them give "?,?,?)".
    db::Recordset rs = local.query(
        LocalQuestionsSql + QStringList(ids.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'), params);
    QHash<QString, LocalQuestion> found;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        LocalQuestion q;
        q.id = rs.text(QStringLiteral("发表号"));
        q.values << q.id;
        for (const SentColumn& c : UploadedColumns) {
            const db::Value v = rs.value(QString::fromUtf16(c.name));
            q.values << v;
            q.bytes += byteSize(v);
        }
        q.pictures = pictureWords(rs, QStringLiteral("图片"), QStringLiteral("图片2"));
        // Rows with the same 发表号 share one entry, and the row read last stays.
        found.insert(q.id, std::move(q));
    }
    return found;
}

// Stores the questions on the server in one call as CurrentUser: the
// server's result for each question it handled, in order, 1 added, 0
// updated, -2 refused or failed; the server stops at the first -2. A call
// that fails throws db::Error.
QVector<int> storeQuestions(const QVector<const LocalQuestion*>& batch)
{
    QStringList rows;
    // The two account values come first, then 30 values for each question in batch order, matching
    // the ROW expressions: two questions make 62 parameters.
    db::Params params{CurrentUser.用户号, RemoteCredential()};
    for (const LocalQuestion* q : batch) {
        rows << UploadedRowSql;
        params += q->values;
    }
    db::Connection remote = openRemote();
    db::Recordset rs = remote.query(QStringLiteral("SELECT 结果, 原因 FROM brx_upload_questions(?::text, ?::text, ARRAY[")
                                        + rows.join(QStringLiteral(", ")) + QStringLiteral("])"),
                                    params);
    QVector<int> results;
    // The bound on the size keeps the index into the batch below valid even if the server returned
    // more rows than questions.
    for (rs.MoveFirst(); !rs.isEOF() && results.size() < batch.size(); rs.MoveNext()) {
        results << rs.toInt(QStringLiteral("结果"), -2);
        // Any result other than 0 or 1 is logged with the server's reason and turned into -2, so
        // callers have one failure value to look for.
        if (results.last() != 0 && results.last() != 1) {
            db::logFault(lcRemoteDb(), "brx_upload_questions",
                         QStringLiteral("question ") + batch.at(results.size() - 1)->id + QStringLiteral(" refused: ")
                             + rs.text(QStringLiteral("原因")));
            results.last() = -2;
            break;
        }
    }
    return results;
}

// Stores the found questions of the listed ones in their order, in calls of
// at most QuestionUploadBatch questions and about BatchBytes. It stops at the
// first question that fails: that one's result is -2 and none follows it.
QVector<int> storeInOrder(const QStringList& ids, const QHash<QString, LocalQuestion>& found)
{
    QVector<int> results;
    QVector<const LocalQuestion*> batch;
    qint64 bytes = 0;
    // Sends the collected batch, adds its results and starts an empty one; false tells the loop to
    // stop. A short answer is closed with -2: three questions answered by 1, 0 become 1, 0, -2. A
    // call that throws leaves a single -2 for the whole batch.
    const auto send = [&]() {
        QVector<int> stored;
        try {
            stored = storeQuestions(batch);
        } catch (const db::Error& e) {
            db::logFault(lcRemoteDb(), "UploadPaperQuestions", e);
        }
        const bool whole = stored.size() == batch.size() && !stored.contains(-2);
        results += stored;
        if (!whole && (stored.isEmpty() || stored.last() != -2))
            results << -2;
        batch.clear();
        bytes = 0;
        return whole;
    };
    for (const QString& id : ids) {
        const auto q = found.constFind(id);
        if (q == found.cend())
            continue;
        // The batch goes out before the question that would overfill it is added: with 1.5 MB
        // collected, a question of 1 MB starts the next call. Since an empty batch is never sent,
        // a question above the limit travels alone.
        if (!batch.isEmpty() && (batch.size() == QuestionUploadBatch || bytes + q->bytes > BatchBytes) && !send())
            return results;
        // The batch holds pointers into the map, which is not changed here and outlives the calls.
        batch << &*q;
        bytes += q->bytes;
    }
    // Sends the remainder. The return value isn't needed, because a failure already stands as -2
    // at the end of the results.
    if (!batch.isEmpty())
        send();
    return results;
}

} // namespace

bool ReadUploadablePapers(const QString& userNo, bool allPapers, db::Recordset& papers)
{
    try {
        // The condition and its parameter must come and go together: all papers means neither, one
        // user's papers means one of each.
        const QString condition = allPapers ? QString() : QStringLiteral("试卷库.用户号 = ?");
        papers = openLocal().query(PaperListSql(PaperListBank::Local, condition),
                                   allPapers ? db::Params{} : db::Params{userNo});
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "ReadUploadablePapers", e);
        return false;
    }
}

bool ReadRemotePaperList(const RemotePaperChoice& choice, db::Recordset& papers, QString* error)
{
    QString condition = choice.everyMark ? QStringLiteral("( 试卷库.信誉度 > -99 )")
                                         : QStringLiteral("( 试卷库.信誉度 > 4 )");
    db::Params params;
    // An owner replaces the condition on the mark, so his papers are listed whatever their mark,
    // and it takes precedence over a category. A category only narrows the mark condition.
    if (choice.ownerNo) {
        condition = QStringLiteral("试卷库.用户号 = ?");
        params << *choice.ownerNo;
    } else if (choice.categoryCode) {
        condition += QStringLiteral(" AND 试卷库.类别 ILIKE ? ESCAPE '\\'");
        params << LikePrefixPattern(*choice.categoryCode);
    }
    try {
        papers = openRemote(DefaultCommandTimeout).query(PaperListSql(PaperListBank::Central, condition), params);
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "ReadRemotePaperList", e);
        if (error)
            *error = e.description();
        return false;
    }
}

// Returns the server's number, or -2 when the paper isn't in the local bank, a value is out of
// range, or a database call fails.
int UploadPaperRecord(const QString& paperNo)
{
    try {
        // The 27 values are collected strictly in the order of the placeholders below. The inner
        // block closes the local connection before the remote one is opened.
        db::Params params{CurrentUser.用户号, RemoteCredential()};
        {
            db::Connection local = openLocal();
            db::Recordset rs = local.query(QStringLiteral("SELECT * FROM 试卷库 WHERE 编号 = ? LIMIT 1"), {paperNo});
            if (rs.RecordCount() == 0)
                return -2;
            for (const QString& column : PaperTextColumns)
                params << rs.value(column);
            for (const QString& column : PaperCountColumns)
                params << count32(rs, column);
            params << flagText(rs, QStringLiteral("修改否")) << byteValue(rs, QStringLiteral("信誉度"))
                   << byteValue(rs, QStringLiteral("虚拟金"));
            // The local count rises before anything is sent and stays raised.
            const qlonglong uploads = count32(rs, QStringLiteral("上传数")).toLongLong() + 1;
            local.execute(QStringLiteral("UPDATE 试卷库 SET 上传数 = ? WHERE 编号 = ?"), {uploads, paperNo});
            params << uploads << count32(rs, QStringLiteral("下载数"));
        }
        db::Connection remote = openRemote();
        const db::Value result = remote.scalar(
            QStringLiteral("SELECT shangchuan_shijuan(?::varchar, ?::varchar, ?::varchar, ?::varchar, ?::varchar,"
                           " ?::varchar, ?::varchar, ?::varchar, ?::varchar, ?::varchar, ?::varchar, ?::varchar,"
                           " ?::varchar, ?::integer, ?::integer, ?::integer, ?::integer, ?::integer, ?::integer,"
                           " ?::integer, ?::integer, ?::integer, ?::boolean, ?::smallint, ?::smallint, ?::bigint,"
                           " ?::bigint)"),
            params);
        // An answer without a value is treated as a failure; otherwise it would be converted to a
        // number and pass for a result.
        if (!result.isValid())
            throw db::Error(QStringLiteral("上传试卷时服务器没有返回结果"));
        return result.toInt();
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "UploadPaperRecord", e);
        return -2;
    }
}

int RemotePaperCharge(const QString& paperNo, std::uint8_t reDownload)
{
    try {
        db::Connection remote = openRemote();
        const db::Value charge = remote.scalar(
            QStringLiteral("SELECT brx_download_charge(?::varchar, ?::varchar, ?::varchar, ?::smallint)"),
            {CurrentUser.用户号, RemoteCredential(), paperNo, int(reDownload)});
        if (!charge.isValid())
            throw db::Error(QStringLiteral("查询下载扣费时服务器没有返回结果"));
        // Raises every negative answer of the server to -1, which leaves -2 to mean that the call
        // itself failed. A charge of 5 stays 5, and an answer of -3 becomes -1.
        return std::max(charge.toInt(), -1);
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "RemotePaperCharge", e);
        return -2;
    }
}

// True says only that the query ran. An empty result or a refusal in the row is left to the
// caller, who must look at both before copying.
bool FetchRemotePaper(const QString& paperNo, std::uint8_t reDownload, db::Recordset& result, int agreedCharge)
{
    try {
        db::Connection remote = openRemote();
        result = remote.query(
            QStringLiteral("SELECT * FROM xiazai_shijuan(?::varchar, ?::varchar, ?::varchar, ?::smallint, ?::integer)"),
            {CurrentUser.用户号, RemoteCredential(), paperNo, int(reDownload), agreedCharge});
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "FetchRemotePaper", e);
        return false;
    }
}

// Returns the server's number, or -1 if the call fails or gives no value; unlike the uploads it
// doesn't use -2.
int RecountRemotePaper(const QString& paperNo)
{
    try {
        db::Connection remote = openRemote();
        const db::Value result = remote.scalar(QStringLiteral("SELECT tongji_shijuan(?::varchar)"), {paperNo});
        if (!result.isValid())
            throw db::Error(QStringLiteral("统计试卷时服务器没有返回结果"));
        return result.toInt();
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "RecountRemotePaper", e);
        return -1;
    }
}

// Sends a single question: 1 added, 0 updated, -1 not in the local bank, -2 refused or failed. The
// picture count is set before sending, so it can be above 0 even when the upload fails.
int UploadQuestionRecord(const QString& questionId, int& pictureCount)
{
    pictureCount = 0;
    QHash<QString, LocalQuestion> found;
    try {
        found = readLocalQuestions({questionId});
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "UploadQuestionRecord", e);
        return -2;
    }
    const auto q = found.constFind(questionId);
    if (q == found.cend())
        return -1;
    pictureCount = q->pictures;
    try {
        // An answer without rows counts as a failure.
        return storeQuestions({&*q}).value(0, -2);
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "UploadQuestionRecord", e);
        return -2;
    }
}

// Reads the paper's question identifiers, uploads them in batches and replays the results to the
// steps. It ends with NotListed if the identifiers can't be read and with Stopped at the first
// question that fails. Questions stored before a stop stay on the server and in the tally.
QuestionUploadEnd UploadPaperQuestions(const QString& paperNo, QuestionUploadTally& tally,
                                       const QuestionUploadSteps& steps)
{
    tally = {};
    QStringList ids;
    try {
        db::Connection local = openLocal();
        db::Recordset list = local.query(QStringLiteral("SELECT 发表号, 信誉度 FROM 总题库 WHERE 试卷号 = ?"), {paperNo});
        for (list.MoveFirst(); !list.isEOF(); list.MoveNext())
            ids << list.text(QStringLiteral("发表号"));
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "UploadPaperQuestions", e);
        return QuestionUploadEnd::NotListed;
    }
    tally.total = int(ids.size());
    if (tally.total == 0)
        return QuestionUploadEnd::NoQuestions;

    // The questions go up a batch at a time; the steps then follow each
    // question of the batch in order, with the counts before it, as if they
    // had gone up one by one.
    for (qsizetype first = 0; first < ids.size(); first += QuestionUploadBatch) {
        const QStringList batch = ids.mid(first, QuestionUploadBatch);
        QHash<QString, LocalQuestion> found;
        QVector<int> results;
        bool read = true;
        try {
            found = readLocalQuestions(batch);
        } catch (const db::Error& e) {
            db::logFault(lcLocalDb(), "UploadPaperQuestions", e);
            // The return is put off to the loop below, so that beforeQuestion still names the
            // question at which the upload stops.
            read = false;
        }
        if (read)
            results = storeInOrder(batch, found);

        // Results exist only for questions found locally, so they need an index of their own. If B
        // is missing from A, B, C and the results are 1, 0, then A takes the 1 and C takes the 0.
        qsizetype next = 0;
        for (qsizetype i = 0; i < batch.size(); ++i) {
            if (steps.beforeQuestion)
                steps.beforeQuestion(tally, int(first + i + 1));
            if (!read)
                return QuestionUploadEnd::Stopped;
            const auto q = found.constFind(batch.at(i));
            if (q == found.cend()) {
                // A missing question is counted and reported but doesn't stop the upload, so
                // Completed can come with failed above 0.
                ++tally.failed;
                if (steps.missing)
                    steps.missing(batch.at(i));
                continue;
            }
            // The results end at the first failure, and reading past their end gives -2, so both
            // cases reach the default branch.
            switch (results.value(next++, -2)) {
            case 1:
                ++tally.added;
                break;
            case 0:
                ++tally.updated;
                break;
            default:
                return QuestionUploadEnd::Stopped;
            }
            // Pictures count only for questions the server stored: one with two pictures adds 1 to
            // withPictures and 2 to pictures.
            if (q->pictures > 0) {
                ++tally.withPictures;
                tally.pictures += q->pictures;
            }
        }
    }
    return QuestionUploadEnd::Completed;
}
