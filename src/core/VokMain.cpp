/*
 * Defines the shared records and values and puts the records back to their starting contents. Each
 * reset assigns a fresh record, then fills in what must not stay zero or unset, such as the dates
 * and exam defaults. RunStartUp calls ResetCurrentUser before LoadLocalUser, so these defaults
 * remain when the user has no local row.
 */
#include "core/VokMain.h"

#include "platform/ui/WebOpener.h"
#include "brx_settings.h"

const QString SingleMachineUser = QStringLiteral("单机用户");

QDateTime EmptyDate()
{
    return QDateTime(QDate(2010, 1, 1), QTime(0, 0, 0));
}

CurrentUserRecord CurrentUser;
StagedUserRecord StagedUser;
PaperRecord CurrentPaper;
ExamineeRecord CurrentExaminee;
VersionRowRecord VersionRow;
ClassList WeiZhiList;
ClassList JieDuanList;
ClassList LeiBieList;
ClassList XingZhiList;
ClassList NanDuList;
PaperChoiceListRecord PaperChoiceList;

bool RemoteMode = false;
QDateTime ServerToday;
QString PaperRequiredHint;
QString RemoteDbErrorText;
QString AppFolder;
QString QuestionPicFolder;
QString ExamPicFolder;
QString TempPicBase1;
QString TempPicBase2;
QString LocalDbPath;
QString LocalDbPassword;
QString LocalConnStr;
QString RemoteConnStr;
QString RemoteConnStrMain;
QString RemoteConnStrBackup;
QString BuiltInConnStrMain;
QString BuiltInConnStrBackup;
float ProgramVersion = 0;
float RemoteProgramVersion = 0;
float RemoteBaseVersion = 0;

QString StudySql;
QVector<QVariant> StudySqlValues;
QString StudyCaption;
QString EditPaperId;
QString EditPaperMode;
QString EditQuestionId;

QString AdminAccount1()
{
    return QString::fromUtf8(brx::settings::AdminAccount1);
}

QString AdminAccount2()
{
    return QString::fromUtf8(brx::settings::AdminAccount2);
}

bool IsAdminAccount(const QString& userNo)
{
    return userNo == AdminAccount1() || userNo == AdminAccount2();
}

void ResetCurrentUser()
{
    // Assigning a whole new record also empties the display names and the paper, and covers fields
    // added to the struct later.
    CurrentUser = CurrentUserRecord{};
    CurrentUser.用户号 = SingleMachineUser;
    CurrentUser.密码 = QString::fromUtf8(brx::settings::DefaultUserPassword);
    CurrentUser.信誉度 = 1;
    CurrentUser.考题数 = 120;
    CurrentUser.考试分钟 = 60;
    CurrentUser.加入日期 = EmptyDate();
    CurrentUser.登录日期 = EmptyDate();
}

// The exam defaults match ResetCurrentUser, but number and password stay empty and 信誉度 stays 0, as
// no account is staged yet.
void ClearStagedUser()
{
    StagedUser = StagedUserRecord{};
    StagedUser.考题数 = 120;
    StagedUser.考试分钟 = 60;
    StagedUser.加入日期 = EmptyDate();
    StagedUser.登录日期 = EmptyDate();
}

// LoadCurrentPaper calls this before it reads, so a paper that is not found leaves this empty
// record. A default QDateTime is invalid, hence the explicit dates.
void ClearCurrentPaper()
{
    CurrentPaper = PaperRecord{};
    CurrentPaper.新建日期 = EmptyDate();
    CurrentPaper.修改日期 = EmptyDate();
    CurrentPaper.审核日期 = EmptyDate();
}

void ClearCurrentExaminee()
{
    CurrentExaminee = ExamineeRecord{};
    CurrentExaminee.设置日 = EmptyDate();
    CurrentExaminee.考试日 = EmptyDate();
    CurrentExaminee.有效日 = EmptyDate();
}

void OpenWebPage(const QString& address)
{
    // Addresses come from the configuration row, which the server distributes:
    // only web pages are opened, never a local file or a program.
    if (ui::webAddressUrl(address).isEmpty())
        return;
    ui::openWebAddress(address);
}
