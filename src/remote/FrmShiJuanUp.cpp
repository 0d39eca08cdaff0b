/*
 * Lists the local papers the user may upload and sends the selected one, with its questions, to
 * the remote database. A click passes a row of checks, from local ones to those that need the
 * server, before anything is sent. The paper's own record goes first, and only if it was added or
 * updated do the questions follow. Progress shows in FrameXinXi, whose lines are addressed by
 * number from 1 to 8. The grid's columns are read by position, so their order is part of the
 * upload's logic.
 */
#include "remote/FrmShiJuanUp.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "core/VokMyNet.h"
#include "core/VokNumber.h"
#include "platform/db/RecordsetModel.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Screen.h"
#include "remote/VokMyShangXia.h"
#include "remote/VokSqlKu.h"
#include "remote/PaperGrid.h"
#include "remote/XinXiFrame.h"
#include "brx_settings.h"

#include <QLabel>
#include <QScreen>

#include <optional>

using namespace ui::colour;

namespace {

// Sizes in twips. The grid takes what the title and the button strip leave, 10695 - 900 - 430 =
// 9365, and the strip starts at 10695 - 430 = 10265.
constexpr int FormWidth = 15240;
constexpr int FormHeight = 10695;
constexpr int ButtonStripHeight = 430;
constexpr int GridTop = 900;

const QString CancelTitle = QStringLiteral("取消上传操作");
const QString StopTitle = QStringLiteral("中断上传操作");
// Used twice: for the count shown in the grid and for result 0 of UploadPaperRecord.
const QString TooFewText = QStringLiteral("请注意，试题数超过20时，才能上传此试卷集！--请录入多道试题后再来！");
const QString StoppedText = QStringLiteral("出现网络连接错误或未知错误！中断上传操作！");
const QString GeneralErrorText =
    QStringLiteral("程序运行错误，有可能是无试卷可选或远程数据库没有启用，有疑问请通知【程序员】！");
const QString OverwriteText = QStringLiteral("在远程数据库中，该试卷已存在，如选择【是】按钮，将重新上传此试卷集（合并两地试卷集）！"
                                             "\r\n\r\n点击【否】，将取消本次操作，不修改任何信息。");

// The paper list, its columns by position: the upload reads 1 编号, 3 用户号
// and 14 总题数.
const QStringList GridCaptions{
    QStringLiteral("排序"),     QStringLiteral("编号"),     QStringLiteral("试卷名称"), QStringLiteral("用户"),
    QStringLiteral("位置"),     QStringLiteral("阶段"),     QStringLiteral("类别"),     QStringLiteral("难度"),
    QStringLiteral("知识题数"), QStringLiteral("判断题数"), QStringLiteral("单选题数"), QStringLiteral("多选题数"),
    QStringLiteral("填空题数"), QStringLiteral("解答题数"), QStringLiteral("总计题数"), QStringLiteral("未审题数"),
    QStringLiteral("信誉")};
// One width for each of the 17 captions, in the same order; a new column needs an entry in both
// lists.
const QVector<int> GridWidths{600, 1900, 2600, 900, 900, 900, 1100, 500, 800, 800, 800, 800, 800, 800, 800, 800, 500};

// The same rule as in mayUpload. If only this one were widened, the list would show papers whose
// upload is then refused.
bool seesAllPapers()
{
    return IsAdminAccount(CurrentUser.用户号) || CurrentUser.信誉度 >= 8;
}

} // namespace

FrmShiJuanUp::FrmShiJuanUp(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmShiJuanUp"));
    setWindowTitle(QStringLiteral("上传【本地试卷集】   ---  如果某试卷的{信誉}标记 > 4，表示曾经上传过该试卷，可再次远程更新。"));
    setFixedSizeTwips(FormWidth, FormHeight);
    ui::keepAtTopOnSmallScreen(this);
    buildControls();
    Form_Load();
}

void FrmShiJuanUp::buildControls()
{
    const ui::FormRow<FrmShiJuanUp, QLabel> title[] = {
        {&FrmShiJuanUp::LabBiaoTi,
         {"LabBiaoTi", "上 传 选 中 的 本 地 试 卷 集", {0, 120, FormWidth, 660}, {},
          {.size = 26.25, .bold = true, .family = QStringLiteral("宋体"), .align = Qt::AlignCenter}}},
    };
    // The window's size is fixed, so the grid's height is set once.
    const ui::FormRow<FrmShiJuanUp, ui::DataGrid> grid[] = {
        {&FrmShiJuanUp::grdDataGrid,
         {"grdDataGrid", "", {0, GridTop, FormWidth, FormHeight - GridTop - ButtonStripHeight}}},
    };
    const ui::FormRow<FrmShiJuanUp, QWidget> strip[] = {
        {&FrmShiJuanUp::picButtons,
         {"picButtons", "", {0, FormHeight - ButtonStripHeight, FormWidth, ButtonStripHeight}}},
    };
    const ui::FormRow<FrmShiJuanUp, ui::DcButton> buttons[] = {
        {&FrmShiJuanUp::Com上传数据,
         {"Com上传数据", "上 传 此 试 卷 集 中 的 试 题", {4200, 30, 5400, 370}, {}, {.back = PaleGreen}},
         &FrmShiJuanUp::Com上传数据_Click},
        {&FrmShiJuanUp::cmdClose, {"cmdClose", "关闭(&C)", {10200, 30, 1500, 370}}, &FrmShiJuanUp::cmdClose_Click},
    };
    ui::addFormControls(this, this, title);
    ui::addFormControls(this, this, grid);
    // Needs the grid made just before, and gives the model that Form_Load fills.
    m_model = setPaperColumns(grdDataGrid, GridCaptions, GridWidths);
    ui::addFormControls(this, this, strip);
    // The buttons sit inside the strip, so picButtons must exist by now and their positions count
    // from its corner, not from the window's.
    ui::addFormControls(this, picButtons, buttons);

    // The order of these captions fixes the line numbers used below: 1 and 2 for the paper, 3 to 7
    // for the question counters, 8 for the progress.
    FrameXinXi = new XinXiFrame(QStringLiteral("显示试卷的上传信息"),
                                {QStringLiteral("成功新上传试卷数为："), QStringLiteral("成功新修改试卷数为："),
                                 QStringLiteral("新上传试题数为："), QStringLiteral("新修改试题数为："),
                                 QStringLiteral("更新带图片的试题数为："), QStringLiteral("更新试题中图片总数为："),
                                 QStringLiteral("上传试题出错数为："), QStringLiteral("进度：")},
                                this);
}

void FrmShiJuanUp::Form_Load()
{
    ui::BusyPointerGuard busy;
    // A list that cannot be read stays empty; the upload then reports it has no paper.
    if (ReadUploadablePapers(CurrentUser.用户号, seesAllPapers(), m_papers))
        m_model->setRecordset(&m_papers);
    // Only a first look at the network; the click tests it again.
    Com上传数据->setEnabled(IsNetConnected());
}

void FrmShiJuanUp::cmdClose_Click()
{
    close();
}

// Owners may upload their own papers. Administrators and users of level 8 or more may upload
// anyone's.
bool FrmShiJuanUp::mayUpload(const QString& owner) const
{
    return owner == CurrentUser.用户号 || IsAdminAccount(CurrentUser.用户号) || CurrentUser.信誉度 >= 8;
}

bool FrmShiJuanUp::confirmOverwrite() const
{
    // The same text is asked twice under different titles, and one answer other than Yes is enough
    // to cancel.
    if (ui::MsgBox(OverwriteText, ui::Buttons::YesNo, QStringLiteral("是否上传该试卷的所有试题？")) != ui::Result::Yes)
        return false;
    return ui::MsgBox(OverwriteText, ui::Buttons::YesNo,
                      QStringLiteral("****** 再次确认：是否上传该试卷的所有试题？ ******"))
        == ui::Result::Yes;
}

void FrmShiJuanUp::refuseAndDisable(const QString& text)
{
    // Nothing but Form_Load enables the button again, so the user has to reopen the window after
    // such a refusal.
    Com上传数据->setEnabled(false);
    ui::MsgBox(text);
}

void FrmShiJuanUp::showStoredPaper(const QString& added, const QString& updated)
{
    FrameXinXi->setAfterCaption(1, added);
    FrameXinXi->setAfterCaption(2, updated);
    FrameXinXi->paintNow();
}

void FrmShiJuanUp::writeCounters(const QuestionUploadTally& tally)
{
    FrameXinXi->setAfterCaption(3, QString::number(tally.added));
    FrameXinXi->setAfterCaption(4, QString::number(tally.updated));
    FrameXinXi->setAfterCaption(5, QString::number(tally.withPictures));
    FrameXinXi->setAfterCaption(6, QString::number(tally.pictures));
    FrameXinXi->setAfterCaption(7, QString::number(tally.failed));
}

void FrmShiJuanUp::Com上传数据_Click()
{
    ui::BusyPointerGuard busy;
    // The guard above is still alive when this runs, so the pointer is released by hand before the
    // message box.
    const auto generalError = [] {
        ui::setBusyPointer(false);
        ui::MsgBox(GeneralErrorText);
    };

    if (CurrentUser.用户号 == SingleMachineUser) {
        refuseAndDisable(QStringLiteral("【单机用户】不能进行上传操作，请更换其他用户身份登录后，再执行此操作！"));
        return;
    }
    const std::optional<QString> owner = currentCell(grdDataGrid, 3);
    if (!owner)
        return generalError();
    // The list may have been loaded for other rights, so the owner of the selected row is checked
    // against the current user.
    if (!mayUpload(*owner)) {
        ui::MsgBox(QStringLiteral("请注意，按权限只能上传自己的试卷，【不能上传他人的试卷】！"), ui::Buttons::Ok, CancelTitle);
        return;
    }
    // A count that does not read as a whole number ends in the general error rather than passing
    // as 0 questions.
    const std::optional<int> questions = WholeNumber(currentCell(grdDataGrid, 14).value_or(QString()));
    if (!questions)
        return generalError();
    // 20 questions are refused, 21 are enough.
    if (*questions <= 20) {
        ui::MsgBox(TooFewText, ui::Buttons::Ok, CancelTitle);
        return;
    }
    if (!IsNetConnected()) {
        refuseAndDisable(QStringLiteral("当前【无网络连接】，请检查后再执行此操作！"));
        return;
    }
    if (!EnsureRemoteConnection()) {
        refuseAndDisable(RemoteDbErrorText);
        return;
    }
    // A missing cell becomes an empty text here, so that the next test can treat it as no paper
    // chosen.
    const QString paperNo = currentCell(grdDataGrid, 1).value_or(QString());
    if (SortsBeforeBlank(paperNo)) {
        ui::MsgBox(QStringLiteral("你没有选择试卷，请选择【单个试卷】后再操作！"));
        return;
    }

    const int mark = GetRemotePaperCredit(paperNo);
    // A mark of 8 or more is final, and not even an administrator gets past this test. From 0 to 7
    // the overwrite must be confirmed twice; a negative mark goes straight on. So 8 stops, 5 asks
    // and -1 uploads at once.
    if (mark > 7) {
        ui::MsgBox(QStringLiteral("选定的【远程试卷集】已经管理员审核固化了，你无法上传新的试题了。\r\n\r\n"
                                  "如需重新上传,请联系管理员")
                   + QString::fromUtf8(brx::settings::FrozenPaperContact));
        return;
    }
    if (mark >= 0 && !confirmOverwrite())
        return;

    // Shown only after every refusal above, so the frame does not appear for an upload that never
    // starts.
    FrameXinXi->showCaptions();
    FrameXinXi->show();
    FrameXinXi->raise();

    // Results 3 (added) and 2 (updated) lead on to the questions. All others return here, so no
    // question is sent for a paper whose record was not stored; the frame stays visible with its
    // result.
    switch (UploadPaperRecord(paperNo)) {
    case 3:
        showStoredPaper(QStringLiteral(" 1"), QStringLiteral(" 0"));
        break;
    case 2:
        showStoredPaper(QStringLiteral(" 0"), QStringLiteral(" 1"));
        break;
    case 0:
        showStoredPaper(QStringLiteral(" 0"), QStringLiteral(" 0"));
        ui::MsgBox(TooFewText, ui::Buttons::Ok, CancelTitle);
        return;
    case 1:
        showStoredPaper(QStringLiteral(" 0"), QStringLiteral(" 0"));
        ui::MsgBox(QStringLiteral("你无权修改此试卷！中断操作！"), ui::Buttons::Ok, CancelTitle);
        return;
    default:
        showStoredPaper(QStringLiteral(" 错误"), QStringLiteral(" 错误"));
        ui::MsgBox(StoppedText, ui::Buttons::Ok, StopTitle);
        return;
    }
    uploadQuestions(paperNo);
}

void FrmShiJuanUp::uploadQuestions(const QString& paperNo)
{
    int step = 0;
    QuestionUploadSteps steps;
    steps.beforeQuestion = [this, &step](const QuestionUploadTally& tally, int position) {
        // The total is known only once UploadPaperQuestions runs, so the step is worked out at the
        // first question and kept for the rest.
        if (position == 1)
            step = XinXiFrame::progressStep(tally.total);
        // Called before a question is handled, so the counters show the state after the one
        // before: at position 5 they cover the first four.
        writeCounters(tally);
        FrameXinXi->setAfterCaption(8, QString::number(position) + QLatin1Char('/') + QString::number(tally.total));
        // Moves on from the present place, so the steps add up over the questions.
        FrameXinXi->setProgressLeft(FrameXinXi->progressLeft() + step);
        FrameXinXi->paintNow();
    };
    steps.missing = [](const QString& questionId) {
        ui::MsgBox(QStringLiteral("上传单个试题时，本地无此试题，可能已被别人删除了！ -- ") + questionId);
    };

    QuestionUploadTally tally;
    switch (UploadPaperQuestions(paperNo, tally, steps)) {
    case QuestionUploadEnd::NoQuestions:
        // The hook may not have run at all, so the counter lines are set to 0 here.
        for (int line = 3; line <= 7; ++line)
            FrameXinXi->setAfterCaption(line, QStringLiteral(" 0"));
        FrameXinXi->setLine(8, QStringLiteral("没有试题可以上传！"));
        return;
    // The frame keeps the counters last written, which show how far the upload got.
    case QuestionUploadEnd::Stopped:
        ui::MsgBox(StoppedText, ui::Buttons::Ok, StopTitle);
        return;
    case QuestionUploadEnd::NotListed:
        ui::setBusyPointer(false);
        ui::MsgBox(GeneralErrorText);
        return;
    case QuestionUploadEnd::Completed:
        break;
    }
    // The hook does not run after the last question, so this call brings its result into the
    // counters.
    writeCounters(tally);
    FrameXinXi->setLine(8, QStringLiteral("完成处理的总题数为：") + QString::number(tally.total));
    FrameXinXi->setProgressLeft(XinXiFrame::LineLeft);
    // Reached only after a completed run; the other three endings return before the recount.
    RecountRemotePaper(paperNo);
}
