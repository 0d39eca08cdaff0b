/*
 * Lets the user point the remote features at a private server or back at the default one. The
 * radio buttons decide whether the address box is open and which of the two save paths the button
 * takes. Both paths test the connection, and the window closes only after a success; a failure
 * leaves the default strings set and the window open for another try. The result lives in the
 * shared RemoteConnStr variables and in VersionRow, which must be loaded before the window is
 * built.
 */
#include "remote/FrmCnnLocal.h"

#include "core/VokGeShi.h"
#include "core/VokJiaMiStr.h"
#include "core/VokMain.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Palette.h"
#include "remote/VokSqlKu.h"
#include "brx_settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

using namespace ui::colour;

namespace {

const QString crlf = QStringLiteral("\r\n");
const QString NextSteps = crlf + crlf + QStringLiteral("请进行其他网络操作......");
const QString OkTitle = QStringLiteral("OK.OK.OK");
const QString ErrorTitle = QStringLiteral("Error!");

// Enough for a dotted IPv4 address, which takes at most 15 characters: four groups of three digits
// and three dots.
constexpr int AddressMaxLength = 16;

bool isAddressChar(QChar c)
{
    const char16_t u = c.unicode();
    // Compared by code unit because QChar's own letter and digit tests also accept Chinese
    // characters and full-width digits.
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'.'
        || u == u'-' || u == u':';
}

} // namespace

bool IsServerAddress(const QString& address)
{
    // all_of is true for an empty range, so the empty text needs its own test.
    return !address.isEmpty() && std::all_of(address.cbegin(), address.cend(), isAddressChar);
}

QString PrivateServerConnStr(const QString& address)
{
    // For the address "exam1" the server part reads exam1, a backslash, the instance name and
    // ",3873". The password is decoded from VersionRow at each call, so a changed row takes effect
    // at the next one.
    return QStringLiteral("Provider=sqloledb;Server=") + address + QLatin1Char('\\')
        + QString::fromUtf8(brx::settings::PrivateServerInstance)
        + QStringLiteral(",3873;database=BrxTiKu100;Uid=brx;Pwd=")
        + SeededXorCipher(VersionRow.新版说明, brx::settings::CipherKey) + QStringLiteral(";Max Pool Size=512");
}

FrmCnnLocal::FrmCnnLocal(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCnnLocal"));
    setWindowTitle(QStringLiteral(" 澜舟智苑  ---  设置专用服务器的网络地址"));
    setFixedSizeTwips(11760, 8430);
    // Has to run before Form_Load, which writes to the controls created here.
    buildControls();
    Form_Load();
}

void FrmCnnLocal::buildControls()
{
    const ui::Look note{.size = 10.5};
    ui::addControls<QLabel>(this, {
        {"Lab标题", "设置正规考试或下载时所用的网络地址", {0, 420, 11760, 720}, {}, {.size = 20, .bold = true, .fore = Blue128, .align = Qt::AlignCenter}},
        {"Label1", "在此输入服务器的网络地址：", {840, 2940, 3960, 420}, {}, {.size = 12, .align = Qt::AlignRight | Qt::AlignVCenter}},
        {"Label2", "为提高网络运行速度，正式考试时，一般采用局域网架设考试专用服务器。", {1200, 4920, 9840, 360}, {}, note},
        {"Label3", "从监考老师处获知专用服务器的网络地址，测试后，自动存入本地数据库。", {1200, 5400, 9840, 360}, {}, note},
        {"Label4", "请注意：每次重新启动程序后，自动采用默认值，需人工再次指定此地址。", {1200, 5880, 9840, 360}, {}, note},
    });
    const ui::FormRow<FrmCnnLocal, QLabel> contact[] = {
        {&FrmCnnLocal::LabelRead,
         {"LabelRead", "", {300, 7380, 11160, 420}, {}, {.size = 10.5, .fore = Green96, .align = Qt::AlignCenter, .underline = true}},
         &FrmCnnLocal::LabelRead_Click},
    };
    // Fills the LabelRead member through the pointer in the row, so the cursor can only be set
    // afterwards.
    ui::addFormControls(this, this, contact);
    LabelRead->setCursor(Qt::PointingHandCursor);

    const ui::Look option{.size = 12};
    ui::addControlArray(this, OptionFwq, this, QStringLiteral("OptionFwq"), {
        {0, "采用考试或下载专用服务器", {3000, 1560, 6000, 420}, {}, option},
        {1, "使用互联网上默认服务器", {3000, 2100, 6000, 420}, {}, option},
    }, &FrmCnnLocal::OptionFwq_Click);

    const ui::FormRow<FrmCnnLocal, QLineEdit> address[] = {
        {&FrmCnnLocal::TextFwq, {"TextFwq", "", {4860, 2880, 3600, 480}, {}, {.size = 12}}},
    };
    ui::addFormControls(this, this, address);
    TextFwq->setMaxLength(AddressMaxLength);

    const ui::FormRow<FrmCnnLocal, ui::DcButton> save[] = {
        {&FrmCnnLocal::dcButSave,
         {"dcButSave", "按指定网址测试成功后，存储参数以备下次调用", {2100, 3780, 7560, 660}, {}, {.size = 12, .bold = true}},
         &FrmCnnLocal::dcButSave_Click},
    };
    ui::addFormControls(this, this, save);
}

void FrmCnnLocal::Form_Load()
{
    // The window starts on the private server each time, whichever server is in use.
    OptionFwq[0]->setChecked(true);
    TextFwq->setText(VersionRow.原版说明);
    TextFwq->setEnabled(true);
    LabelRead->setText(VersionRow.备注);
}

void FrmCnnLocal::OptionFwq_Click(int index)
{
    if (index == 1) {
        // The box's length limit applies to this text too; its 12 characters fit within the 16.
        TextFwq->setText(QStringLiteral("使用互联网默认服务器网址"));
        TextFwq->setEnabled(false);
    } else {
        // Going back to the private server brings back the address in VersionRow; whatever was
        // typed before the switch is lost.
        TextFwq->setText(VersionRow.原版说明);
        TextFwq->setEnabled(true);
    }
}

void FrmCnnLocal::dcButSave_Click()
{
    ui::BusyPointerGuard busy;
    if (OptionFwq[0]->isChecked())
        savePrivateServer();
    else
        saveDefaultServer();
}

void FrmCnnLocal::savePrivateServer()
{
    const QString address = TrimBlanks(TextFwq->text());
    if (address.isEmpty()) {
        ui::MsgBox(QStringLiteral("服务器地址不能为空，请正确设置！"));
        return;
    }
    // Must pass before PrivateServerConnStr joins the address into the string unescaped.
    if (!IsServerAddress(address)) {
        ui::MsgBox(QStringLiteral("服务器地址格式不正确，请正确设置！"));
        return;
    }
    const QString connStr = PrivateServerConnStr(address);
    if (!ServerReachable(connStr)) {
        // Never an untested string in use: the defaults, not an earlier
        // private server.
        UseDefaultRemoteConnStrings();
        ui::MsgBox(QStringLiteral("专用网络连接出现异常，无法登陆专用服务器？请修改网络地址！"), ui::Buttons::Ok,
                   ErrorTitle);
        return;
    }
    // Main and backup get the same string, so that a switch to the backup stays on the private
    // server.
    RemoteConnStrMain = connStr;
    RemoteConnStrBackup = connStr;
    RemoteConnStr = connStr;
    // Set even if storing fails: the server is in use for this run either way, and the message
    // says whether the address was kept.
    VersionRow.原版说明 = address;
    const bool stored = SavePrivateServerAddress(address);
    ui::MsgBox((stored ? QStringLiteral("专用网络连接正常，专用服务器运行正常，已存储该网址。")
                       : QStringLiteral("专用网络连接正常，专用服务器运行正常，但未能存储该网址。"))
                   + NextSteps,
               ui::Buttons::Ok, OkTitle);
    accept();
}

void FrmCnnLocal::saveDefaultServer()
{
    // The defaults go in before the test and stay in after a failure, so a private server chosen
    // earlier is dropped in both cases.
    UseDefaultRemoteConnStrings();
    if (!EnsureRemoteConnection()) {
        ui::MsgBox(QStringLiteral("默认网络连接出现异常，无法登陆互联网默认服务器？"), ui::Buttons::Ok, ErrorTitle);
        return;
    }
    ui::MsgBox(QStringLiteral("默认网络连接正常，互联网默认服务器运行正常！") + NextSteps, ui::Buttons::Ok, OkTitle);
    accept();
}

// The label shows one field of the row, 备注, and opens another, 链接域名, so its text need not be the
// address.
void FrmCnnLocal::LabelRead_Click()
{
    OpenWebPage(VersionRow.链接域名);
}
