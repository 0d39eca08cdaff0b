#include "remote/VokMyShangXia.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "core/VokRemoteUser.h"
#include "platform/db/DbLog.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int CommandTimeoutSeconds = 15;

db::Connection openLocal()
{
    return db::Connection::open(LocalConnStr, CommandTimeoutSeconds);
}

db::Connection openRemote()
{
    return db::Connection::open(RemoteConnStr, CommandTimeoutSeconds);
}

// A whole number of the local row as it is sent: Null stays Null; a value
// that is no number or lies outside [low, high] is an error.
db::Value wholeNumber(const db::Recordset& rs, const QString& field, double low, double high)
{
    if (rs.isNull(field))
        return db::Null();
    const double d = std::nearbyint(rs.toDouble(field));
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

db::Value flagText(const db::Recordset& rs, const QString& field)
{
    if (rs.isNull(field))
        return db::Null();
    return rs.toFlag(field) ? QStringLiteral("true") : QStringLiteral("false");
}

const QStringList PaperTextColumns{
    QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("用户号"), QStringLiteral("父关联"),
    QStringLiteral("位置"), QStringLiteral("阶段"), QStringLiteral("类别"), QStringLiteral("性质"),
    QStringLiteral("难度"), QStringLiteral("备注"), QStringLiteral("位关联")};
const QStringList PaperCountColumns{
    QStringLiteral("总题数"), QStringLiteral("知识题数"), QStringLiteral("判断题数"), QStringLiteral("单选题数"),
    QStringLiteral("多选题数"), QStringLiteral("填空题数"), QStringLiteral("解答题数"), QStringLiteral("未审题数"),
    QStringLiteral("图片题数")};

// The question's columns as the upload sends them, after 发表号, in the
// order of brx_upload_question's arguments, with each argument's type.
struct SentColumn {
    const char16_t* name;
    const char* type;
};
constexpr SentColumn UploadedColumns[] = {
    {u"用户号", "varchar"}, {u"表情号", "text"}, {u"信誉度", "integer"}, {u"发表日期", "timestamp"},
    {u"修改日期", "timestamp"}, {u"位置", "varchar"}, {u"阶段", "varchar"}, {u"类别", "varchar"},
    {u"性质", "varchar"}, {u"难度", "varchar"}, {u"试卷号", "varchar"}, {u"排序", "integer"},
    {u"近关联", "text"}, {u"问题", "text"}, {u"问TXT", "varchar"}, {u"图片", "varchar"},
    {u"位图", "bytea"}, {u"选A", "text"}, {u"选B", "text"}, {u"选C", "text"},
    {u"选D", "text"}, {u"选E", "text"}, {u"答案", "varchar"}, {u"图片2", "varchar"},
    {u"位图2", "bytea"}, {u"解答", "text"}, {u"答题秒数", "integer"}, {u"修改数", "integer"},
    {u"得分数", "real"}};

const QString UploadQuestionSql = [] {
    QString sql = QStringLiteral("SELECT brx_upload_question(?::text, ?::text, ?::varchar");
    for (const SentColumn& c : UploadedColumns)
        sql += QStringLiteral(", ?::") + QLatin1String(c.type);
    return sql + QLatin1Char(')');
}();

// The 34 columns the upload reads of a local question.
const QString LocalQuestionSql = QStringLiteral(
    "SELECT 用户号, 表情号, 信誉度, 发表日期, 修改日期, 位置, 阶段, 类别, 性质, 难度, 试卷号, 排序, 发表号,"
    " 近关联, 问题, 问TXT, 图片, 位图, 选A, 选B, 选C, 选D, 选E, 答案, 图片2, 位图2, 解答, 答题秒数, 修改数,"
    " 答题数, 答对数, 得分数, 上传数, 下载数 FROM 总题库 WHERE 发表号 = ? LIMIT 1");

int pictureWords(const db::Recordset& rs, const QString& first, const QString& second)
{
    return (SortsAfterBlank(rs.text(first)) ? 1 : 0) + (SortsAfterBlank(rs.text(second)) ? 1 : 0);
}

} // namespace

int UploadPaperRecord(const QString& paperNo)
{
    try {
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
        if (!result.isValid())
            throw db::Error(QStringLiteral("ShangChuan_ShiJuan gave no value"));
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
            throw db::Error(QStringLiteral("brx_download_charge gave no value"));
        return std::max(charge.toInt(), -1);
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "RemotePaperCharge", e);
        return -2;
    }
}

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

int RecountRemotePaper(const QString& paperNo)
{
    try {
        db::Connection remote = openRemote();
        const db::Value result = remote.scalar(QStringLiteral("SELECT tongji_shijuan(?::varchar)"), {paperNo});
        if (!result.isValid())
            throw db::Error(QStringLiteral("TongJi_ShiJuan gave no value"));
        return result.toInt();
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "RecountRemotePaper", e);
        return -1;
    }
}

int UploadQuestionRecord(const QString& questionId, int& pictureCount)
{
    pictureCount = 0;
    try {
        db::Params params{CurrentUser.用户号, RemoteCredential(), questionId};
        {
            db::Connection local = openLocal();
            const db::Recordset rs = local.query(LocalQuestionSql, {questionId});
            if (rs.RecordCount() == 0)
                return -1;
            for (const SentColumn& c : UploadedColumns)
                params << rs.value(QString::fromUtf16(c.name));
            pictureCount = pictureWords(rs, QStringLiteral("图片"), QStringLiteral("图片2"));
        }
        db::Connection remote = openRemote();
        const db::Value result = remote.scalar(UploadQuestionSql, params);
        if (!result.isValid())
            throw db::Error(QStringLiteral("brx_upload_question gave no value"));
        return result.toInt();
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "UploadQuestionRecord", e);
        return -2;
    }
}

QuestionUploadEnd UploadPaperQuestions(const QString& paperNo, QuestionUploadTally& tally,
                                       const QuestionUploadSteps& steps)
{
    tally = {};
    db::Recordset list;
    try {
        db::Connection local = openLocal();
        list = local.query(QStringLiteral("SELECT 发表号, 信誉度 FROM 总题库 WHERE 试卷号 = ?"), {paperNo});
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "UploadPaperQuestions", e);
        return QuestionUploadEnd::NotListed;
    }
    tally.total = list.RecordCount();
    if (tally.total == 0)
        return QuestionUploadEnd::NoQuestions;

    int position = 1;
    for (list.MoveFirst(); !list.isEOF(); list.MoveNext(), ++position) {
        if (steps.beforeQuestion)
            steps.beforeQuestion(tally, position);
        const QString id = list.text(QStringLiteral("发表号"));
        int pictures = 0;
        switch (UploadQuestionRecord(id, pictures)) {
        case 1:
            ++tally.added;
            break;
        case 0:
            ++tally.updated;
            break;
        case -1:
            ++tally.failed;
            if (steps.missing)
                steps.missing(id);
            break;
        default:
            return QuestionUploadEnd::Stopped;
        }
        if (pictures > 0) {
            ++tally.withPictures;
            tally.pictures += pictures;
        }
    }
    return QuestionUploadEnd::Completed;
}
