/*
 * Compares the local program and base-parameter versions with the remote ones and offers the step
 * that fits: a search, the download site or an update of the base parameters. The remote versions
 * are read from shared variables that must be filled before the window opens; 0 there counts as no
 * answer from the server. Form_Load turns the four numbers into texts and enabled buttons, and the
 * update later refreshes the local number and the connection strings. The maintainer's buttons are
 * hidden from other users, and their handlers check the user's rights again.
 */
#include "remote/FrmFar.h"

#include "core/VokMain.h"
#include "core/VokMyNet.h"
#include "core/VokNumber.h"
#include "platform/db/Db.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Palette.h"
#include "remote/VokSqlKu.h"
#include "remote/VokTongBu.h"
#include "brx_settings.h"

#include <QLabel>

#include <cmath>

using namespace ui::colour;

namespace {

const QString crlf = QStringLiteral("\r\n");

// A connection string as the maintainer's buttons show it: the password
// masked first, so that no cut can leave part of it.
constexpr int ShownConnStrLength = 30;
QString shownConnStr(const QString& connStr)
{
    return db::maskSecrets(connStr).left(ShownConnStrLength);
}

QString versionText(float version)
{
    return FixedText(version, 3);
}

// The generation of a base-parameter version is its whole part.
bool sameGeneration(float a, float b)
{
    // So 5.12 and 5.90 are one generation, while 5.90 and 6.00 are two although they lie closer
    // together.
    return std::floor(a) == std::floor(b);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

FrmFar::FrmFar(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmFar"));
    setWindowTitle(QStringLiteral("澜舟智苑  ---  远程连接服务器  ---  更新本地程序软件及基础参数数据库"));
    setFixedSizeTwips(11910, 8580);
    // Creates the controls that Form_Load fills, so the order of these two calls is fixed.
    buildControls();
    Form_Load();
}

void FrmFar::buildControls()
{
    const ui::Look caption{.size = 12, .align = Qt::AlignRight | Qt::AlignVCenter};
    const ui::Look version{.size = 12, .bold = true, .fore = Red128, .align = Qt::AlignLeft | Qt::AlignVCenter};
    const ui::Look verdict{.size = 10.5, .fore = Blue128, .align = Qt::AlignLeft | Qt::AlignTop, .wrap = true};
    ui::addControls<QLabel>(this, {
        {"Lab标题", "澜舟智苑程序及基础数据库 远程更新", {0, 300, 11910, 720}, {}, {.size = 20, .bold = true, .fore = Blue128, .align = Qt::AlignCenter}},
        {"Label1", "本地程序代码版本：", {360, 1380, 2940, 420}, {}, caption},
        {"Label2", "远程最新程序版本：", {360, 1920, 2940, 420}, {}, caption},
        {"Label3", "本地基础数据库版本：", {5700, 1380, 3300, 420}, {}, caption},
        {"Label4", "远程基础数据库版本：", {5700, 1920, 3300, 420}, {}, caption},
    });
    // The texts given here to LabelRead1 and LabelRead2 are starting texts. That of LabelRead1
    // stays on screen when a newer program exists; the other verdicts replace it.
    const ui::FormRow<FrmFar, QLabel> labels[] = {
        {&FrmFar::LabPrgVer, {"LabPrgVer", "", {3360, 1380, 1500, 420}, {}, version}},
        {&FrmFar::LabFarPrgVer, {"LabFarPrgVer", "", {3360, 1920, 1500, 420}, {}, version}},
        {&FrmFar::LabSqlVer, {"LabSqlVer", "", {9060, 1380, 1500, 420}, {}, version}},
        {&FrmFar::LabFarSqlVer, {"LabFarSqlVer", "", {9060, 1920, 1500, 420}, {}, version}},
        {&FrmFar::LabelRead1,
         {"LabelRead1", "下载新程序包后，卸载本机澜舟智苑程序，再安装最新的程序包。当程序版本前面数字相同时，可选择保留原数据库，否则必须覆盖旧数据库。",
          {600, 2640, 5100, 1560}, {}, verdict}},
        {&FrmFar::LabelRead2, {"LabelRead2", "安装最新程序软件包后，再升级本地的基础数据库。", {6000, 2640, 5300, 1560}, {}, verdict}},
        {&FrmFar::LabelRead3,
         {"LabelRead3", "", {300, 7620, 11310, 420}, {}, {.size = 10.5, .fore = Green96, .align = Qt::AlignCenter, .underline = true}},
         &FrmFar::LabelRead3_Click},
    };
    ui::addFormControls(this, this, labels);
    LabelRead3->setCursor(Qt::PointingHandCursor);

    // The update buttons, then the maintainer's buttons in two rows of four.
    const ui::Look bold{.size = 10.5, .bold = true};
    const ui::Look small{.size = 9};
    const ui::FormRow<FrmFar, ui::DcButton> buttons[] = {
        {&FrmFar::dcButWwwBaiDu, {"dcButWwwBaiDu", "去百度 - 搜索最新软件", {600, 4380, 2460, 600}, {}, bold},
         &FrmFar::dcButWwwBaiDu_Click},
        {&FrmFar::dcButWwwTarn, {"dcButWwwTarn", "访问官网 - 下载新软件", {3240, 4380, 2460, 600}, {}, bold},
         &FrmFar::dcButWwwTarn_Click},
        {&FrmFar::dcButUpdate, {"dcButUpdate", "升级 本地基础数据库", {6000, 4380, 5300, 600}, {}, bold},
         &FrmFar::dcButUpdate_Click},
        {&FrmFar::dcButTest0, {"dcButTest0", "测试Cnn0", {600, 5520, 2580, 540}, {}, small}, &FrmFar::dcButTest0_Click},
        {&FrmFar::dcButTest1, {"dcButTest1", "测试Cnn1", {3300, 5520, 2580, 540}, {}, small}, &FrmFar::dcButTest1_Click},
        {&FrmFar::dcButTest2, {"dcButTest2", "测试Cnn2", {6000, 5520, 2580, 540}, {}, small}, &FrmFar::dcButTest2_Click},
        {&FrmFar::dcButTest3, {"dcButTest3", "测试Cnn3", {8700, 5520, 2580, 540}, {}, small}, &FrmFar::dcButTest3_Click},
        {&FrmFar::dcButTest4, {"dcButTest4", "当前连接", {600, 6180, 2580, 540}, {}, small}, &FrmFar::dcButTest4_Click},
        {&FrmFar::dcButTest5, {"dcButTest5", "写入四参", {3300, 6180, 2580, 540}, {}, small}, &FrmFar::dcButTest5_Click},
        {&FrmFar::dcButTest6, {"dcButTest6", "上传四参", {6000, 6180, 2580, 540}, {}, small}, &FrmFar::dcButTest6_Click},
        {&FrmFar::dcBut初始化版本表,
         {"dcBut初始化版本表", "管理员 --- 初始化版本表", {8700, 6180, 2580, 540}, "管理员专用---初始化版本表", small},
         &FrmFar::dcBut初始化版本表_Click},
    };
    // Sets the button members. The list below copies their pointers, so it would hold only nulls
    // if it were filled earlier.
    ui::addFormControls(this, this, buttons);
    m_maintainerButtons = {dcButTest0, dcButTest1, dcButTest2, dcButTest3,
                           dcButTest4, dcButTest5, dcButTest6, dcBut初始化版本表};
}

void FrmFar::Form_Load()
{
    LabPrgVer->setText(versionText(ProgramVersion));
    LabFarPrgVer->setText(versionText(RemoteProgramVersion));
    LabSqlVer->setText(versionText(VersionRow.新版号));
    LabFarSqlVer->setText(versionText(RemoteBaseVersion));
    LabelRead3->setText(VersionRow.备注);
    // The verdicts run first and know nothing of a missing answer; the two tests for 0 below then
    // correct them. With local 5.2 and remote 0, showProgramVerdict says the local program is the
    // newer one and closes the download button; the test replaces the text and opens the button
    // again.
    showProgramVerdict();
    showBaseVerdict();
    if (RemoteProgramVersion == 0) {
        LabelRead1->setText(QStringLiteral("未能连接远程服务器，无法获知主程序的最新版本！"));
        dcButWwwBaiDu->setEnabled(true);
        dcButWwwTarn->setEnabled(true);
    }
    // Tested apart from the program version, since either number may be missing on its own.
    // Without a remote base version there is nothing to compare, so the update stays closed.
    if (RemoteBaseVersion == 0) {
        LabelRead2->setText(QStringLiteral("未能连接远程服务器，无法升级本地基础参数数据库！"));
        dcButUpdate->setEnabled(false);
    }
    const bool maintainer = isMaintainer();
    // Decided once, when the window loads. A later change of user does not hide the buttons, which
    // is why the clicks check again.
    for (ui::DcButton* button : m_maintainerButtons)
        button->setVisible(maintainer);
    // Nothing in this function turns the busy pointer on; this ends one that was set before the
    // window loaded.
    ui::setBusyPointer(false);
}

void FrmFar::showProgramVerdict()
{
    // The search stays open whatever the comparison gives; only the download button depends on it.
    dcButWwwBaiDu->setEnabled(true);
    if (RemoteProgramVersion > ProgramVersion) {
        dcButWwwTarn->setEnabled(true);
        // Leaves LabelRead1 with its starting text, which explains how to install the newer
        // program.
        return;
    }
    dcButWwwTarn->setEnabled(false);
    LabelRead1->setText(RemoteProgramVersion == ProgramVersion ? QStringLiteral("本地主程序已是最新的版本了， OK！")
                                                               : QStringLiteral("请留意：本地主程序版本比远程的还要新！！！"));
}

// The order of the tests matters: the program versions come first, then the base versions. With
// equal programs and local base 5.1, remote 5.3 opens the update, remote 6.0 is refused as another
// generation, and remote 5.1 or lower counts as up to date.
void FrmFar::showBaseVerdict()
{
    const float remote = RemoteBaseVersion;
    const float local = VersionRow.新版号;
    // Any difference closes the update, a local program newer than the remote one included.
    if (RemoteProgramVersion != ProgramVersion) {
        dcButUpdate->setEnabled(false);
        LabelRead2->setText(QStringLiteral("无法升级本地基础数据库。请先升级主程序文件，再升级本地数据库！"));
    } else if (remote > local && sameGeneration(remote, local)) {
        dcButUpdate->setEnabled(true);
        LabelRead2->setText(QStringLiteral("远程数据库中有较新版本了，可以升级本地基础参数数据库。"));
    } else if (remote > local) {
        dcButUpdate->setEnabled(false);
        LabelRead2->setText(QStringLiteral("无法升级：因本地数据库版本与远程版本相差太大了！数据库格式不同？") + crlf
                            + QStringLiteral("请先升级主程序文件，必须覆盖旧的数据库文件后，再来升级本地数据库！"));
    } else {
        dcButUpdate->setEnabled(false);
        LabelRead2->setText(QStringLiteral("本地基础数据库已经是最新的版本了，OK！"));
    }
}

void FrmFar::LabelRead3_Click()
{
    OpenWebPage(VersionRow.链接域名);
}

// This address comes from the settings header, so the button does not depend on the configuration
// row as the download button does.
void FrmFar::dcButWwwBaiDu_Click()
{
    OpenWebPage(QString::fromUtf8(brx::settings::NewVersionSearchAddress));
}

void FrmFar::dcButWwwTarn_Click()
{
    OpenWebPage(VersionRow.升级地址);
}

void FrmFar::dcButUpdate_Click()
{
    const QString later = crlf + crlf + QStringLiteral("-- 请过会儿再进行该项操作？");
    // Lives until the handler returns, so each early return below also ends the busy state.
    ui::BusyPointerGuard busy;
    if (!IsNetConnected()) {
        ui::MsgBox(QStringLiteral("请检查网络连接是否正常？等网络恢复正常后再操作！"));
        return;
    }
    // Tested before the question, so that the user is not asked to confirm an update that cannot
    // start.
    if (!EnsureRemoteConnection()) {
        ui::MsgBox(RemoteDbErrorText);
        return;
    }
    const QString question = QStringLiteral(" 是否要连接远程服务器，来同步本地的基础参数数据库？") + crlf + crlf
        + QStringLiteral(" 参数同步后，如本地试卷运行出错，需删除此试卷后重新下载。") + crlf + crlf
        + QStringLiteral(" 这需花费几分钟时间，请耐心等待，期间不要操作或中断程序！");
    if (ui::MsgBox(question, ui::Buttons::YesNo, QStringLiteral("同步公用参数？")) != ui::Result::Yes)
        return;
    // The lists come before the version row because the row carries the version number. If the
    // lists fail, the row is not pulled, the local number stays old and the update can be run
    // again.
    if (!DownloadClassLists()) {
        ui::MsgBox(QStringLiteral("进行【同步五个列表参数】过程中出现错误？") + later);
        return;
    }
    if (!PullVersionRow()) {
        ui::MsgBox(QStringLiteral("进行【同步版本参数】过程中出现错误？") + later);
        return;
    }
    ui::MsgBox(QStringLiteral("已顺利完成【同步公用参数】任务！（包括五个列表及版本表数据）") + crlf + crlf
                   + QStringLiteral("如本地某试卷运行出错，需删除此试卷后，重新下载此试卷。"),
               ui::Buttons::Ok, QStringLiteral("提示："));
    // Refreshes VersionRow in memory, which the strings, the label and the button below depend on.
    // If that fails, they keep their former state.
    if (!LoadVersionRow())
        return;
    // The pulled row's strings replace a private server or a switch to the
    // backup string.
    UseDefaultRemoteConnStrings();
    LabSqlVer->setText(versionText(VersionRow.新版号));
    // With remote 5.3 and a pulled row of 5.3 there is nothing left to fetch and the button
    // closes. If the row is still older, it stays open for another run.
    if (!(RemoteBaseVersion > VersionRow.新版号)) {
        dcButUpdate->setEnabled(false);
        LabelRead2->setText(QStringLiteral("OK OK OK !"));
    }
}

bool FrmFar::isMaintainer()
{
    // Both the account and the level have to match, and the level must be exactly 9.
    return CurrentUser.用户号 == AdminAccount1() && CurrentUser.信誉度 == 9;
}

bool FrmFar::maintainerStill()
{
    if (isMaintainer())
        return true;
    ui::MsgBox(QStringLiteral("需要特殊权限！"));
    return false;
}

// The first two tests use the strings now in force, which a private server or an update can
// change; the next two use the built-in pair, which allows a comparison.
void FrmFar::dcButTest0_Click()
{
    testConnection(RemoteConnStrMain);
}

void FrmFar::dcButTest1_Click()
{
    testConnection(RemoteConnStrBackup);
}

void FrmFar::dcButTest2_Click()
{
    testConnection(BuiltInConnStrMain);
}

void FrmFar::dcButTest3_Click()
{
    testConnection(BuiltInConnStrBackup);
}

void FrmFar::testConnection(const QString& connStr)
{
    // The one check for all four test buttons, made before any connection is tried.
    if (!maintainerStill())
        return;
    bool reachable = false;
    {
        // The inner block ends the busy pointer before the message box asks for a click.
        ui::BusyPointerGuard busy;
        reachable = ServerReachable(connStr);
    }
    ui::MsgBox(shownConnStr(connStr) + crlf + crlf
               + (reachable ? QStringLiteral("OK OK OK OK") : QStringLiteral("Error  Error")));
}

void FrmFar::dcButTest4_Click()
{
    if (!maintainerStill())
        return;
    // Replaces the label's text until the window is opened again. A click on it still opens the
    // address from the row.
    LabelRead3->setText(QStringLiteral("前导字串为：") + shownConnStr(RemoteConnStr));
}

bool FrmFar::maintainerConfirms(const QString& question, const QString& title)
{
    // The question is asked only after the check has passed; a refused user sees just the refusal.
    return maintainerStill() && ui::MsgBox(question, ui::Buttons::YesNo, title) == ui::Result::Yes;
}

void FrmFar::dcButTest5_Click()
{
    if (!maintainerConfirms(QStringLiteral("是否将几个参数（程序代码中单独定制）写入本地版本表中？"),
                            QStringLiteral("程序员：写入本地版本表?")))
        return;
    // No parameters are kept in the program for this: nothing is written.
    ui::MsgBox(QStringLiteral("已写入本地版本表几个参数： ") + boolText(false));
}

void FrmFar::dcButTest6_Click()
{
    if (!maintainerConfirms(QStringLiteral("是否将本地版本表的几个主要参数，上传同步到服务器？"),
                            QStringLiteral("程序员：上传版本表的主要信息？")))
        return;
    bool pushed = false;
    {
        ui::BusyPointerGuard busy;
        // The result is carried out of the block, so that the message appears after the busy
        // pointer has gone.
        pushed = PushVersionRow();
    }
    ui::MsgBox(QStringLiteral("上传版本表的四个主要信息： ") + boolText(pushed));
}

void FrmFar::dcBut初始化版本表_Click()
{
    if (CurrentUser.用户号 != AdminAccount1() || CurrentUser.信誉度 < 9) {
        ui::MsgBox(QStringLiteral("需要特殊权限！"));
        return;
    }
    // Runs straight after the check, without the question that the upload button asks first. The
    // message depends on what the reset returns.
    ui::MsgBox(ResetVersionRow() ? QStringLiteral("已经初始化！") : QStringLiteral("未能初始化版本表！"));
}
