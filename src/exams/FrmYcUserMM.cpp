/*
 * Checks the typed texts, asks the server for the password change and turns its result number into
 * a message. checkTypedTexts writes the cleaned texts back into the boxes and CmdXiuGaiMM_Click
 * reads them from there, so the check has to come first. showChangeResult then carries a
 * successful change over to the local data, and to CurrentUser when the account is the user's own.
 */
#include "exams/FrmYcUserMM.h"

#include "core/VokGeShi.h"
#include "core/VokJiaMiStr.h"
#include "core/VokLocal.h"
#include "core/VokMain.h"
#include "exams/VokYcUser.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "remote/VokSqlKu.h"
#include "platform/ui/Palette.h"

#include <QLabel>
#include <QLineEdit>

using namespace ui::colour;

namespace {

// Captions end at 1080 + 1200 = 2280, short of the boxes at 2400; boxes end at 2400 + 2700 = 5100,
// short of the hints at 5250.
constexpr int RowLeft = 1080;
constexpr int BoxLeft = 2400;
constexpr int HintLeft = 5250;

// Rows 0 to 3 hold the boxes; the button stands at 1260 + 4 × 600 + 180 = 3840.
constexpr int rowTop(int row) { return 1260 + row * 600; }

// The server refuses shorter new passwords too.
constexpr int MinNewPassword = 6;

} // namespace

FrmYcUserMM::FrmYcUserMM(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmYcUserMM"));
    setWindowTitle(QStringLiteral("修改远程用户的登陆密码："));
    setFixedSizeTwips(7905, 5580);
    setMovable(false);
    buildControls();
    Form_Load();
}

void FrmYcUserMM::buildControls()
{
    const ui::Look caption{.size = 10.5, .align = Qt::AlignRight | Qt::AlignVCenter};
    const ui::Look hint{.fore = Grey128};
    ui::addControls<QLabel>(this, {
        {"Label1", "修 改 登 陆 密 码", {0, 300, 7905, 600}, {}, {.size = 18, .bold = true, .fore = Blue128, .align = Qt::AlignCenter}},
        {"Label2", "用户号", {RowLeft, rowTop(0) + 30, 1200, 360}, {}, caption},
        {"Label3", "旧密码", {RowLeft, rowTop(1) + 30, 1200, 360}, {}, caption},
        {"Label4", "新密码", {RowLeft, rowTop(2) + 30, 1200, 360}, {}, caption},
        {"Label5", "新密码", {RowLeft, rowTop(3) + 30, 1200, 360}, {}, caption},
        {"Label6", "6 - 12 位字符", {HintLeft, rowTop(2) + 30, 2200, 360}, {}, hint},
        {"Label7", "6 - 12 位字符", {HintLeft, rowTop(3) + 30, 2200, 360}, {}, hint},
    });

    const ui::Look box{.size = 10.5};
    const ui::FormRow<FrmYcUserMM, QLineEdit> boxes[] = {
        {&FrmYcUserMM::TextUser, {"TextUser", "", {BoxLeft, rowTop(0), 2700, 420}, {}, box}},
        {&FrmYcUserMM::TextMiMa, {"TextMiMa", "", {BoxLeft, rowTop(1), 2700, 420}, {}, box}},
        {&FrmYcUserMM::TextNew1, {"TextNew1", "", {BoxLeft, rowTop(2), 2700, 420}, {}, box}},
        {&FrmYcUserMM::TextNew2, {"TextNew2", "", {BoxLeft, rowTop(3), 2700, 420}, {}, box}},
    };
    ui::addFormControls(this, this, boxes);
    // Has to follow addFormControls, as TextMiMa is null until then.
    ui::makePasswordBox(TextMiMa);

    const ui::FormRow<FrmYcUserMM, ui::DcButton> buttons[] = {
        {&FrmYcUserMM::CmdXiuGaiMM,
         {"CmdXiuGaiMM", "修 改 我 的 密 码", {BoxLeft, rowTop(4) + 180, 2700, 600}, {}, {.size = 10.5, .bold = true}},
         &FrmYcUserMM::CmdXiuGaiMM_Click},
    };
    ui::addFormControls(this, this, buttons);
}

void FrmYcUserMM::Form_Load()
{
    // The own account is the starting value; an administrator can type another number over it.
    TextUser->setText(CurrentUser.用户号);
    // Without administrator standing the window changes nothing.
    const bool administrator = IsRemoteAdministrator();
    TextUser->setEnabled(administrator);
    TextUser->setReadOnly(!administrator);
    CmdXiuGaiMM->setEnabled(administrator);
    ui::setBusyPointer(false);
}

bool FrmYcUserMM::checkTypedTexts()
{
    // The length is taken after trimming. size() counts UTF-16 units, so a common Chinese
    // character counts as one: three of them pass, while two letters fail.
    const QString userNo = TrimBlanks(TextUser->text());
    TextUser->setText(userNo);
    if (userNo.size() < 3 || userNo.size() > 8) {
        ui::MsgBox(QStringLiteral("要求用户名由3-8位汉字、数字或字母组成，请重新输入。"));
        return false;
    }
    // Asked of administrators too, although their old password is not compared.
    const QString oldPassword = TrimBlanks(TextMiMa->text());
    TextMiMa->setText(oldPassword);
    if (oldPassword.size() < 5 || oldPassword.size() > 12) {
        ui::MsgBox(QStringLiteral("必须输入原始密码！要求密码由5-12位字符组成，严格区分大小写。"));
        return false;
    }
    const QString new1 = CleanAccountText(TextNew1->text());
    const QString new2 = CleanAccountText(TextNew2->text());
    TextNew1->setText(new1);
    TextNew2->setText(new2);
    // Compared after cleaning, so texts that clean to the same result agree. Two empty boxes agree
    // as well and fail at the length check below, which needs to look at new1 alone.
    if (new1 != new2) {
        ui::MsgBox(QStringLiteral("两次输入的新密码不同，请重新输入密码！"));
        return false;
    }
    // A new password is at least 6 characters long; older passwords of 5
    // still prove their accounts.
    if (new1.size() < MinNewPassword || new1.size() > 12) {
        ui::MsgBox(QStringLiteral("必须输入新密码！要求新密码由6-12位汉字、数字或字母组成，严格区分大小写。"));
        return false;
    }
    return true;
}

void FrmYcUserMM::CmdXiuGaiMM_Click()
{
    // The guard lives until the method returns, so the early returns need no pointer call of their
    // own.
    ui::BusyPointerGuard busy;
    if (!checkTypedTexts())
        return;
    // Comes after the text checks, so a mistyped entry costs no wait for the server.
    if (!EnsureRemoteConnection()) {
        ui::MsgBox(RemoteDbErrorText);
        return;
    }
    const QString userNo = TextUser->text();
    const QString newPassword = TextNew1->text();
    showChangeResult(ChangeRemotePassword(userNo, TextMiMa->text(), newPassword), userNo, newPassword);
}

// Result 2 alone stands for a change made; a number other than 0, 1 and 2 is reported as a
// database error. Local data is touched in case 2 and stays as it was in the others.
void FrmYcUserMM::showChangeResult(int result, const QString& userNo, const QString& newPassword)
{
    switch (result) {
    case 0:
        ui::MsgBox(QStringLiteral("出错了！远程用户不存在了，你输入了错误的用户名！"));
        break;
    case 1:
        ui::MsgBox(QStringLiteral("远程用户已经存在，但原始密码错误，未能完成修改？"));
        break;
    case 2:
        // The server finds the account whatever the letter case of the typed
        // number, and so does the local table: the own account follows in any case.
        if (userNo.compare(CurrentUser.用户号, Qt::CaseInsensitive) == 0)
            CurrentUser.密码 = newPassword;
        // Runs for whichever account was changed, not just the own one. With abc12 signed in and
        // ABC12 typed, the comparison above matches, so CurrentUser takes the new password too.
        SetLocalPassword(userNo, newPassword);
        ui::MsgBox(QStringLiteral("远程用户已经存在，您成功修改了用户的远程登陆密码。"));
        break;
    default:
        ui::MsgBox(RemoteDbErrorText);
        break;
    }
}
