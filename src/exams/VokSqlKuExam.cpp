/*
 * Runs the online exam against the remote PostgreSQL database, from drawing question sets through
 * answering to marking, ranking and the administrators' grids. Plain lists and question draws are
 * read with SELECTs on the tables, while changes go through server functions that receive a proof:
 * the administrator's number and credential, or the session key held in CurrentExaminee. That key
 * is obtained by the password check, so an examinee has to be proven before he can enter, answer
 * or finish. The public functions catch db::Error, log it and turn it into a return value; some
 * also show a message, and the others leave that to their caller.
 */
#include "exams/VokSqlKuExam.h"

#include "core/DataAccess.h"
#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "core/VokRemoteUser.h"
#include "core/VokNumber.h"
#include "platform/db/DbLog.h"
#include "platform/ui/MessageService.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>

namespace {

// Upper limit both for the questions drawn into one set and for the count that
// GetCategoryQuestionCount returns.
constexpr int MaxSetSize = 120;
// Added to ServerToday for the second date sent when sets are built or an examinee is added: 1
// March gives 21 March.
constexpr int ValidDays = 20;
// readExaminee reads these columns by name, so a change to this list has to be matched there.
const QString ExamineeColumns = QStringLiteral(
    "考类, 考试人, 姓名, 部门, 电话, 设置日, 考试日, 有效日, 考毕否, 百分分, 总题分, 登录次数, 考试分钟,"
    " 已用分钟, 考类排名, 知识题数, 知识对数, 判断题数, 判断对数, 单选题数, 单选对数, 多选题数, 多选对数,"
    " 填空题数, 填空对数, 解答题数, 解答对数, 总题数, 总对数");

void showRemoteError()
{
    ui::MsgBox(RemoteDbErrorText);
}

// The administrator's proof that the server checks.
db::Params withAdmin(const db::Params& params = {})
{
    // The proof fills the first two placeholders of a statement, so a caller's own parameters
    // start at the third. A statement used with withAdmin must be written in that order.
    return db::Params{CurrentUser.用户号, RemoteCredential()} + params;
}

// The examinee's proof: the key of CurrentExaminee's exam session.
db::Params withSession(const db::Params& params = {})
{
    // One value goes in front, so the caller's parameters start at the second placeholder. The key
    // is taken from CurrentExaminee at the moment of the call.
    return db::Params{CurrentExaminee.SessionKey} + params;
}

// The first line of a server error without its severity, as a user reads it.
QString primaryMessage(const db::Error& e)
{
    // For example, "ERROR:  row has changed" followed by a DETAIL line becomes "row has changed".
    // A first line with neither prefix is returned whole.
    QString text = e.description().section(QLatin1Char('\n'), 0, 0).trimmed();
    for (const QLatin1String prefix : {QLatin1String("ERROR:"), QLatin1String("错误:")}) {
        if (text.startsWith(prefix))
            return text.mid(prefix.size()).trimmed();
    }
    return text;
}

// A PostgreSQL text[] literal, passed as a parameter value.
QString textArray(const QStringList& items)
{
    QStringList quoted;
    quoted.reserve(items.size());
    // Quoting each item keeps commas and braces inside it from being read as array syntax.
    // Backslashes are doubled before quotes are escaped; the other way round, the backslashes
    // added for the quotes would be doubled too. The items a and b"c give {"a","b\"c"}, and an
    // empty list gives {}.
    for (QString item : items) {
        item.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        quoted << QLatin1Char('"') + item + QLatin1Char('"');
    }
    return QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}');
}

// The statement text of a condition: the condition as typed, on lines of its
// own so that a trailing line comment cannot swallow what follows.
QString onCondition(const QString& head, const QString& condition, const QString& tail)
{
    return head + QLatin1Char('\n') + condition + QLatin1Char('\n') + tail;
}

// The identifiers of the first `count` questions the condition selects, read
// as the login role. Throws db::Error.
QStringList selectQuestions(const QString& condition, int count)
{
    db::Connection c = openRemote();
    // The head has no WHERE, so the condition must bring that keyword itself. The count is clamped
    // before it becomes the LIMIT: 200 asks for 120 rows, and -5 asks for none and gives an empty
    // list.
    const db::Recordset rs = c.query(onCondition(QStringLiteral("SELECT 发表号 FROM 总题库"), condition,
                                                 QStringLiteral("LIMIT ?")),
                                     {std::clamp(count, 0, MaxSetSize)});
    QStringList ids;
    ids.reserve(rs.RecordCount());
    const int column = rs.fieldIndex(QStringLiteral("发表号"));
    // A result without the column is an error, so that it cannot pass for a condition that matches
    // no questions.
    if (column < 0)
        throw db::Error(QStringLiteral("条件串没有返回发表号"));
    // Walking moves the recordset's position, which the const rs does not allow, hence the copy.
    db::Recordset walk = rs;
    for (walk.MoveFirst(); !walk.isEOF(); walk.MoveNext())
        ids << walk.value(column).toString();
    return ids;
}

// A new examinee password: a whole number 0 to 1,000,000 without leading
// zeros, from the system's secure generator.
QString newExamineePassword()
{
    // bounded() excludes its limit, so 1000001 is needed for 1,000,000 to be possible.
    return QString::number(QRandomGenerator::system()->bounded(1000001));
}

// Packs column values for a jsonb parameter. Missing values become JSON null and dates take the
// form of db::dateTimeText; everything else is sent as a string, so the number 5 arrives as "5"
// and the server function has to convert it.
QString jsonOf(const QVariantMap& values)
{
    QJsonObject object;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant& v = it.value();
        if (!v.isValid() || v.isNull())
            object.insert(it.key(), QJsonValue::Null);
        else if (v.metaType().id() == QMetaType::QDateTime)
            object.insert(it.key(), db::dateTimeText(v.toDateTime()));
        else
            object.insert(it.key(), v.toString());
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// One server call whose failure the user is told of: logged, RemoteDbErrorText
// shown, false.
bool callOrTell(const char* routine, const QString& sql, const db::Params& params)
{
    try {
        db::Connection c = openRemote();
        // The scalar's value is dropped: true means no more than that the call raised no
        // db::Error. A caller that needs the returned number has to make its own call, as
        // FinishExaminee does.
        c.scalar(sql, params);
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), routine, e);
        showRemoteError();
        return false;
    }
}

// Runs an administrator's write and hands back the scalar as the version. The proof is added here,
// so callers pass their own parameters alone. No message is shown: the readable part of the
// server's error goes into the result for the caller to present.
GridWrite gridCall(const char* routine, const QString& sql, const db::Params& params)
{
    GridWrite out;
    try {
        db::Connection c = openRemote();
        out.version = c.scalar(sql, withAdmin(params)).toString();
        // Set after the call has returned, so an exception cannot leave a result marked as
        // successful.
        out.ok = true;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), routine, e);
        out.error = primaryMessage(e);
    }
    return out;
}

// Unlike gridCall this sends the parameters as given, so a caller whose statement needs the
// administrator's proof must add it. On failure rows keeps what it held before, and error is
// filled only if the caller passed a pointer.
bool gridRead(const char* routine, const QString& sql, const db::Params& params, db::Recordset& rows,
              QString* error)
{
    try {
        db::Connection c = openRemote();
        rows = c.query(sql, params);
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), routine, e);
        if (error)
            *error = primaryMessage(e);
        return false;
    }
}

// Strict readers for the examinee's row: a value without value fails.
const QVariant& required(const db::Recordset& rs, const QString& field, QVariant& holder)
{
    // The returned reference points into holder, so the caller's variable has to live as long as
    // the reference is used.
    holder = rs.value(field);
    if (!holder.isValid())
        throw db::Error(QStringLiteral("没有值：") + field);
    return holder;
}

QString requiredText(const db::Recordset& rs, const QString& field)
{
    QVariant v;
    return required(rs, field, v).toString();
}

int requiredInt(const db::Recordset& rs, const QString& field)
{
    QVariant v;
    // Called for its exception alone; the number itself is then read through the recordset's own
    // conversion.
    required(rs, field, v);
    return rs.toInt(field);
}

float requiredSingle(const db::Recordset& rs, const QString& field)
{
    QVariant v;
    required(rs, field, v);
    return float(rs.toDouble(field));
}

QDateTime requiredDate(const db::Recordset& rs, const QString& field)
{
    QVariant v;
    required(rs, field, v);
    const QDateTime dt = rs.toDateTime(field);
    // A second check, since a value can be present and still not convert to a date. The message
    // differs from the one for a missing value.
    if (!dt.isValid())
        throw db::Error(QStringLiteral("日期格式不对：") + field);
    return dt;
}

MarkFigures readFigures(const db::Recordset& rs)
{
    // The order fixes the indexes of kindTotal and kindRight, and MarkReportText prints by the
    // same indexes, so both must change together. Index 2, for instance, reads 单选题数 and 单选对数.
    static const char* const kinds[6] = {"知识", "判断", "单选", "多选", "填空", "解答"};
    MarkFigures f;
    f.total = rs.toInt(QStringLiteral("总题数"));
    f.right = rs.toInt(QStringLiteral("总对数"));
    for (int i = 0; i < 6; ++i) {
        f.kindTotal[i] = rs.toInt(QString::fromUtf8(kinds[i]) + QStringLiteral("题数"));
        f.kindRight[i] = rs.toInt(QString::fromUtf8(kinds[i]) + QStringLiteral("对数"));
    }
    f.points = float(rs.toDouble(QStringLiteral("总题分")));
    f.earned = float(rs.toDouble(QStringLiteral("得分")));
    f.percentage = float(rs.toDouble(QStringLiteral("百分分")));
    return f;
}

} // namespace

// ---- Question sets ---------------------------------------------------------------

int CountRemoteQuestions(const QString& condition)
{
    try {
        db::Connection c = openRemote();
        // The condition sits inside a subquery, so an ORDER BY or LIMIT in it applies to the rows
        // being counted and not to the single count row. A failure gives -1, which keeps it apart
        // from a true count of 0.
        return c.scalar(onCondition(QStringLiteral("SELECT count(*) FROM (SELECT 发表号 FROM 总题库"), condition,
                                    QStringLiteral(") c")))
            .toInt();
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "CountRemoteQuestions", e);
        showRemoteError();
        return -1;
    }
}

// Falls back to 100 when the category is unknown, has no figure or cannot be read. The user is not
// told of a failure, so the caller cannot tell a fallback from a stored 100.
int GetCategoryQuestionCount(const QString& category)
{
    int count = 100;
    try {
        db::Connection c = openRemote(DefaultCommandTimeout);
        const db::Recordset rs =
            c.query(QStringLiteral("SELECT 考类, 总题数 FROM 考类表 WHERE 考类 = ? LIMIT 1"), {category});
        if (rs.RecordCount() == 0 || rs.isNull(QStringLiteral("总题数")))
            return 100;
        count = rs.toInt(QStringLiteral("总题数"));
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "GetCategoryQuestionCount", e);
        return 100;
    }
    // Figures above the limit are cut to it, while figures below 30 are replaced by the default
    // and not raised to 30: 150 gives 120, 30 stays 30, and 29 or 0 gives 100.
    if (count > MaxSetSize)
        count = MaxSetSize;
    if (count < 30)
        count = 100;
    return count;
}

// Empty text is returned both for an unknown category, silently, and after an error, with a
// message. Callers therefore test the result with SortsBeforeBlank before they build a statement
// from it.
QString GetCategoryCondition(const QString& category)
{
    try {
        db::Connection c = openRemote();
        const db::Recordset rs = c.query(QStringLiteral("SELECT 条件串 FROM 考类表 WHERE 考类 = ?"), {category});
        if (rs.RecordCount() == 0)
            return {};
        if (rs.isNull(QStringLiteral("条件串")))
            throw db::Error(QStringLiteral("条件串没有值：") + category);
        return rs.text(QStringLiteral("条件串"));
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "GetCategoryCondition", e);
        showRemoteError();
        return {};
    }
}

bool DeleteExamineeQuestions(const QString& examinee, const QString& category)
{
    return callOrTell("DeleteExamineeQuestions",
                      QStringLiteral("SELECT brx_exam_delete_set(?::text, ?::text, ?::text, ?::text)"),
                      withAdmin({examinee, category}));
}

bool InsertExamineeQuestions(const QString& examinee, const QString& category, const QString& condition,
                             int count)
{
    try {
        // The condition is evaluated here, and the server function receives just the resulting
        // identifiers. An error in the condition therefore stops the work before the insertion is
        // called.
        const QStringList ids = selectQuestions(condition, count);
        db::Connection c = openRemote();
        c.scalar(QStringLiteral("SELECT brx_exam_insert_set(?::text, ?::text, ?::text, ?::text, ?::text[])"),
                 withAdmin({examinee, category, textArray(ids)}));
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "InsertExamineeQuestions", e);
        showRemoteError();
        return false;
    }
}

// Collects the drawn questions, a new password and the validity dates, then hands them to one
// server function. Returns that function's number, or -1 after a failure that has been logged and
// shown.
int BuildExamineeQuestions(const QString& examinee, const QString& category, int count)
{
    const QString condition = GetCategoryCondition(category);
    // An empty condition has to stop here: the SELECT would otherwise run without a WHERE and draw
    // from the whole question table.
    if (SortsBeforeBlank(condition)) {
        db::logFault(lcRemoteDb(), "BuildExamineeQuestions", QStringLiteral("no condition for ") + category);
        showRemoteError();
        return -1;
    }
    QStringList ids;
    try {
        ids = selectQuestions(condition, count);
    } catch (const db::Error& e) {
        // The selection is the insertion's part: its message, then the build's.
        db::logFault(lcRemoteDb(), "BuildExamineeQuestions", e);
        showRemoteError();
        showRemoteError();
        return -1;
    }
    try {
        db::Connection c = openRemote();
        return c
            .scalar(QStringLiteral("SELECT brx_exam_build(?::text, ?::text, ?::text, ?::text, ?::text[], ?::text,"
                                   " ?::timestamp, ?::timestamp)"),
                    withAdmin({examinee, category, textArray(ids), newExamineePassword(), ServerToday,
                               ServerToday.addDays(ValidDays)}))
            .toInt();
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "BuildExamineeQuestions", e);
        showRemoteError();
        return -1;
    }
}

// Works in three steps: list the category's examinees, draw a set for each of them here, then send
// all sets to the server in one call. If the list cannot be read, the result goes back with its
// initial values; a category without examinees is marked by a count of 0.
CategoryBuild BuildCategorySets(const QString& category, int count)
{
    CategoryBuild out;
    QStringList examinees;
    try {
        db::Connection c = openRemote();
        db::Recordset rs = c.query(QStringLiteral("SELECT 考试人 FROM 考生表 WHERE 考类 = ? ORDER BY 考试人"),
                                   {category});
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
            examinees << rs.text(QStringLiteral("考试人"));
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "BuildCategorySets", e);
        return out;
    }
    if (examinees.isEmpty()) {
        out.examinees = 0;
        return out;
    }

    // Read once for the whole category. When it is empty the loop below shows a message per
    // examinee and draws nothing.
    const QString condition = GetCategoryCondition(category);
    QJsonArray sets;
    for (const QString& examinee : examinees) {
        if (SortsBeforeBlank(condition)) {
            showRemoteError();
            continue;
        }
        try {
            // Every examinee gets a draw and a password of his own. A draw that fails is reported
            // and left out, and the loop goes on with the next examinee.
            sets.append(QJsonObject{{QStringLiteral("考试人"), examinee},
                                    {QStringLiteral("密码"), newExamineePassword()},
                                    {QStringLiteral("题"), QJsonArray::fromStringList(selectQuestions(condition, count))}});
        } catch (const db::Error& e) {
            db::logFault(lcRemoteDb(), "BuildCategorySets", e);
            showRemoteError();
        }
    }
    // Counts everybody listed, including those whose draw failed, so this can be larger than the
    // number of sets sent.
    out.examinees = int(examinees.size());
    if (sets.isEmpty())
        return out;
    try {
        db::Connection c = openRemote();
        db::Recordset rs = c.query(
            QStringLiteral("SELECT * FROM brx_exam_build_category(?::text, ?::text, ?::text, ?::jsonb,"
                           " ?::timestamp, ?::timestamp)"),
            withAdmin({category, QString::fromUtf8(QJsonDocument(sets).toJson(QJsonDocument::Compact)),
                       ServerToday, ServerToday.addDays(ValidDays)}));
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
            // A negative figure marks an examinee whose build failed, and the default of -1 treats
            // a row without a figure the same way. Rows of 50, 50 and -1 add 100 questions and
            // report one failure.
            const int n = rs.toInt(QStringLiteral("题数"), -1);
            if (n >= 0) {
                out.questions += n;
            } else {
                db::logFault(lcRemoteDb(), "BuildCategorySets",
                             QStringLiteral("the build of ") + rs.text(QStringLiteral("考试人")) + QStringLiteral(" failed"));
                showRemoteError();
            }
        }
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "BuildCategorySets", e);
        // Replaces the count set above, so a failed build call is not mistaken for a finished
        // category.
        out.examinees = -1;
    }
    return out;
}

bool ResetCategorySets(const QString& category)
{
    try {
        db::Connection c = openRemote();
        c.scalar(QStringLiteral("SELECT brx_exam_reset_category(?::text, ?::text, ?::text)"), withAdmin({category}));
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "ResetCategorySets", e);
        // Logged but not shown, unlike DeleteExamineeQuestions, so telling the user is left to the
        // caller.
        return false;
    }
}

// ---- The examinee ----------------------------------------------------------------

namespace {

// sessionKey is filled for the outcome Right alone; a Proof that was never completed reads as
// Failed.
struct Proof {
    ExamineeProof outcome = ExamineeProof::Failed;
    QString sessionKey;
};

// Checks the password on the server, which counts a failure whatever becomes
// of the call. Throws db::Error.
Proof checkPassword(const QString& category, const QString& examinee, const QString& password)
{
    db::Connection c = openRemote();
    db::Recordset rs = c.query(QStringLiteral("SELECT 结果, 会话 FROM brx_exam_check_password(?::text, ?::text, ?::text)"),
                               {category, examinee, password});
    if (rs.RecordCount() != 1)
        throw db::Error(QStringLiteral("核对考生密码时服务器没有返回结果"));
    // A session is taken over for code 1 only. Any code other than 1 and 2 counts as a wrong
    // password, so an unexpected number cannot let somebody in.
    switch (rs.toInt(QStringLiteral("结果"))) {
    case 1: return {ExamineeProof::Right, rs.text(QStringLiteral("会话"))};
    case 2: return {ExamineeProof::Locked, {}};
    default: return {ExamineeProof::Wrong, {}};
    }
}

// Reads the session's examinee row into x (not LoggedIn). False when the
// server knows no such session. Throws db::Error, also for a value without
// value among the thirty.
bool readExaminee(const QString& sessionKey, ExamineeRecord& x)
{
    db::Connection c = openRemote();
    // The key is the sole parameter, so the examinee is whoever the session belongs to. An
    // exception halfway leaves x partly filled, which is why both callers pass a copy.
    const db::Recordset rs = c.query(QStringLiteral("SELECT %1 FROM brx_exam_login(?::text)").arg(ExamineeColumns),
                                     {sessionKey});
    if (rs.RecordCount() == 0)
        return false;
    x.考类 = requiredText(rs, QStringLiteral("考类"));
    x.考试人 = requiredText(rs, QStringLiteral("考试人"));
    x.姓名 = requiredText(rs, QStringLiteral("姓名"));
    x.部门 = requiredText(rs, QStringLiteral("部门"));
    x.电话 = requiredText(rs, QStringLiteral("电话"));
    x.设置日 = requiredDate(rs, QStringLiteral("设置日"));
    x.考试日 = requiredDate(rs, QStringLiteral("考试日"));
    x.有效日 = requiredDate(rs, QStringLiteral("有效日"));
    x.考毕否 = requiredInt(rs, QStringLiteral("考毕否")) != 0;
    x.百分分 = requiredSingle(rs, QStringLiteral("百分分"));
    x.总题分 = requiredSingle(rs, QStringLiteral("总题分"));
    x.登录次数 = requiredInt(rs, QStringLiteral("登录次数"));
    x.考试分钟 = requiredInt(rs, QStringLiteral("考试分钟"));
    x.已用分钟 = requiredInt(rs, QStringLiteral("已用分钟"));
    x.考类排名 = requiredInt(rs, QStringLiteral("考类排名"));
    x.知识题数 = requiredInt(rs, QStringLiteral("知识题数"));
    x.知识对数 = requiredInt(rs, QStringLiteral("知识对数"));
    x.判断题数 = requiredInt(rs, QStringLiteral("判断题数"));
    x.判断对数 = requiredInt(rs, QStringLiteral("判断对数"));
    x.单选题数 = requiredInt(rs, QStringLiteral("单选题数"));
    x.单选对数 = requiredInt(rs, QStringLiteral("单选对数"));
    x.多选题数 = requiredInt(rs, QStringLiteral("多选题数"));
    x.多选对数 = requiredInt(rs, QStringLiteral("多选对数"));
    x.填空题数 = requiredInt(rs, QStringLiteral("填空题数"));
    x.填空对数 = requiredInt(rs, QStringLiteral("填空对数"));
    x.解答题数 = requiredInt(rs, QStringLiteral("解答题数"));
    x.解答对数 = requiredInt(rs, QStringLiteral("解答对数"));
    x.总题数 = requiredInt(rs, QStringLiteral("总题数"));
    x.总对数 = requiredInt(rs, QStringLiteral("总对数"));
    return true;
}

// The row of a proven password, read into a copy: CurrentExaminee changes only
// once the whole row has been read.
ExamineeProof proveAndRead(const QString& category, const QString& examinee, const QString& password)
{
    const Proof proof = checkPassword(category, examinee, password);
    if (proof.outcome != ExamineeProof::Right)
        return proof.outcome;
    // Starting from the current record keeps the fields that the row does not supply. LoggedIn is
    // cleared because a proven password is not yet a login; LoginExaminee sets the flag.
    ExamineeRecord x = CurrentExaminee;
    x.LoggedIn = false;
    if (!readExaminee(proof.sessionKey, x))
        return ExamineeProof::Wrong; // deleted in between
    // Password and key are not among the columns read, so they are set by hand. LoginExaminee
    // compares them later to decide whether the session can be continued.
    x.密码 = password;
    x.SessionKey = proof.sessionKey;
    CurrentExaminee = x;
    return ExamineeProof::Right;
}

} // namespace

// Keeps a failed call (Failed) apart from a refused password (Wrong or Locked), so the caller can
// choose the message. CurrentExaminee is replaced for the outcome Right alone.
ExamineeProof ProveExamineePassword(const QString& category, const QString& examinee, const QString& password)
{
    try {
        return proveAndRead(category, examinee, password);
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "ProveExamineePassword", e);
        return ExamineeProof::Failed;
    }
}

bool LoginExaminee(const QString& category, const QString& examinee, const QString& password)
{
    ExamineeRecord& x = CurrentExaminee;
    try {
        // The session that the exam login's password check opened goes on:
        // a lock that came since does not touch it.
        ExamineeRecord read = x;
        // The local comparisons come first, so the server is asked for the session's row only when
        // category, examinee and password are the ones already proven. If any of this fails, or
        // the server no longer knows the session, the password is checked afresh below.
        const bool inSession = !x.SessionKey.isEmpty() && x.考类 == category && x.考试人 == examinee
            && x.密码 == password && readExaminee(x.SessionKey, read);
        if (inSession) {
            x = read;
        } else if (proveAndRead(category, examinee, password) != ExamineeProof::Right) {
            // A refusal returns without a message, while the error branch below shows one.
            x.LoggedIn = false;
            return false;
        }
        x.LoggedIn = true;
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "LoginExaminee", e);
        x.LoggedIn = false;
        showRemoteError();
        return false;
    }
}

bool RecordExamineeLogin(const QString& name, const QString& department, const QString& telephone)
{
    try {
        db::Connection c = openRemote();
        // No examinee or category is sent: the session key tells the server whose row is meant, so
        // the password must have been proven before. A failure is logged without a message.
        c.scalar(QStringLiteral("SELECT brx_exam_enter(?::text, ?::text, ?::text, ?::text, ?::timestamp)"),
                 withSession({name, department, telephone, ServerToday}));
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "RecordExamineeLogin", e);
        return false;
    }
}

bool SaveExamineeMinutes(const QString& examinee, const QString& category, int minutes)
{
    // The two names have no effect here; the row is the one of CurrentExaminee's session, even if
    // the caller names somebody else.
    Q_UNUSED(examinee);
    Q_UNUSED(category);
    return callOrTell("SaveExamineeMinutes", QStringLiteral("SELECT brx_exam_minutes(?::text, ?::integer)"),
                      withSession({minutes}));
}

bool FinishExaminee(const QString& examinee, const QString& category)
{
    Q_UNUSED(examinee);
    Q_UNUSED(category);
    try {
        db::Connection c = openRemote();
        // The minutes come from CurrentExaminee, so 已用分钟 has to be up to date before this call. A
        // return of 0 means the session is unknown and is turned into an error, which gives it the
        // same log entry and message as a failed call.
        if (c.scalar(QStringLiteral("SELECT brx_exam_finish(?::text, ?::integer)"),
                     withSession({CurrentExaminee.已用分钟}))
                .toInt()
            == 0)
            throw db::Error(QStringLiteral("服务器上没有该考生的考试会话：") + CurrentExaminee.考试人);
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "FinishExaminee", e);
        showRemoteError();
        return false;
    }
}

bool ExtractRemoteQuestionPicture(const QString& questionId, const QString& path, int which)
{
    try {
        db::Connection c = openRemote();
        const db::Recordset rs = c.query(QStringLiteral("SELECT * FROM brx_exam_picture(?::text, ?::text, ?::integer)"),
                                         withSession({questionId, which}));
        // Without a row there is no picture, and a file left at this path by an earlier question
        // is removed so that it cannot be shown for this one. Both this case and a failure return
        // false, but a failed query leaves the old file in place.
        if (rs.RecordCount() == 0) {
            if (QFile::exists(path))
                QFile::remove(path);
            return false;
        }
        if (rs.isNull(QStringLiteral("位图")))
            throw db::Error(QStringLiteral("图片没有值：") + questionId);
        // QSaveFile writes to a temporary file and replaces the target at commit(), so a failed
        // write does not leave half a picture at the path. The conditions must stay in this order:
        // open, write, commit.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(rs.bytes(QStringLiteral("位图"))) < 0 || !file.commit()) {
            db::logFault(lcFiles(), "ExtractRemoteQuestionPicture", path + QStringLiteral(": ") + file.errorString());
            return false;
        }
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "ExtractRemoteQuestionPicture", e);
        return false;
    }
}

bool OpenExamQuestions(db::Recordset& rows)
{
    try {
        db::Connection c = openRemote(0);
        // The number of questions is taken from CurrentExaminee, so his row must have been read
        // first. If the query fails, rows is left as it was.
        rows = c.query(QStringLiteral("SELECT * FROM brx_exam_questions(?::text, ?::integer)"),
                       withSession({CurrentExaminee.总题数}));
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "OpenExamQuestions", e);
        return false;
    }
}

QHash<int, QString> ReadRightAnswersAsAdministrator()
{
    QHash<int, QString> answers;
    try {
        db::Connection c = openRemote();
        db::Recordset rs = c.query(
            QStringLiteral("SELECT 主键, 答案 FROM brx_exam_right_answers(?::text, ?::text, ?::text, ?::text)"),
            withAdmin({CurrentExaminee.考类, CurrentExaminee.考试人}));
        // The answers are keyed by 主键; should a key come twice, the later row replaces the earlier
        // one.
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
            answers.insert(rs.toInt(QStringLiteral("主键")), rs.text(QStringLiteral("答案")));
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "ReadRightAnswersAsAdministrator", e);
        // Drops what was read before the error, so a partial list cannot pass for a complete one.
        // An empty result can therefore mean a failure as well as no answers.
        answers.clear();
    }
    return answers;
}

// The caller passes the version it holds for the answer and, after Stored, has to keep the new one
// for the next save. No message is shown; the status tells the caller what happened.
ExamAnswerResult SaveExamAnswer(int key, const QString& version, const QString& answer, const QDateTime& at)
{
    ExamAnswerResult out;
    try {
        db::Connection c = openRemote();
        const db::Recordset rs = c.query(
            QStringLiteral(
                "SELECT 状态, 版本 FROM brx_exam_answer(?::text, ?::integer, ?::text, ?::text, ?::timestamp)"),
            withSession({key, version, answer, at}));
        if (rs.RecordCount() != 1)
            throw db::Error(QStringLiteral("保存考试回答时服务器没有返回结果"));
        // Code 1 alone brings a new version, so out.version is left unset for the other outcomes.
        // Codes other than 1 and 2 are reported as Changed.
        switch (rs.toInt(QStringLiteral("状态"))) {
        case 1:
            out.status = ExamAnswerResult::Stored;
            out.version = rs.text(QStringLiteral("版本"));
            break;
        case 2: out.status = ExamAnswerResult::Over; break;
        default: out.status = ExamAnswerResult::Changed; break;
        }
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "SaveExamAnswer", e);
        // Also reached when the server returns no row or more than one, since that is thrown as an
        // error above.
        out.status = ExamAnswerResult::Unreachable;
    }
    return out;
}

// ---- Marking and ranking -------------------------------------------------------

QString MarkReportText(const QString& examinee, const QString& category, const MarkFigures& f)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString wide3 = QStringLiteral("　　　");
    // Prints right answers over questions for one kind: 8 right out of 10 gives 8/10. The indexes
    // 0 to 5 used below follow the kinds array in readFigures.
    auto pair = [&f](int kind) {
        return QString::number(f.kindRight[kind]) + QLatin1Char('/') + QString::number(f.kindTotal[kind]);
    };
    return QStringLiteral("[考生]：") + examinee + QStringLiteral("　　　　　[考类]：") + category + crlf + crlf
        + QStringLiteral("总题数：") + QString::number(f.total) + QStringLiteral("　　总对数：")
        + QString::number(f.right) + QStringLiteral("　　总题分：") + SingleText(f.points)
        + QStringLiteral("　　考生综合得分：") + SingleText(f.earned) + crlf + crlf
        + QStringLiteral("知识题：") + pair(0) + wide3 + QStringLiteral("判断题：") + pair(1) + wide3
        + QStringLiteral("单选题：") + pair(2) + crlf + crlf
        + QStringLiteral("多选题：") + pair(3) + wide3 + QStringLiteral("填空题：") + pair(4) + wide3
        + QStringLiteral("解答题：") + pair(5) + crlf + crlf
        + QStringLiteral("折算为百分制后，[实际得分] = ") + SingleText(f.percentage) + QStringLiteral(" 分。");
}

// The server does the marking and this turns its figures into the report text. An empty text means
// failure, which is logged but not shown.
QString MarkExaminee(const QString& examinee, const QString& category)
{
    // The examinee proves himself by his session; anybody else needs the
    // administrator's proof.
    const bool himself = CurrentExaminee.考试人 == examinee && CurrentExaminee.考类 == category
        && !CurrentExaminee.SessionKey.isEmpty();
    try {
        db::Connection c = openRemote();
        // The third parameter is null unless the marked examinee is the one in session. The
        // administrator's values are sent in both cases, at the end, which is why withAdmin cannot
        // be used here.
        const db::Recordset rs = c.query(
            QStringLiteral("SELECT * FROM brx_exam_mark(?::text, ?::text, ?::text, ?::text, ?::text)"),
            {examinee, category, himself ? QVariant(CurrentExaminee.SessionKey) : QVariant(), CurrentUser.用户号,
             RemoteCredential()});
        if (rs.RecordCount() == 0)
            throw db::Error(QStringLiteral("评分时服务器没有返回结果"));
        return MarkReportText(examinee, category, readFigures(rs));
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "MarkExaminee", e);
        return {};
    }
}

bool RankExamCategory(const QString& category)
{
    try {
        db::Connection c = openRemote();
        // A result below 1 means that nobody was ranked; throwing sends it down the same path as a
        // database error, with a log entry and a message.
        if (c.scalar(QStringLiteral("SELECT brx_exam_rank(?::text, ?::text, ?::text)"), withAdmin({category})).toInt()
            < 1)
            throw db::Error(QStringLiteral("该考类中没有考生：") + category);
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "RankExamCategory", e);
        showRemoteError();
        return false;
    }
}

// A failed call returns -1 with a log entry alone, so the caller has to tell the user. A category
// without examinees is logged and shown here, and the server's number, such as 0, is still
// returned.
int MarkAndRankCategory(const QString& category)
{
    int ranked = -1;
    try {
        db::Connection c = openRemote();
        const db::Recordset rs = c.query(
            QStringLiteral("SELECT * FROM brx_exam_mark_category(?::text, ?::text, ?::text)"), withAdmin({category}));
        if (rs.RecordCount() == 0)
            throw db::Error(QStringLiteral("整理考类成绩时服务器没有返回结果"));
        ranked = rs.toInt(QStringLiteral("排名数"));
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "MarkAndRankCategory", e);
        return -1;
    }
    if (ranked < 1) {
        db::logFault(lcRemoteDb(), "MarkAndRankCategory", QStringLiteral("该考类中没有考生：") + category);
        showRemoteError();
    }
    return ranked;
}

// ---- The administrators' grids ----------------------------------------------------

bool ReadCategoryRows(db::Recordset& rows, QString* error)
{
    // xmin is PostgreSQL's system column with the transaction that wrote the row version, so it
    // differs after an update by another transaction. Cast to text it is the version that the grid
    // hands back when it saves or deletes the row.
    return gridRead("ReadCategoryRows",
                    QStringLiteral("SELECT xmin::text AS 版本, 单位, 考类, 有效日, 总题数, 选择串, 条件串, 排序串, 设置日,"
                                   " 现用否, 说明, 知识题分, 判断题分, 单选题分, 多选题分, 多选半分, 填空题分, 解答题分,"
                                   " 知识题数, 判断题数, 单选题数, 多选题数, 填空题数, 解答题数, 说明"
                                   " FROM 考类表 ORDER BY 考类"),
                    {}, rows, error);
}

GridWrite SaveCategoryRow(const QString& key, const QString& version, const QVariantMap& values)
{
    return gridCall("SaveCategoryRow",
                    QStringLiteral("SELECT brx_exam_category_write(?::text, ?::text, ?::text, ?::text, ?::jsonb)"),
                    {key.isEmpty() ? QVariant() : QVariant(key), version, jsonOf(values)});
}

GridWrite DeleteCategoryRow(const QString& key, const QString& version)
{
    return gridCall("DeleteCategoryRow",
                    QStringLiteral("SELECT brx_exam_category_delete(?::text, ?::text, ?::text, ?::text)"),
                    {key, version});
}

// An empty category becomes SQL null here. The proof is added at this point because gridRead does
// not add it.
bool ReadExamineeRows(const QString& category, db::Recordset& rows, QString* error)
{
    return gridRead("ReadExamineeRows",
                    QStringLiteral("SELECT * FROM brx_exam_examinees(?::text, ?::text, ?::text)"),
                    withAdmin({category.isEmpty() ? QVariant() : QVariant(category)}), rows, error);
}

GridWrite SaveExamineeRow(int key, const QString& version, const QVariantMap& values)
{
    return gridCall("SaveExamineeRow",
                    QStringLiteral("SELECT brx_exam_examinee_write(?::text, ?::text, ?::integer, ?::text, ?::jsonb)"),
                    {key, version, jsonOf(values)});
}

GridWrite DeleteExamineeRow(int key, const QString& version)
{
    return gridCall("DeleteExamineeRow",
                    QStringLiteral("SELECT brx_exam_examinee_delete(?::text, ?::text, ?::integer, ?::text)"),
                    {key, version});
}

// Returns the server function's number, or -1 after an error that is logged but not shown. The
// dates sent are ServerToday and the day ValidDays later.
int AddExaminee(const QString& category, const QString& examinee)
{
    try {
        db::Connection c = openRemote();
        return c
            .scalar(QStringLiteral("SELECT brx_exam_examinee_add(?::text, ?::text, ?::text, ?::text, ?::timestamp,"
                                   " ?::timestamp)"),
                    withAdmin({category, examinee, ServerToday, ServerToday.addDays(ValidDays)}))
            .toInt();
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "AddExaminee", e);
        return -1;
    }
}

// ---- The lists of the exam login and the examinees window ------------------------

namespace {

// The start of ServerToday's day: the lists offer what is valid after it, an
// examinee's row is read while it is valid at it.
QDateTime serverDayStart()
{
    // Cuts the time off: 5 May 14:30 becomes 5 May 00:00. An examinee whose 有效日 is exactly 5 May
    // 00:00 is then missing from the list, which asks for a later date, but is still found by
    // FetchExamineeRecord, which accepts an equal one.
    return ServerToday.date().startOfDay();
}

// Returns no value on failure and an empty list when nothing matches, so callers can tell the two
// apart. Failures are logged without a message.
std::optional<QStringList> readNames(const char* routine, const QString& sql, const db::Params& params,
                                     const QString& column)
{
    try {
        // The connection is a temporary that ends with this statement; the walk below works on the
        // recordset alone.
        db::Recordset rs = openRemote().query(sql, params);
        QStringList names;
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
            names << rs.text(column);
        return names;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), routine, e);
        return std::nullopt;
    }
}

} // namespace

std::optional<QStringList> ReadCategoryNames(CategoryList which)
{
    // Comparing with a blank leaves out null and empty names in both lists. All sorts upwards and
    // includes expired categories, while the other list keeps those still valid and sorts
    // downwards.
    if (which == CategoryList::All)
        return readNames("ReadCategoryNames",
                         QStringLiteral("SELECT 考类 FROM 考类表 WHERE 考类 > ' ' ORDER BY 考类 ASC"), {},
                         QStringLiteral("考类"));
    return readNames("ReadCategoryNames",
                     QStringLiteral("SELECT 考类 FROM 考类表 WHERE 考类 > ' ' AND 有效日 > ? ORDER BY 考类 DESC"),
                     {serverDayStart()}, QStringLiteral("考类"));
}

std::optional<QStringList> ReadValidExaminees(const QString& category)
{
    return readNames("ReadValidExaminees",
                     QStringLiteral("SELECT 考试人 FROM 考生表 WHERE 考类 = ? AND 有效日 > ? ORDER BY 考试人 ASC"),
                     {category, serverDayStart()}, QStringLiteral("考试人"));
}

int FetchExamineeRecord(const QString& category, const QString& examinee)
{
    // Done before the query, so the former examinee is cleared even when the result is 0 for
    // nobody found or -1 for an error.
    ClearCurrentExaminee();
    // Before his password is proven only the examinee's listing is read.
    try {
        const db::Recordset rs = openRemote().query(QStringLiteral(
                                                        "SELECT 考类, 考试人 FROM 考生表"
                                                        " WHERE 考类 = ? AND 考试人 = ? AND 有效日 >= ? LIMIT 1"),
                                                    {category, examinee, serverDayStart()});
        if (rs.RecordCount() == 0)
            return 0;
        // These two names are all that is filled in; the rest of the record comes from
        // readExaminee once the password has been proven.
        CurrentExaminee.考类 = textIfNotBlank(rs, QStringLiteral("考类"));
        CurrentExaminee.考试人 = textIfNotBlank(rs, QStringLiteral("考试人"));
        return 1;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "FetchExamineeRecord", e);
        return -1;
    }
}
