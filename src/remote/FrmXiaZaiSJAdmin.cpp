// The administration buttons of the remote paper list: audit, audit error,
// credit mark, price and delete, each one call on the server.
#include "remote/FrmXiaZaiSJ.h"

#include "core/VokMain.h"
#include "core/VokNumber.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DataGrid.h"
#include "remote/PaperGrid.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"

#include <QComboBox>

#include <optional>

namespace {

const QString AuditFailedText = QStringLiteral("审核当前试卷集时出现错误，请将详细情况通知管理员！");
const QString SettingFailedText = QStringLiteral("设置当前试卷集时出现错误，请将详细情况通知管理员！");
const QString DeleteFailedText = QStringLiteral("删除当前试卷集时出现错误，请将详细情况通知管理员！");
const QString NoRightText = QStringLiteral("你的权限不足于进行此操作！");
const QString NoAuditRightText = QStringLiteral("你的权限不足于审核试卷集！");

} // namespace

// The level is compared with the current user's 信誉度, and an equal value passes. A refusal also
// disables the button that was pressed, so the same user isn't asked again; callers must return at
// once when this gives false.
bool FrmXiaZaiSJ::hasRight(ui::DcButton* button, int level, const QString& refusal, const QString& title)
{
    if (CurrentUser.信誉度 >= level)
        return true;
    ui::MsgBox(refusal, ui::Buttons::Ok, title);
    button->setEnabled(false);
    return false;
}

// The four buttons other than delete share this path: right, current paper, value, server call,
// message, refresh. The stamp goes to the server call as given, so each handler decides which time
// belongs to its action.
void FrmXiaZaiSJ::administer(ui::DcButton* button, PaperAdminAction action, const QDateTime& stamp)
{
    const bool audit = action == PaperAdminAction::Audit || action == PaperAdminAction::AuditError;
    // The two audits need level 7, the credit mark 8 and the price 9.
    if (!hasRight(button, audit ? 7 : action == PaperAdminAction::CreditMark ? 8 : 9,
                  audit ? NoAuditRightText : NoRightText))
        return;
    const QString failed = audit ? AuditFailedText : SettingFailedText;
    const std::optional<QString> paperNo = currentCell(grdDataGrid, 1);
    // The audits take no number, so the value starts at 0 and passes the check below; only the
    // mark and the price replace it with the number in the combo box, or with nothing when that is
    // not whole.
    std::optional<int> value = 0;
    if (action == PaperAdminAction::CreditMark || action == PaperAdminAction::Price)
        value = WholeNumber(Combo数字->currentText());
    if (!paperNo || !value) {
        ui::MsgBox(failed);
        return;
    }
    // The clamp keeps a typed number in range: 12 is sent as 9 and -3 as 0. Of the results, -2
    // alone counts as a failure.
    const int result = AdministerRemotePaper(action, *paperNo, std::clamp(*value, 0, 9), stamp);
    if (result == -2) {
        ui::MsgBox(failed);
        return;
    }
    switch (action) {
    case PaperAdminAction::Audit:
        ui::MsgBox(QStringLiteral("已成功审核远程数据库中的当前试卷集。--- ") + QString::number(result));
        break;
    case PaperAdminAction::AuditError:
        ui::MsgBox(QStringLiteral("已成功反向审核远程数据库中的当前试卷集。"));
        break;
    default:
        ui::MsgBox(QStringLiteral("已成功修改远程数据库中的试卷集。"));
        break;
    }
    cmdRefresh_Click();
}

void FrmXiaZaiSJ::Com审核试卷_Click()
{
    administer(Com审核试卷, PaperAdminAction::Audit, ui::now());
}

void FrmXiaZaiSJ::Com反向审核_Click()
{
    administer(Com反向审核, PaperAdminAction::AuditError, ui::now());
}

void FrmXiaZaiSJ::Com设置信誉度_Click()
{
    // The mark is stamped with ServerToday, while the audits pass the current time and the price
    // passes a null date.
    administer(Com设置信誉度, PaperAdminAction::CreditMark, ServerToday);
}

void FrmXiaZaiSJ::Com设置虚拟金_Click()
{
    administer(Com设置虚拟金, PaperAdminAction::Price, {});
}

void FrmXiaZaiSJ::cmdDelete_Click()
{
    if (!hasRight(cmdDelete, 9, QStringLiteral("你无权删除此【试卷集】！"), QStringLiteral("取消删除操作")))
        return;
    const std::optional<QString> paperNo = currentCell(grdDataGrid, 1);
    // Column 15 holds the number of questions that would go with the paper. It decides how often
    // the user is asked, so a cell without a number ends the delete before any question.
    const std::optional<int> questions = WholeNumber(currentCell(grdDataGrid, 15).value_or(QString()));
    if (!paperNo || !questions) {
        ui::MsgBox(DeleteFailedText);
        return;
    }
    const QString careful = QStringLiteral("请谨慎操作");
    // A paper without questions needs one confirmation; one with questions needs two, the second
    // saying that the data can't be restored.
    if (*questions <= 0) {
        if (ui::MsgBox(QStringLiteral("真的要删除远程数据库中的当前试卷吗？"), ui::Buttons::YesNo, careful) != ui::Result::Yes)
            return;
    } else {
        if (ui::MsgBox(QStringLiteral("确定要删除远程数据库中的当前试卷及其关联的") + QString::number(*questions)
                           + QStringLiteral("道试题吗？"),
                       ui::Buttons::YesNo, careful)
            != ui::Result::Yes)
            return;
        if (ui::MsgBox(QStringLiteral("再次确定要删除远程数据库中的当前试卷集吗？--删除之后将无法恢复数据！"),
                       ui::Buttons::YesNo, QStringLiteral("再次确定"))
            != ui::Result::Yes)
            return;
    }
    DeleteRemotePaper(*paperNo);
}

// Asks for neither right nor confirmation: cmdDelete_Click has to settle both before it calls
// this.
void FrmXiaZaiSJ::DeleteRemotePaper(const QString& paperNo)
{
    if (AdministerRemotePaper(PaperAdminAction::Delete, paperNo, 0, {}) == -2) {
        ui::MsgBox(DeleteFailedText);
        return;
    }
    ui::MsgBox(QStringLiteral("已成功删除远程数据库中的当前试卷集。"));
    cmdRefresh_Click();
}
