// The exam routines of VokSqlKu: question sets, the examinee's login and
// progress, marking and ranking, and the administrators' grid writes, all on
// the central bank (RemoteConnStr).
//
// Rights live on the server (server/exams.sql). The login role reads the
// categories and the examinees' listing columns (考类, 考试人, 有效日), and
// writes none of the exam tables:
//   * administrator routines pass CurrentUser.用户号 and RemoteCredential();
//     the server accepts either administrator account at credit level 8 or
//     more and refuses anybody else (the routine then fails as on any
//     server error);
//   * an examinee proves his password once (ProveExamineePassword, or
//     LoginExaminee); the server counts failed checks and answers with a
//     session key (CurrentExaminee.SessionKey), which the exam's routines
//     pass instead of the password. The server keeps his time and his
//     result: minutes only grow up to 考试分钟, answers are taken while his
//     row is valid and his minutes last by the server's clock, and the
//     hand-in's percentage is computed there.
//
// Each routine opens its own connection (15-second command time-out unless
// stated), does one job and releases it; each server call is one
// transaction. Routines that "show RemoteDbErrorText" do so in a message box
// of their own before they return their failure.
#pragma once

#include "platform/db/Db.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// ---- Question sets -----------------------------------------------------------

// The number of 总题库 rows the condition selects: the condition is the SQL
// text that follows "SELECT 发表号 FROM 总题库" (a WHERE clause, optionally an
// ORDER BY clause, in PostgreSQL's dialect), run as typed by the login role,
// one statement, 15-second time-out. -1 after showing RemoteDbErrorText.
int CountRemoteQuestions(const QString& condition);

// The questions per examinee of the category: its 总题数, above 120 made
// 120, then below 30 made 100; 100 for a missing category, a 总题数 without
// value or any failure (no message). Default command time-out (30 s).
int GetCategoryQuestionCount(const QString& category);

// The category's 条件串; "" for a missing category; "" after showing
// RemoteDbErrorText on a failure or a 条件串 without value.
QString GetCategoryCondition(const QString& category);

// Deletes the examinee's question set (true also when there was none).
// Administrators; false after showing RemoteDbErrorText.
bool DeleteExamineeQuestions(const QString& examinee, const QString& category);

// Inserts the first `count` (0 to 120) questions that the condition selects
// into the examinee's set, unnumbered. Administrators; false after showing
// RemoteDbErrorText.
bool InsertExamineeQuestions(const QString& examinee, const QString& category, const QString& condition,
                             int count);

// A new question set for the examinee: the first `count` (0 to 120)
// questions of the category's condition, numbered 1..n by 得分数 and then
// |kind|, and his 考生表 row reset for a fresh exam with a new password (a
// whole number 0 to 1,000,000 from the system's secure generator), 设置日
// ServerToday, 有效日 ServerToday + 20 days, 考试日 EmptyDate, the counts of
// the set and the minutes its seconds need. All of it in one transaction: a
// failure keeps the old set and row. Returns n (0 or more); -1 after showing
// RemoteDbErrorText (also for a condition that sorts before a single blank,
// before anything is deleted). Administrators.
int BuildExamineeQuestions(const QString& examinee, const QString& category, int count);

// Builds the sets of every examinee of the category, in the order of 考试人,
// as BuildExamineeQuestions does for each (each examinee's condition query
// runs anew, so a random ORDER BY gives each his own set); one that fails
// shows RemoteDbErrorText, keeps his old set and adds nothing. examinees is
// -1 when the category's examinees could not be read or the build could not
// run (no message), else the number of examinees; questions the sum of the
// sets built. Administrators.
struct CategoryBuild {
    int examinees = -1;
    int questions = 0;
};
CategoryBuild BuildCategorySets(const QString& category, int count);

// Deletes every question set of the category and resets its examinees
// (dates EmptyDate, counts, minutes and results 0, rank 990000), in one
// transaction. False on any failure (no message). Administrators.
bool ResetCategorySets(const QString& category);

// ---- The examinee: login and progress -------------------------------------------

// What became of a check of an examinee's password.
enum class ExamineeProof {
    Right,  // proven: his exam session is open
    Wrong,  // a wrong password, or no examinee of that category and number valid today
    Locked, // refused: too many failed checks lately lock his checks for a while
    Failed, // the server could not answer
};

// Checks the examinee's password on the server, which counts the failures
// and, after 5 within 10 minutes, refuses every check of that examinee for 10
// minutes (the right password too). The examinee's row must be valid today
// (有效日 at or after the start of the server's day) and hold a password; an
// empty password admits nobody. Right: CurrentExaminee holds 考类, 考试人,
// 密码 (the password proven) and SessionKey, and his 考生表 row as
// LoginExaminee loads it, LoggedIn left false. Otherwise CurrentExaminee is
// left as it was. No message.
ExamineeProof ProveExamineePassword(const QString& category, const QString& examinee, const QString& password);

// Loads the examinee's 考生表 row (考类 … 总对数, 30 values) into
// CurrentExaminee and sets LoggedIn when category, number and password match:
// through the session that ProveExamineePassword opened for that password, or
// a new check of the password. No row (a wrong password, a lock): LoggedIn
// false, the other values kept, false. A failure (server, or a value without
// value among the thirty): LoggedIn false, RemoteDbErrorText shown, false.
bool LoginExaminee(const QString& category, const QString& examinee, const QString& password);

// The exam login's write for CurrentExaminee's session: 姓名, 部门 and 电话,
// 登录次数 + 1, and 考试日 := ServerToday at the first login. True when the
// update ran (also when the session was refused); false on a failure (no
// message).
bool RecordExamineeLogin(const QString& name, const QString& department, const QString& telephone);

// 已用分钟 := minutes for CurrentExaminee's session while his exam is open; the
// server never lowers it and never stores more than 考试分钟. True when the
// call ran, also when the server refused it; false after showing
// RemoteDbErrorText. (examinee and category name the session's examinee.)
bool SaveExamineeMinutes(const QString& examinee, const QString& category, int minutes);

// The hand-in of CurrentExaminee's exam: the server sets 考毕否 1, stores the
// minutes used (CurrentExaminee.已用分钟, never beyond 考试分钟) and the
// percentage of his set as it judges it. True when the server holds the
// hand-in, made now or before; false, nothing changed, after showing
// RemoteDbErrorText (a failure, or a session the server no longer knows).
bool FinishExaminee(const QString& examinee, const QString& category);

// Writes a picture of a question of CurrentExaminee's set to `path`, replacing
// a file there whole: which 2 the explanation picture (图片2, 位图2; once his
// exam is finished), any other value the question picture. No such question
// in his set (or 总题库), or an explanation picture while the exam is open: an
// existing file at path is deleted, false. Picture bytes without value, a
// write or server failure: false, the file left as it was. No message.
bool ExtractRemoteQuestionPicture(const QString& questionId, const QString& path, int which);

// CurrentExaminee's question set as the exam window reads it: the first
// CurrentExaminee.总题数 (0 to 120) rows of his 考题库 rows left-joined with
// 总题库, in 顺序号 order, with the columns 主键, 考类, 顺序号, 发表号 (from
// 总题库: no value for a missing question), 考试人, 考试回答, 考试得分, 考试时间,
// 标记人, 附加, 用户号, 表情号, 信誉度, 位置, 阶段, 类别, 性质, 难度, 试卷号, 问题,
// 答题秒数, 选A … 选E, 图片, 答案, 解答, 图片2, 虚拟金, 答对数, 答题数, 得分数,
// and last 版本, the row's version for SaveExamAnswer. 答案, 解答 and 考试得分
// have no value until his exam is finished: the server scores the answers. The
// recordset keeps its own connection (no command time-out) and re-reads the
// set with Requery().
// No rows for a session the server does not know. False on a failure (no
// message; logged).
bool OpenExamQuestions(db::Recordset& rows);

// The right answers (答案) of CurrentExaminee's set by its rows' 主键, for an
// administrator (CurrentUser, proven on the server) who sits or watches the
// exam. Empty for anybody else, and on a failure (no message; logged).
QHash<int, QString> ReadRightAnswersAsAdministrator();

// Stores CurrentExaminee's answer to one row of his set (主键 and the 版本 it
// was read at), with 标记人 emptied and 考试时间 := at; the server scores it:
// the question's 得分数 when the answer equals its 答案 exactly (no value reads
// as ""), else 0. The score is not told while the exam is open.
//   Stored:   stored; version is the row's new one.
//   Changed:  refused: the row changed since it was read, or is not his
//             (re-read the set).
//   Over:     refused: his exam is over on the server (handed in, his minutes
//             used up or his row no longer valid by the server's clock, or
//             the session unknown).
//   Unreachable: the server could not be reached or failed (nothing stored).
// No message.
struct ExamAnswerResult {
    enum Status { Stored, Changed, Over, Unreachable };
    Status status = Unreachable;
    QString version;
};
ExamAnswerResult SaveExamAnswer(int key, const QString& version, const QString& answer, const QDateTime& at);

// ---- Marking and ranking -------------------------------------------------------

// Marks the examinee's set on the server against the current questions of
// 总题库 (answers compared exactly; no value is wrong), stores counts, total
// points and percentage in his row, and returns the report text; "" on any
// failure (an empty set, a question missing from 总题库, the server), with
// nothing written and no message. Allowed to the examinee himself (when he is
// CurrentExaminee, by his session) once he has handed in, and to
// administrators.
QString MarkExaminee(const QString& examinee, const QString& category);

// Ranks the category's examinees 1..n by 百分分 descending (no value last),
// then 已用分钟 ascending, no ties. False after showing RemoteDbErrorText (a
// category without examinees, the server). Administrators.
bool RankExamCategory(const QString& category);

// Marks every examinee of the category, in the order of 考试人 (one whose
// marking fails keeps his values), then ranks the category, in one server
// call and one transaction. Returns the number of examinees ranked; when
// that is 0 it has shown RemoteDbErrorText, as RankExamCategory does. -1 on
// a failure (no message). Administrators.
int MarkAndRankCategory(const QString& category);

// The report text of a marking (the figures as the server stored them).
struct MarkFigures {
    int total = 0;
    int right = 0;
    int kindTotal[6] = {};   // 知识, 判断, 单选, 多选, 填空, 解答
    int kindRight[6] = {};
    float points = 0;
    float earned = 0;
    float percentage = 0;
};
QString MarkReportText(const QString& examinee, const QString& category, const MarkFigures& figures);

// ---- The administrators' grids ------------------------------------------------------
// Rows carry their version (column 版本); a write names the version it read
// and the server refuses it when the row changed meanwhile. A failed write
// gives the server's description of the failure.

struct GridWrite {
    bool ok = false;
    QString version;   // the row's new version
    QString error;     // the failure's description
};

// Every 考类表 row by 考类, with 版本 first and the 24 grid columns (说明 twice).
bool ReadCategoryRows(db::Recordset& rows, QString* error);
// A new category (key empty) or the row of that 考类 at the version; values
// maps column names to the typed texts (empty text in a number or date
// column writes no value).
GridWrite SaveCategoryRow(const QString& key, const QString& version, const QVariantMap& values);
GridWrite DeleteCategoryRow(const QString& key, const QString& version);

// The examinees of the category (every examinee when category is empty),
// with 版本 first and the 18 grid columns 主键 … 总对数.
bool ReadExamineeRows(const QString& category, db::Recordset& rows, QString* error);
GridWrite SaveExamineeRow(int key, const QString& version, const QVariantMap& values);
GridWrite DeleteExamineeRow(int key, const QString& version);

// Adds the examinee to the category as a new examinee (empty password and
// personal data, 设置日 ServerToday, 考试日 2000-1-1, 有效日 ServerToday + 20
// days, 考试分钟 90, 总题数 100, 考类排名 990000). Returns the number of rows
// the pair had already: 0 when it was added; -1 on a failure (no message).
int AddExaminee(const QString& category, const QString& examinee);

// ---- The lists of the exam login and the examinees window ------------------------
// Read as the login role, before any password is proven; a failure gives
// nothing (logged, no message).

// Which exam categories a list names.
enum class CategoryList {
    ValidToday,   // the exam login's: valid after the start of ServerToday's day, in descending order
    All,          // the examinees window's: every category, in ascending order
};
// The names (考类) of the categories, those that sort after a blank.
std::optional<QStringList> ReadCategoryNames(CategoryList which);

// The numbers (考试人) of the category's examinees valid after the start of
// ServerToday's day, in ascending order.
std::optional<QStringList> ReadValidExaminees(const QString& category);

// The exam login's pick of an examinee: CurrentExaminee is cleared, then
// holds his 考类 and 考试人 (each empty unless it sorts after a blank) when
// the category has him valid at the start of ServerToday's day. His
// password, personal data and progress come only once the server has proven
// the password (ProveExamineePassword). 1 found, 0 no such examinee, -1 a
// failure.
int FetchExamineeRecord(const QString& category, const QString& examinee);
