// The program's start-up: the shared state's first contents, the
// single-machine user, the configuration row, the classification lists and
// the main window.
#include "core/DataAccess.h"
#include "core/VokMain.h"

#include "platform/db/DbLog.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Clock.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SingleInstance.h"
#include "core/VokGeShi.h"
#include "core/VokJiaMiStr.h"
#include "core/VokLocal.h"
#include "core/VokLocalLayout.h"
#include "platform/ui/WindowLauncher.h"
#include "brx_settings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QWidget>

#include <memory>

namespace {

const QString crlf = QStringLiteral("\r\n");

// The program folder with "/" separators and exactly one trailing "/".
QString programFolderOf(const QString& programFolder)
{
    QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    folder = TrimBlanks(folder);
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// One copy per program folder, as a second start of the same program was
// refused: copies installed in other folders (and tests) do not meet.
QString instanceKey(const QString& appFolder)
{
    const QByteArray hash = QCryptographicHash::hash(appFolder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("BrxTiKu-") + QString::fromLatin1(hash);
}

std::unique_ptr<ui::SingleInstanceGuard>& instanceGuard()
{
    static std::unique_ptr<ui::SingleInstanceGuard> guard;
    return guard;
}

void loadClassLists()
{
    struct Entry {
        QString table;
        ClassList* list;
    };
    const Entry lists[] = {{QStringLiteral("列位置"), &WeiZhiList},
                           {QStringLiteral("列阶段"), &JieDuanList},
                           {QStringLiteral("列类别"), &LeiBieList},
                           {QStringLiteral("列性质"), &XingZhiList},
                           {QStringLiteral("列难度"), &NanDuList}};
    for (const Entry& e : lists)
        e.list->Count = CountClassItems(LocalDbPath, e.table, LocalDbPassword);
    for (const Entry& e : lists) {
        ClassList& l = *e.list;
        if (l.Count < 1)
            l.Count = 1;
        l.Codes = QStringList(l.Count);
        l.Names = QStringList(l.Count);
        l.Parents = QStringList(l.Count);
        l.ChildCounts = QVector<int>(l.Count, 0);
    }
    for (const Entry& e : lists)
        LoadClassList(LocalDbPath, e.table, LocalDbPassword, e.list->Codes, e.list->Names, e.list->Parents,
                      e.list->ChildCounts);
}

// Why the local bank cannot be written at this moment, asked without waiting
// for a lock: a write transaction is begun and rolled back.
db::Error::Cause localBankCause()
{
    try {
        db::Connection c = openLocal(0);
        db::Transaction t(c);
        return db::Error::Cause::Other;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "RunStartUp", e);
        return e.cause();
    }
}

// Another program holds the bank: every further step would wait out the busy
// time-out again.
bool bankInUse()
{
    return localBankCause() == db::Error::Cause::InUse;
}

// The database message. A bank kept from use for a known cause (another
// program, read-only files, permissions) is intact: the message names the
// cause instead of calling it damaged and advising to reinstall over it.
bool refuseBank(db::Error::Cause cause)
{
    ui::setBusyPointer(false);
    if (cause == db::Error::Cause::Other)
        ui::MsgBox(QStringLiteral("程序目录下的数据库文件已损坏或缺少安装环境?") + crlf + QStringLiteral("请检查《")
                   + LocalDbPath + QStringLiteral("》文件，或重新安装此软件！"));
    else
        ui::MsgBox(QStringLiteral("现在无法使用程序目录下的数据库文件《") + LocalDbPath + QStringLiteral("》：") + crlf
                   + db::causeText(cause));
    return false;
}

} // namespace

QString StartUpInstanceKey(const QString& programFolder)
{
    return instanceKey(programFolderOf(programFolder));
}

QString ProgramVersionDigits(const QString& versionText)
{
    const QStringList parts = versionText.split(QLatin1Char('.'));
    auto part = [&](int i) { return i < parts.size() ? QString::number(parts.at(i).toInt()) : QStringLiteral("0"); };
    return part(0) + QLatin1Char('.') + part(1) + part(2);
}

float ProgramVersionNumber(const QString& versionText)
{
    return ProgramVersionDigits(versionText).toFloat();
}

bool RunStartUp(const QString& programFolder)
{
    // 1. A single copy per program.
    auto& guard = instanceGuard();
    guard.reset();
    auto mine = std::make_unique<ui::SingleInstanceGuard>(instanceKey(programFolderOf(programFolder)));
    if (mine->anotherCopyRunning()) {
        ui::MsgBox(QStringLiteral("澜舟智苑系列软件已经运行：不要同时运行多个副本！"));
        return false;
    }
    guard = std::move(mine);

    // Nothing is on screen until the main window shows; the bank may be
    // waited for meanwhile.
    ui::BusyPointerGuard busy;

    // 2. to 8. The shared texts, the reference time, the folders and paths.
    PaperRequiredHint = QStringLiteral("管理试题前，必须设置{当前试卷}，试题必须归属于试卷。") + crlf + crlf
        + QStringLiteral("---- 强烈建议您，设置{当前试卷}，之后再{编辑试题}！");
    RemoteMode = false;
    ServerToday = ui::now();
    RemoteDbErrorText = QStringLiteral("无法打开远程数据库！可能网络出现问题或远程服务器忙碌无应答？") + crlf + crlf
        + QStringLiteral("请检查网络线路。如线路连接良好，可稍后再试；如总不能连接，请联系管理员。");
    AppFolder = programFolderOf(programFolder);
    // The central bank's certificates are kept beside the program.
    db::setCertificateFolder(AppFolder);
    QuestionPicFolder = AppFolder + QStringLiteral("TkPicS/");
    ExamPicFolder = AppFolder + QStringLiteral("KsPicS/");
    TempPicBase1 = QuestionPicFolder + QStringLiteral("MyTempTu01");
    TempPicBase2 = QuestionPicFolder + QStringLiteral("MyTempTu02");
    LocalDbPath = AppFolder + QStringLiteral("BrxTiKu100.mdb");
    LocalDbPassword = QString::fromUtf8(brx::settings::LocalDbPassword);
    LocalConnStr = QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};Dbq=") + LocalDbPath
        + QStringLiteral(";Uid=admin;Pwd=") + LocalDbPassword + QLatin1Char(';');

    // A bank of an earlier version keeps its questions in one table; they move
    // into this version's layout before anything reads them.
    const QuestionLayoutUpgrade upgrade = UpgradeQuestionLayout(LocalDbPath, LocalDbPassword);
    if (upgrade.outcome == QuestionLayoutUpgrade::Failed) {
        ui::MsgBox(QStringLiteral("数据库文件《") + LocalDbPath
                   + QStringLiteral("》中的试题需要转换为本版本的存储格式，但转换没有完成，文件保持原样。") + crlf
                   + QStringLiteral("原因：") + upgrade.reason + crlf + crlf
                   + QStringLiteral("请关闭其他正在使用此文件的程序后重新启动本软件；如仍出错，请通知程序员！"));
        return false;
    }

    // 9. to 11. The shared records, the single-machine user, the start counter.
    // A bank that another program holds ends the start once its busy
    // time-out has passed, rather than after one time-out per step.
    InitTypePoints();
    ClearCurrentExaminee();
    ResetCurrentUser();
    CurrentUser.用户号 = SingleMachineUser;
    if (!LoadLocalUser(CurrentUser.用户号) && bankInUse())
        return refuseBank(db::Error::Cause::InUse);
    if (CountProgramStart() < 0 && bankInUse())
        return refuseBank(db::Error::Cause::InUse);

    // 12. Without the configuration row the program cannot run.
    if (!LoadVersionRow())
        return refuseBank(localBankCause());

    // 13. to 15. Versions and connection strings.
    ProgramVersion = ProgramVersionNumber(QString::fromUtf8(brx::settings::ProgramVersionText));
    BuiltInConnStrMain = QString::fromUtf8(brx::settings::BuiltInConnStrMain);
    BuiltInConnStrBackup = QString::fromUtf8(brx::settings::BuiltInConnStrBackup);
    UseDefaultRemoteConnStrings();

    // 16. to 18. The classification lists, the help file, the main window.
    loadClassLists();
    ui::setHelpFile(AppFolder + QStringLiteral("BRX帮助.CHM"));
    ui::setBusyPointer(false);
    return ui::showModeless(QStringLiteral("FrmLogin")) != nullptr;
}
