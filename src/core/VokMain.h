// The process-wide shared state and the routines that own it: start-up, the
// resets of the shared records, the configuration row and the web opener.
//
// Every value exists once per process and is read and written on the
// user-interface thread only. Nothing here is saved at exit.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <cstdint>

// The date that stands for a missing date: 2010-01-01 00:00:00.
QDateTime EmptyDate();

// The single-machine user "单机用户", who has no server account.
extern const QString SingleMachineUser;

// The user who works with the program (mostly the values of the user's
// 用户表 row). "单机用户" is the single-machine user without a server account.
struct CurrentUserRecord {
    QString 用户号;
    QString 密码;
    std::uint8_t 信誉度 = 0;      // CreditLevel 0..9
    QString 位关联;
    QString 位置;
    QString 阶段;
    QString 类别;
    QString 性质;
    QString 难度;
    QString WeiZhiName;
    QString JieDuanName;
    QString LeiBieName;
    QString XingZhiName;
    QString NanDuName;
    int 排序 = 0;
    int 考题数 = 0;
    int 考试分钟 = 0;
    int 已用分钟 = 0;
    std::uint8_t 背景色 = 0;
    QString 试卷号;               // 编号 of the current paper, empty when none
    QString 考题号;               // "模拟考试" while a mock test is stored
    QString 总题号;
    double 虚拟金 = 0;
    double 积分数 = 0;
    QDateTime 加入日期;
    QDateTime 登录日期;
};

// The account values a remote login stages before it commits them.
struct StagedUserRecord {
    QString 用户号;
    QString 密码;
    std::uint8_t 信誉度 = 0;
    QString 位关联;
    QString 位置;
    QString 阶段;
    QString 类别;
    QString 性质;
    QString 难度;
    int 排序 = 0;
    int 考题数 = 0;
    int 考试分钟 = 0;
    int 已用分钟 = 0;
    std::uint8_t 背景色 = 0;
    QString 试卷号;
    QString 考题号;
    QString 总题号;
    double 虚拟金 = 0;
    double 积分数 = 0;
    QDateTime 加入日期;
    QDateTime 登录日期;
};

// The current paper's 试卷库 row.
struct PaperRecord {
    int 排序 = 0;
    QString 编号;
    QString 名称;
    QString 用户号;
    QString 父关联;
    QString 位置;
    QString 阶段;
    QString 类别;
    QString 性质;
    QString 难度;
    QString 位关联;
    QString 备注;
    int 总题数 = 0;
    int 知识题数 = 0;
    int 判断题数 = 0;
    int 单选题数 = 0;
    int 多选题数 = 0;
    int 填空题数 = 0;
    int 解答题数 = 0;
    int 未审题数 = 0;
    int 图片题数 = 0;
    bool 修改否 = false;
    std::uint8_t 信誉度 = 0;     // CreditMark 0..9
    std::uint8_t 虚拟金 = 0;     // price
    int 上传数 = 0;
    int 下载数 = 0;
    QDateTime 新建日期;
    QDateTime 修改日期;
    QString 审核员;
    QDateTime 审核日期;
};

// The examinee of an online exam (the server's 考生表 row) with a logged-in flag
// and the key of his exam session, which the server gives once his password
// is proven and which his exam's further calls show instead of the password.
struct ExamineeRecord {
    bool LoggedIn = false;
    QString SessionKey;
    QString 考类;
    QString 考试人;
    QString 密码;
    QString 姓名;
    QString 部门;
    QString 电话;
    QDateTime 设置日;
    QDateTime 考试日;
    QDateTime 有效日;
    bool 考毕否 = false;
    float 百分分 = 0;
    float 总题分 = 0;
    int 登录次数 = 0;
    int 考试分钟 = 0;
    int 已用分钟 = 0;
    int 考类排名 = 0;
    int 知识题数 = 0;
    int 判断题数 = 0;
    int 单选题数 = 0;
    int 多选题数 = 0;
    int 填空题数 = 0;
    int 解答题数 = 0;
    int 总题数 = 0;
    int 知识对数 = 0;
    int 判断对数 = 0;
    int 单选对数 = 0;
    int 多选对数 = 0;
    int 填空对数 = 0;
    int 解答对数 = 0;
    int 总对数 = 0;
};

// The configuration row of 版本表 (软件ID "BrxTiKu100").
struct VersionRowRecord {
    QString 软件ID;
    QString 软件名称;
    QString 软件显示;
    QString 英文名称;
    QString 英文显示;
    QString 版权人;
    int 下载次数 = 0;
    float 新版号 = 0;
    QDateTime 新版日期;
    QString 新版说明;      // private server's password, enciphered
    float 原版号 = 0;
    QDateTime 原版日期;
    QString 原版说明;      // private server's address, plain
    QString SQL数据库;     // main connection string, enciphered
    QString SQL串地址;     // backup connection string, enciphered
    QString 链接域名;
    QString 链接页面;
    QString 升级地址;
    QString 备注;
    int 本机分钟 = 0;
    int 本机计数 = 0;
    QString 初用人;
    QDateTime 初用日期;
    QString 前次人;
    QDateTime 前次日期;
    QString 本次人;
    QDateTime 本次日期;
};

// One classification list: entries 0..Count-1 in 排序 order. A list always
// has at least one entry.
struct ClassList {
    int Count = 0;
    QStringList Codes;
    QStringList Names;
    QStringList Parents;
    QVector<int> ChildCounts;
};

// The local papers for the paper pickers: entry 0 is the empty choice,
// entries 1..Count the papers in 排序 order.
struct PaperChoiceListRecord {
    int Count = 0;
    QStringList Ids;
    QStringList Names;
    QVector<int> QuestionCounts;
};

// ---- Records -------------------------------------------------------------
extern CurrentUserRecord CurrentUser;
extern StagedUserRecord StagedUser;
extern PaperRecord CurrentPaper;
extern ExamineeRecord CurrentExaminee;
extern VersionRowRecord VersionRow;
extern ClassList WeiZhiList;     // 列位置
extern ClassList JieDuanList;    // 列阶段
extern ClassList LeiBieList;     // 列类别
extern ClassList XingZhiList;    // 列性质
extern ClassList NanDuList;      // 列难度
extern PaperChoiceListRecord PaperChoiceList;

// ---- Scalars ---------------------------------------------------------------
extern bool RemoteMode;
extern QDateTime ServerToday;
extern QString PaperRequiredHint;
extern QString RemoteDbErrorText;
extern QString AppFolder;            // the program folder, ending in "/"
extern QString QuestionPicFolder;    // AppFolder + "TkPicS/"
extern QString ExamPicFolder;        // AppFolder + "KsPicS/"
extern QString TempPicBase1;         // QuestionPicFolder + "MyTempTu01"
extern QString TempPicBase2;         // QuestionPicFolder + "MyTempTu02"
extern QString LocalDbPath;          // AppFolder + "BrxTiKu100.mdb"
extern QString LocalDbPassword;
extern QString LocalConnStr;
extern QString RemoteConnStr;        // the central connection string in use
extern QString RemoteConnStrMain;
extern QString RemoteConnStrBackup;
extern QString BuiltInConnStrMain;
extern QString BuiltInConnStrBackup;
extern float ProgramVersion;
extern float RemoteProgramVersion;   // published by the server, 0 until a server test succeeds
extern float RemoteBaseVersion;

// ---- Hand-over values (set by the opener just before it opens a window) ----
extern QString StudySql;             // the study query on 总题库 ...
extern QVector<QVariant> StudySqlValues;  // ... and the values of its placeholders
extern QString StudyCaption;
extern QString EditPaperId;
extern QString EditPaperMode;        // "添加" or empty
extern QString EditQuestionId;

// ---- Administrator accounts (installation settings) ----------------------
QString AdminAccount1();
QString AdminAccount2();
// True when the user number is either administrator account (exact).
bool IsAdminAccount(const QString& userNo);

// ---- Resets of the shared records -----------------------------------------
void ResetCurrentUser();
void ClearStagedUser();
void ClearCurrentPaper();
void ClearCurrentExaminee();

// ---- Start-up ---------------------------------------------------------------
// The program's entry. Runs the start-up steps in order and shows the main
// window "FrmLogin" through the window launcher. Returns true when the main
// window was shown (the caller then runs the event loop), false when start-up
// ended without a window (second copy, unusable local bank).
// programFolder: the folder of the program; empty means the executable's.
bool RunStartUp(const QString& programFolder = {});

// The name under which start-up holds its single-copy lock for a program
// folder (empty: the executable's): one running copy per program folder.
QString StartUpInstanceKey(const QString& programFolder = {});

// The program version as a number: major, ".", then minor and revision digits
// ("7.6.0" gives 7.6, "1.10.5" gives 1.105).
float ProgramVersionNumber(const QString& versionText);
// The program version as major "." minor revision, without leading zeros
// ("7.6.0" gives "7.60"), the text ProgramVersion is read from.
QString ProgramVersionDigits(const QString& versionText);

// ---- Configuration row (版本表, 软件ID "BrxTiKu100") ------------------------
bool LoadVersionRow();
int CountProgramStart();
bool ResetVersionRow();
bool SavePrivateServerAddress(const QString& address);
bool SaveDisplayTitle(const QString& title);
bool PullVersionRow();
bool PushVersionRow();

// The default connection strings of the configuration: RemoteConnStrMain and
// RemoteConnStrBackup deciphered anew from VersionRow, and the main one in
// use. Start-up, the update and the private-server window's fallback.
void UseDefaultRemoteConnStrings();

// ---- Web -------------------------------------------------------------------
// Opens an http or https address in the user's browser; any other address is
// ignored. Reports nothing.
void OpenWebPage(const QString& address);
