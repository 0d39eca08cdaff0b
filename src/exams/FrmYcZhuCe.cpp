/*
 * Builds the login dialog and works in two stages around StagedUser. The constructor creates the
 * controls and then runs the load step, which may already call RemoteUserLogin; the button's
 * handler calls it again with what the boxes hold. After a positive result either path fills the
 * labels from StagedUser, but the handler alone goes on to set RemoteMode, commit the login, store
 * and reload the user locally, and accept the dialog. Zero and negative results are turned into a
 * message by refusalText.
 */
#include "exams/FrmYcZhuCe.h"

#include "core/VokGeShi.h"
#include "core/VokLocal.h"
#include "core/VokMain.h"
#include "core/VokNumber.h"
#include "core/VokRemoteUser.h"
#include "exams/VokYcUser.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Palette.h"

#include <QLabel>
#include <QLineEdit>

using namespace ui::colour;

namespace {

const QString RefusedText = QStringLiteral("没有此用户！可能你输入的注册信息有误?");
const QString LockedText = QStringLiteral("该用户的密码多次输入错误，已被暂时锁定，请10分钟后再试！");

} // namespace

FrmYcZhuCe::FrmYcZhuCe(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmYcZhuCe"));
    setWindowTitle(QStringLiteral(" 澜舟智苑 -- 远程用户登录"));
    setFixedSizeTwips(11910, 8625);
    setMovable(false);
    // Form_Load writes to the labels, boxes and button created here, and their member pointers are
    // null until then, so this order must stay.
    buildControls();
    Form_Load();
}

void FrmYcZhuCe::buildControls()
{
    const ui::Look heading{.size = 9, .bold = true, .fore = Red128};
    const ui::Look notice{.size = 10.5};
    const ui::Look value{.size = 12, .bold = true, .fore = Blue128};
    ui::addControls<QLabel>(this, {
        {"Lab标题", "欢迎您进行远程用户登录", {0, 420, 11910, 720}, {}, {.size = 22, .bold = true, .fore = Blue128, .align = Qt::AlignCenter}},
        {"Lab用户", "注册用户名", {1800, 1620, 1500, 420}, {}, {.size = 12, .align = Qt::AlignRight | Qt::AlignVCenter}},
        {"Lab密码", "注册密码", {1800, 2340, 1500, 420}, {}, {.size = 12, .align = Qt::AlignRight | Qt::AlignVCenter}},
        {"LabTs1", "信誉：", {7200, 1500, 900, 360}, {}, {.size = 10.5, .align = Qt::AlignRight | Qt::AlignVCenter}},
        {"LabTs2", "积分：", {7200, 1980, 900, 360}, {}, {.size = 10.5, .align = Qt::AlignRight | Qt::AlignVCenter}},
        {"LabTs3", "U币：", {7200, 2460, 900, 360}, {}, {.size = 10.5, .align = Qt::AlignRight | Qt::AlignVCenter}},
        {"Lab00", "须 知 ：", {1200, 4080, 1800, 360}, {}, heading},
        {"Lab01", "1、注册远程用户后，与远程数据库建立连接，可上传或下载试卷及试题等信息。", {1560, 4500, 9600, 360}, {}, notice},
        {"Lab03", "2、向管理员提供您的真实姓名、年龄及联系方式等信息，可获得更多的增值服务。", {1560, 4920, 9600, 360}, {}, notice},
        {"Lab04", "3、输入试题等信息，应避免发生侵权行为；管理员有权修改你录入的相关试题。", {1560, 5340, 9600, 360}, {}, notice},
        {"Lab05", "4、严禁输入违反法规、攻击他人的信息，录入垃圾信息将进行扣减积分等处罚。", {1560, 5760, 9600, 360}, {}, notice},
        {"Label2", "备 注 ：", {1200, 6300, 1800, 360}, {}, heading},
        {"Lab06", "1、上传有效试卷可增加积分，积分可兑换奖品或现金，细则由管理员另行解释。", {1560, 6720, 9600, 360}, {}, notice},
    });
    // Rows with a member pointer are the controls that later code reaches again; the fixed
    // captions above need none.
    const ui::FormRow<FrmYcZhuCe, QLabel> labels[] = {
        {&FrmYcZhuCe::LabXinYu, {"LabXinYu", "0", {8160, 1500, 2400, 360}, {}, value}},
        {&FrmYcZhuCe::LabJiFen, {"LabJiFen", "0", {8160, 1980, 2400, 360}, {}, value}},
        {&FrmYcZhuCe::LabUbi, {"LabUbi", "0", {8160, 2460, 2400, 360}, {}, value}},
        {&FrmYcZhuCe::LabelRead,
         {"LabelRead", "", {300, 7560, 11310, 420}, {}, {.size = 10.5, .fore = Green96, .align = Qt::AlignCenter, .underline = true}},
         &FrmYcZhuCe::LabelRead_Click},
    };
    ui::addFormControls(this, this, labels);
    LabelRead->setCursor(Qt::PointingHandCursor);

    const ui::FormRow<FrmYcZhuCe, QLineEdit> boxes[] = {
        {&FrmYcZhuCe::Text用户, {"Text用户", "", {3420, 1560, 3000, 480}, {}, {.size = 12}}},
        {&FrmYcZhuCe::Text密码, {"Text密码", "", {3420, 2280, 3000, 480}, {}, {.size = 12}}},
    };
    ui::addFormControls(this, this, boxes);
    // Both limits cut text set by code as well as text typed by the user.
    Text用户->setMaxLength(8);
    Text密码->setMaxLength(12);
    ui::makePasswordBox(Text密码);

    const ui::FormRow<FrmYcZhuCe, ui::DcButton> buttons[] = {
        {&FrmYcZhuCe::dcBut注册, {"dcBut注册", "远程用户登录", {3420, 3060, 3000, 600}, {}, {.size = 12, .bold = true}},
         &FrmYcZhuCe::dcBut注册_Click},
    };
    ui::addFormControls(this, this, buttons);
}

void FrmYcZhuCe::Form_Load()
{
    LabXinYu->setText(QStringLiteral("0"));
    LabJiFen->setText(QStringLiteral("0"));
    LabUbi->setText(QStringLiteral("0"));
    LabelRead->setText(VersionRow.备注);
    dcBut注册->setEnabled(true);

    if (CurrentUser.用户号 != SingleMachineUser) {
        // Only the user already loaded can log in from here.
        Text用户->setEnabled(false);
        Text用户->setText(CurrentUser.用户号);
        Text密码->setText(CurrentUser.密码);
        // Success here only fills the labels: this path neither sets RemoteMode nor calls
        // CommitRemoteLogin, so the user still has to press the button.
        const int result = RemoteUserLogin(Text用户->text(), Text密码->text());
        if (result > 0)
            showStagedAccount();
        else
            dcBut注册->setEnabled(refusedAtLoad(result));
    } else {
        Text用户->setEnabled(true);
        Text用户->clear();
        Text密码->clear();
    }
    ui::setBusyPointer(false);
}

// Shows the refusal first, then decides about the button. Only a result of exactly 0 combined with
// an answer of exactly 1 from RemoteAccountExists keeps it enabled; the other outcomes end in
// false.
bool FrmYcZhuCe::refusedAtLoad(int result)
{
    ui::MsgBox(refusalText(result));
    if (result != 0)
        return false;
    // The local copy of the password goes stale when it is changed on another
    // installation: for an account the server holds, let the user type it.
    if (RemoteAccountExists(Text用户->text()) != 1)
        return false;
    // The name box stays disabled, so the user can retype the password but not switch to another
    // account.
    Text密码->clear();
    return true;
}

void FrmYcZhuCe::dcBut注册_Click()
{
    // The trimmed texts are written back so that the boxes show exactly what is sent to the
    // server.
    const QString userNo = TrimBlanks(Text用户->text());
    const QString password = TrimBlanks(Text密码->text());
    Text用户->setText(userNo);
    Text密码->setText(password);
    if (SortsBeforeBlank(userNo)) {
        ui::MsgBox(QStringLiteral("用户名不能为空！"));
        return;
    }
    if (SortsBeforeBlank(password)) {
        ui::MsgBox(QStringLiteral("密码不能为空！"));
        return;
    }

    const int result = RemoteUserLogin(userNo, password);
    if (result <= 0) {
        ui::MsgBox(refusalText(result));
        // Nothing in this class enables the button again after this, so another attempt needs a
        // new window.
        dcBut注册->setEnabled(false);
        return;
    }
    showStagedAccount();
    dcBut注册->setEnabled(true);
    // This point is reached only with a positive result, so the commit works on an account the
    // server has just accepted.
    RemoteMode = true;
    CommitRemoteLogin();
    // The window closes whatever the local store and reload report: the
    // server's account values are in force either way.
    SaveUserLocally(StagedUser.用户号);
    LoadLocalUser(StagedUser.用户号);
    accept();
}

// The lock code is compared before the sign test, so it keeps its own text even if it is negative.
// Otherwise 0 gives RefusedText and a negative result gives RemoteDbErrorText.
QString FrmYcZhuCe::refusalText(int result)
{
    if (result == RemoteLoginLocked)
        return LockedText;
    return result < 0 ? RemoteDbErrorText : RefusedText;
}

// Call this only after RemoteUserLogin has returned a positive result. It also replaces the typed
// name with the number held in StagedUser.
void FrmYcZhuCe::showStagedAccount()
{
    Text用户->setText(StagedUser.用户号);
    LabXinYu->setText(QString::number(StagedUser.信誉度));
    LabJiFen->setText(NumberText(StagedUser.积分数));
    LabUbi->setText(NumberText(StagedUser.虚拟金));
}

void FrmYcZhuCe::LabelRead_Click()
{
    OpenWebPage(VersionRow.链接域名);
}

// In a Qt dialog accept() and reject() both end in done(), so the pointer is reset whichever way
// the window closes.
void FrmYcZhuCe::done(int result)
{
    ui::setBusyPointer(false);
    ui::FormBase::done(result);
}
