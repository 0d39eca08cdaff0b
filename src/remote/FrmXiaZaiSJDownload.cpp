// The download of the list's current paper into the local bank.
#include "remote/FrmXiaZaiSJ.h"

#include "core/VokGeShi.h"
#include "core/VokLocal.h"
#include "core/VokMain.h"
#include "core/VokMyNet.h"
#include "core/VokNumber.h"
#include "core/VokRemoteUser.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/DataGrid.h"
#include "remote/PaperGrid.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "remote/VokMyShangXia.h"
#include "remote/XinXiFrame.h"

#include <QLabel>

#include <optional>

namespace {

const QString GeneralErrorText =
    QStringLiteral("程序运行错误，有可能是断线了或远程数据库没有启用，请仔细检查网络状态！");
const QString FailedText = QStringLiteral("你没能下载此试卷集，出现未知错误或网络连接出现问题！");
const QString RefusedText = QStringLiteral("你没能下载此试卷集，出现未知错误或你的权限不足！");

} // namespace

// The checks run from the cheapest to those that need the server, and nothing is fetched until the
// user has agreed to overwrite a held paper and to pay for a priced one. Each early return leaves
// the local bank without the paper's new data.
void FrmXiaZaiSJ::Com下载数据_Click()
{
    ui::BusyPointerGuard busy;

    if (CurrentUser.用户号 == SingleMachineUser) {
        ui::MsgBox(QStringLiteral("【单机用户】不能进行下载试卷集的操作，请更换其他用户身份登录后再操作！"));
        return;
    }
    if (!IsNetConnected()) {
        ui::MsgBox(QStringLiteral("当前无任何网络连接，请检查后再执行此操作！"));
        return;
    }
    if (!EnsureRemoteConnection()) {
        Com下载数据->setEnabled(false);
        ui::MsgBox(RemoteDbErrorText);
        return;
    }
    const QString paperNo = currentCell(grdDataGrid, 1).value_or(QString());
    // The row is tested as well as the number, since a grid without a current row gives an empty
    // text here, and a blank number can't name a paper.
    if (grdDataGrid->currentRow() < 0 || SortsBeforeTwoBlanks(paperNo)) {
        ui::MsgBox(QStringLiteral("你没有选择试卷，请选择【单个试卷】后再进行操作！"));
        return;
    }

    PaperDownloadTally tally;
    // Columns 18 and 19 hold the price and the server's audit time. Both must be readable before
    // going on: the price decides whether a charge is asked for, and the time is compared with the
    // local copy's.
    const std::optional<int> price = WholeNumber(currentCell(grdDataGrid, 18).value_or(QString()));
    const QDateTime remoteAudit = db::parseDateTime(currentCell(grdDataGrid, 19).value_or(QString()));
    if (!price || !remoteAudit.isValid()) {
        ui::MsgBox(GeneralErrorText);
        tally.errors = 1;
        finishPanel(tally);
        return;
    }

    // A paper whose owner is not blank counts as already held. That brings up the overwrite
    // questions and sends 1 instead of 0 as the download flag, both for the charge and for the
    // fetch.
    const bool reDownload = SortsAfterBlank(GetPaperOwner(paperNo));
    if (reDownload && !confirmLocalCopy(paperNo, remoteAudit))
        return;
    // The server charges nothing more than the user agreed to: nothing for a
    // paper the list shows as free.
    int agreedCharge = 0;
    if (*price > 0) {
        const std::optional<int> charge = confirmCharge(paperNo, reDownload);
        if (!charge)
            return;
        agreedCharge = *charge;
    }

    resetPanel(tally);
    db::Recordset paper;
    // The agreed charge travels with the request, so the amount the user saw and the amount the
    // server is told are the same.
    if (!FetchRemotePaper(paperNo, reDownload ? 1 : 0, paper, agreedCharge)) {
        ui::MsgBox(FailedText);
        return;
    }
    if (paper.RecordCount() == 0) {
        ui::MsgBox(GeneralErrorText);
        tally.errors = 1;
        finishPanel(tally);
        return;
    }
    paper.MoveFirst();
    // The server refuses through the row itself, by a 编号 that sorts before "0". The comparison is
    // one of text: "-1" is smaller because the minus sign comes before the digits.
    if (paper.text(QStringLiteral("编号")) < QStringLiteral("0")) {
        ui::MsgBox(RefusedText);
        return;
    }

    // The panel comes up only once there is a paper to copy, so the refusals above never bring it
    // to the front.
    FrameXinXi->show();
    FrameXinXi->raise();
    copyPaper(paperNo, paper, tally);
    finishPanel(tally);
}

// Asks up to two questions, and a No to either ends the download. The first appears only when the
// local audit time is equal to or later than the server's; the second, about overwriting, follows
// in either case.
bool FrmXiaZaiSJ::confirmLocalCopy(const QString& paperNo, const QDateTime& remoteAudit)
{
    if (GetPaperAuditDate(paperNo) >= remoteAudit
        && ui::MsgBox(QStringLiteral("本地数据库中的【试卷版本】高于或等于远程数据库，点击【是】将重新下载此试卷集，覆盖原有数据！"
                                     "\r\n\r\n程序员建议您：点击【否】，将取消本次操作，不下载任何信息。"),
                      ui::Buttons::YesNo, QStringLiteral("是否下载该试卷的【原有版本】？"))
            != ui::Result::Yes)
        return false;
    return ui::MsgBox(QStringLiteral("在本地数据库中，该试卷已存在，如选择【是】按钮，将重新下载此试卷集，覆盖原有数据！"
                                     "\r\n\r\n点击【否】，将取消本次操作，不下载任何信息。"),
                      ui::Buttons::YesNo, QStringLiteral("是否下载该试卷的所有试题？"))
        == ui::Result::Yes;
}

std::optional<int> FrmXiaZaiSJ::confirmCharge(const QString& paperNo, bool reDownload)
{
    // The balance test below reads CurrentUser, so the account is refreshed first. The local copy
    // is saved only after a successful refresh; otherwise the test runs on the values already
    // held.
    if (RefreshUserFromServer(CurrentUser.用户号))
        SaveUserLocally(CurrentUser.用户号);
    // What the server will charge this account, not what the list shows: a
    // paper this installation holds may never have been granted to him. The
    // balance test and the question name it, and the server takes no more.
    const int charge = RemotePaperCharge(paperNo, reDownload ? 1 : 0);
    // -1 is the server's refusal and gets the message about rights; the other negative result, -2,
    // means that the call failed.
    if (charge < 0) {
        ui::MsgBox(charge == -1 ? RefusedText : FailedText);
        return std::nullopt;
    }
    // A balance equal to the charge is enough: with 5 coins a charge of 5 goes on to the question,
    // a charge of 6 ends here.
    if (CurrentUser.虚拟金 < charge) {
        ui::MsgBox(QStringLiteral("由于虚拟金不足，无法下载此试题集，已取消当前操作！\r\n\r\n"
                                  "要增加虚拟金，你必须编辑并上传试题集，管理员审核后给予U币！"),
                   ui::Buttons::Ok,
                   QStringLiteral("你的虚拟金为：") + NumberText(CurrentUser.虚拟金) + QStringLiteral(" 个 U 币"));
        return std::nullopt;
    }
    if (ui::MsgBox(QStringLiteral("下载该试卷将扣减你") + QString::number(charge)
                       + QStringLiteral("个 U 币！\r\n\r\n点击【是】将继续下载；点击【否】将取消本次操作。"),
                   ui::Buttons::YesNo, QStringLiteral("是否下载U币试卷？"))
        != ui::Result::Yes)
        return std::nullopt;
    return charge;
}

void FrmXiaZaiSJ::resetPanel(PaperDownloadTally& tally)
{
    tally = {};
    FrameXinXi->showCaptions();
    FrameXinXi->paintNow();
}

void FrmXiaZaiSJ::showPaperCounts(const PaperDownloadTally& tally)
{
    FrameXinXi->setAfterCaption(1, QString::number(tally.papersAdded));
    FrameXinXi->setAfterCaption(2, QString::number(tally.papersOverwritten));
}

void FrmXiaZaiSJ::showQuestionCounts(const PaperDownloadTally& tally)
{
    // Every counter but the papers' has one blank before its number.
    const auto count = [this](int line, int value) {
        FrameXinXi->setAfterCaption(line, QLatin1Char(' ') + QString::number(value));
    };
    count(3, tally.added);
    count(4, tally.overwritten);
    count(5, tally.withPictures);
    count(6, tally.pictures);
    count(7, tally.errors);
}

// Copies the paper through CopyRemotePaper and follows it on the panel by two callbacks. They hold
// this window and the local step by reference, so they must not be kept beyond this call.
void FrmXiaZaiSJ::copyPaper(const QString& paperNo, const db::Recordset& paper, PaperDownloadTally& tally)
{
    int step = 0;
    PaperDownloadSteps steps;
    steps.paperSaved = [this](const PaperDownloadTally& t) {
        showPaperCounts(t);
        FrameXinXi->paintNow();
    };
    steps.questionSaved = [this, &step](const PaperDownloadTally& t, int position) {
        // The total is known only once questions arrive, so the width of one progress step is
        // worked out at the first question and reused for the rest.
        if (position == 1)
            step = XinXiFrame::progressStep(t.total);
        showQuestionCounts(t);
        FrameXinXi->setAfterCaption(8, QLatin1Char(' ') + QString::number(position) + QLatin1Char('/')
                                           + QString::number(t.total));
        FrameXinXi->setProgressLeft(FrameXinXi->progressLeft() + step);
        // The copy runs inside the click handler, so the panel is painted explicitly after each
        // question to show the progress.
        FrameXinXi->paintNow();
    };
    // A failed copy is reported here and not passed on; the caller still closes the panel with the
    // counts reached so far.
    if (!CopyRemotePaper(paperNo, paper, tally, steps))
        ui::MsgBox(GeneralErrorText);
}

void FrmXiaZaiSJ::finishPanel(const PaperDownloadTally& tally)
{
    showQuestionCounts(tally);
    FrameXinXi->setLine(8, QStringLiteral("完成处理的总题数为： ") + QString::number(tally.total));
    FrameXinXi->setProgressLeft(XinXiFrame::LineLeft);
    FrameXinXi->paintNow();
}
