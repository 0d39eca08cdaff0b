/*
 * Leads an examinee from choosing a category and a number, through proving his password, to
 * checked personal data and the exam window. Progress is held in the enabled state of the
 * controls: a choice or an accepted password opens the next stage, and a new choice at an earlier
 * stage clears and locks the later ones. The handlers share CurrentExaminee, which they read after
 * FetchExamineeRecord and ProveExamineePassword have run, so the order of the stages matters. The
 * administrators' buttons stand apart from this path and depend on a check of rights while the
 * window loads.
 */
#include "exams/FrmKsDengLu.h"

#include "core/VokGeShi.h"
#include "core/VokJiaMiStr.h"
#include "core/VokMain.h"
#include "exams/ExamRights.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WindowLauncher.h"
#include "exams/VokSqlKuExam.h"
#include "platform/ui/Palette.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace ui::colour;

namespace {

// Positions share the twips scale of the form size. The inputs run from 2100 to 5100, which leaves
// a gap of 300 before the hints; these are 3700 wide and end at 9100, inside the form's 9300.
constexpr int InputLeft = 2100;
constexpr int InputWidth = 3000;
constexpr int HintLeft = 5400;

const QString NotEntitledText = QStringLiteral("你权力不足！无法操作此栏目。");

// A personal value as the window shows it: empty unless it sorts after a blank.
QString shownPersonal(const QString& v)
{
    // A blank value becomes an empty text, so its box counts 0 characters and Command提取_Click
    // leaves it open for typing.
    return SortsAfterBlank(v) ? v : QString();
}

const QString LockedText = QStringLiteral(
    "该考生的密码已连续输错多次，为防止猜测，已暂停核对10分钟。请稍后再试，或联系监考人员！");

// The number of characters of a text: a character beyond the Basic
// Multilingual Plane is one, not its two UTF-16 halves.
int characterCount(const QString& text)
{
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        // A low surrogate right after a high one is the second half of a character already
        // counted. A letter followed by one surrogate pair has 3 units and counts as 2; a lone
        // half counts as one.
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++count;
    }
    return count;
}

// The first n characters of a text, never half of one.
QString leftCharacters(const QString& text, int n)
{
    // Counts UTF-16 units while stepping by whole characters, because left() cuts by units. For n
    // = 2 and a letter, a surrogate pair and another letter, units goes to 1 and then 3, so the
    // letter and the complete pair are kept.
    int units = 0;
    for (int taken = 0; taken < n && units < text.size(); ++taken) {
        // The length is tested before the next unit is looked at, so a high surrogate at the very
        // end is taken as a single unit and nothing past the text is read.
        const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size()
            && text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
}

// A personal box's text at the login: trimmed, at most 20 characters.
QString cutPersonal(const QString& text)
{
    // Trimming comes first, so leading blanks do not use up any of the 20 places.
    return leftCharacters(TrimBlanks(text), 20);
}

} // namespace

FrmKsDengLu::FrmKsDengLu(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmKsDengLu"));
    // The control pointers are null until buildControls has run, and Form_Load uses the category
    // list and the administrators' buttons at once.
    buildControls();
    Form_Load();
}

void FrmKsDengLu::buildControls()
{
    setWindowTitle(QStringLiteral("澜舟智苑 -- 远程考试登录"));
    setFixedSizeTwips(9300, 8200);

    const ui::Look caption{.size = 11};
    const ui::Look hint{.fore = Grey128};
    ui::addControls<QLabel>(this, {
        {"Label标题", "远程考试 -- 用户登录系统", {0, 240, 9300, 540}, {},
         {.size = 18, .bold = true, .fore = Blue128, .align = Qt::AlignCenter}},
        {"Label考类", "考试类别：", {600, 1125, 1440, 300}, {}, caption},
        {"Label考试人", "考生编号：", {600, 1665, 1440, 300}, {}, caption},
        {"Label密码", "登录密码：", {600, 2205, 1440, 300}, {}, caption},
        {"Label姓名", "真实姓名：", {600, 3285, 1440, 300}, {}, caption},
        {"Label部门", "所在部门：", {600, 3825, 1440, 300}, {}, caption},
        {"Label电话", "你的电话：", {600, 4365, 1440, 300}, {}, caption},
    });
    ui::addControlArray(LabelTs, this, QStringLiteral("LabelTs"), {
        {1, "1、首先，下拉选择考试类别", {HintLeft, 1125, 3700, 300}, {}, hint},
        {2, "2、其次，下拉选择考生编号", {HintLeft, 1665, 3700, 300}, {}, hint},
        {3, "3、请输入监考人员提供的密码", {HintLeft, 2205, 3700, 300}, {}, hint},
        {4, "4、仔细核对，如为空必须输入", {HintLeft, 3285, 3700, 300}, {}, hint},
        {5, "5、辅助标记，如为空必须输入", {HintLeft, 3825, 3700, 300}, {}, hint},
        {6, "6、以上三项信息不能为空", {HintLeft, 4365, 3700, 300}, {}, hint},
    });

    // The inputs, in the order of their tab stops.
    const ui::FormRow<FrmKsDengLu, QComboBox> picks[] = {
        {&FrmKsDengLu::Combo考类, {"Combo考类", "", {InputLeft, 1080, InputWidth, 390}}},
        {&FrmKsDengLu::Combo考试人, {"Combo考试人", "", {InputLeft, 1620, InputWidth, 390}}},
    };
    const ui::FormRow<FrmKsDengLu, QLineEdit> password[] = {
        {&FrmKsDengLu::Text密码, {"Text密码", "", {InputLeft, 2160, InputWidth, 390}}},
    };
    const ui::FormRow<FrmKsDengLu, QPushButton> prove[] = {
        {&FrmKsDengLu::Command提取, {"Command提取", "提取用户信息", {InputLeft, 2670, InputWidth, 420}},
         &FrmKsDengLu::Command提取_Click},
    };
    const ui::FormRow<FrmKsDengLu, QLineEdit> personal[] = {
        {&FrmKsDengLu::Text姓名, {"Text姓名", "", {InputLeft, 3240, InputWidth, 390}}},
        {&FrmKsDengLu::Text部门, {"Text部门", "", {InputLeft, 3780, InputWidth, 390}}},
        {&FrmKsDengLu::Text电话, {"Text电话", "", {InputLeft, 4320, InputWidth, 390}}},
    };
    const ui::FormRow<FrmKsDengLu, QPushButton> login[] = {
        {&FrmKsDengLu::Command登录,
         {"Command登录", "顺序输入并核对信息后    进入远程考试界面", {600, 4920, 8100, 600}, {}, {.size = 12, .bold = true}},
         &FrmKsDengLu::Command登录_Click},
    };
    // Qt's default tab order is the order of creation, so these calls go down the window, password
    // before its button and button before the personal boxes. makePasswordBox needs the box that
    // the call before it creates.
    ui::addFormControls(this, this, picks);
    ui::addFormControls(this, this, password);
    ui::makePasswordBox(Text密码);
    ui::addFormControls(this, this, prove);
    ui::addFormControls(this, this, personal);
    ui::addFormControls(this, this, login);
    // activated comes only from a choice by the user, not from setCurrentIndex. Code that selects
    // an entry itself therefore has to call the handler too, as Form_Load does.
    connect(Combo考类, &QComboBox::activated, this, &FrmKsDengLu::Combo考类_Click);
    connect(Combo考试人, &QComboBox::activated, this, &FrmKsDengLu::Combo考试人_Click);

    ui::addControls<QLabel>(this, {{"Label注意", "注意事项：", {600, 5700, 1300, 300}, {}, {.bold = true, .fore = Red192}}});
    ui::addControlArray(Label注意, this, QStringLiteral("Label注意"), {
        {1, "考试前必须由监考人员处领取考生编号及密码", {1900, 5700, 6800, 300}},
        {2, "强烈要求你输入并核对身份信息", {1900, 6000, 6800, 300}},
    });

    const ui::FormRow<FrmKsDengLu, ui::DcButton> buttons[] = {
        {&FrmKsDengLu::dcBut管理, {"dcBut管理", "远程管理", {600, 6600, 1300, 420}}, &FrmKsDengLu::dcBut管理_Click},
        {&FrmKsDengLu::dcBut考类, {"dcBut考类", "类别设置", {2000, 6600, 1300, 420}}, &FrmKsDengLu::dcBut考类_Click},
        {&FrmKsDengLu::dcBut考生, {"dcBut考生", "考生设置", {3400, 6600, 1300, 420}}, &FrmKsDengLu::dcBut考生_Click},
        {&FrmKsDengLu::dcBu查询, {"dcBu查询", "查 询", {4800, 6600, 1300, 420}}},
        {&FrmKsDengLu::dcBut帮助, {"dcBut帮助", "帮 助", {6200, 7260, 1200, 480}, "欢迎来此了解相关帮助"},
         &FrmKsDengLu::dcBut帮助_Click},
        {&FrmKsDengLu::dcBut退出, {"dcBut退出", "退 出", {7500, 7260, 1200, 480}, "退出 远程考试。"},
         &FrmKsDengLu::dcBut退出_Click},
    };
    ui::addFormControls(this, this, buttons);
    // The administrators' buttons start out of sight and unusable; decideAdminButtons opens them
    // once the rights are known.
    for (ui::DcButton* b : {dcBut管理, dcBut考类, dcBut考生, dcBu查询}) {
        b->setVisible(false);
        b->setEnabled(false);
    }

    // The examinee list opens with a category, the password box with an examinee, and the personal
    // boxes only after the password is proven.
    Combo考试人->setEnabled(false);
    Text密码->setEnabled(false);
    Command提取->setEnabled(false);
    setPersonalBoxes(false, true);
}

// Switches the three personal boxes together, so that none of them keeps the data of the previous
// examinee when a choice changes.
void FrmKsDengLu::setPersonalBoxes(bool enabled, bool empty)
{
    for (QLineEdit* box : {Text姓名, Text部门, Text电话}) {
        box->setEnabled(enabled);
        if (empty)
            box->clear();
    }
}

void FrmKsDengLu::Form_Load()
{
    ui::BusyPointerGuard busy;
    // Decided before the categories are read, so an administrator gets his buttons even when that
    // read fails and the method returns early.
    decideAdminButtons();
    const std::optional<QStringList> categories = ReadCategoryNames(CategoryList::ValidToday);
    if (!categories) {
        // The guard lasts until the method returns, so the pointer is set back by hand before the
        // message box waits for an answer.
        ui::setBusyPointer(false);
        ui::MsgBox(RemoteDbErrorText);
        return;
    }
    Combo考类->clear();
    Combo考类->addItems(*categories);
    // Qt selects the first entry by itself when items are added to an empty list; -1 takes this
    // back, so the user has to choose.
    Combo考类->setCurrentIndex(-1);
    // A single category leaves nothing to choose. It is selected here and the handler called
    // directly, which reads its examinees at once.
    if (categories->size() == 1) {
        Combo考类->setCurrentIndex(0);
        Combo考类_Click();
    }
}

void FrmKsDengLu::decideAdminButtons()
{
    if (!IsExamAdministrator())
        return;
    for (ui::DcButton* b : {dcBut管理, dcBut考类, dcBut考生, dcBu查询})
        b->setVisible(true);
    dcBut管理->setEnabled(true);
    dcBut考生->setEnabled(true);
    dcBu查询->setEnabled(true);
    // Exam administrators all see the category button, but only the first administrator can press
    // it.
    dcBut考类->setEnabled(IsFirstExamAdministrator());
}

void FrmKsDengLu::Combo考类_Click()
{
    ui::BusyPointerGuard busy;
    const std::optional<QStringList> examinees = ReadValidExaminees(Combo考类->currentText());
    Combo考试人->clear();
    // A failed read and a category without valid examinees both leave the list empty. Only the
    // failure keeps the list disabled and brings the message below.
    Combo考试人->addItems(examinees.value_or(QStringList()));
    Combo考试人->setCurrentIndex(-1);
    Combo考试人->setEnabled(examinees.has_value());
    // The later stages are reset before a failure is reported, so no password or personal data of
    // the previous category stays in the boxes.
    Text密码->setEnabled(false);
    Text密码->clear();
    setPersonalBoxes(false, true);
    Command提取->setEnabled(false);
    Command登录->setEnabled(false);
    if (!examinees) {
        ui::setBusyPointer(false);
        ui::MsgBox(RemoteDbErrorText);
        return;
    }
    // In the single category case this runs inside the constructor, before the window is shown,
    // and the focus is left alone.
    if (isVisible())
        Combo考试人->setFocus();
}

void FrmKsDengLu::Combo考试人_Click()
{
    int result = 0;
    {
        // The inner block ends the busy pointer before a message box can open.
        ui::BusyPointerGuard busy;
        result = FetchExamineeRecord(Combo考类->currentText(), Combo考试人->currentText());
    }
    // Only 1 opens the button that proves the password. 0 is reported as wrong examinee data and a
    // negative result as a database failure.
    Command提取->setEnabled(result == 1);
    if (result == 0)
        ui::MsgBox(QStringLiteral("考生数据错误！"));
    else if (result < 0)
        ui::MsgBox(RemoteDbErrorText);
    Text密码->setEnabled(true);
    Text密码->clear();
    setPersonalBoxes(false, true);
    Command登录->setEnabled(false);
    Text密码->setFocus();
}

void FrmKsDengLu::Command提取_Click()
{
    const QString typed = CleanAccountText(Text密码->text());
    // The cleaned text goes back into the box because Command登录_Click later compares the box with
    // CurrentExaminee.密码.
    Text密码->setText(typed);
    ExamineeProof proof = ExamineeProof::Failed;
    {
        ui::BusyPointerGuard busy;
        // Only a password the server accepted is held on this side, with his
        // row and the key of his exam session.
        proof = ProveExamineePassword(CurrentExaminee.考类, CurrentExaminee.考试人, typed);
    }
    switch (proof) {
    // Only Right goes on. The other outcomes return with the button still enabled, so he can try
    // again without choosing his number anew.
    case ExamineeProof::Right: break;
    case ExamineeProof::Wrong: ui::MsgBox(QStringLiteral("密码输入错误，请重新输入！")); return;
    case ExamineeProof::Locked: ui::MsgBox(LockedText); return;
    case ExamineeProof::Failed: ui::MsgBox(RemoteDbErrorText); return;
    }

    Text姓名->setText(shownPersonal(CurrentExaminee.姓名));
    Text部门->setText(shownPersonal(CurrentExaminee.部门));
    Text电话->setText(shownPersonal(CurrentExaminee.电话));
    // A box stays open only while its stored value is shorter than the minimum Command登录_Click
    // asks for: 2 characters for name and department, 7 for the telephone. A stored number of 6
    // characters can be edited, one of 7 is locked.
    Text姓名->setEnabled(characterCount(Text姓名->text()) < 2);
    Text部门->setEnabled(characterCount(Text部门->text()) < 2);
    Text电话->setEnabled(characterCount(Text电话->text()) < 7);
    // The focus goes to the first box that still needs input; with all three complete it is not
    // moved.
    for (QLineEdit* box : {Text姓名, Text部门, Text电话}) {
        if (box->isEnabled()) {
            box->setFocus();
            break;
        }
    }
    Command提取->setEnabled(false);
    Command登录->setEnabled(true);
    // A finished exam is tested first, so it leads to the results whatever the login count.
    // Otherwise a count of 0 means a first start, and a count of 1 or more an exam to be
    // continued.
    if (CurrentExaminee.考毕否) {
        Command登录->setText(QStringLiteral("已完成了远程考试 --- 查看考试成绩"));
        Command登录->setToolTip(QStringLiteral("成绩查询"));
    } else if (CurrentExaminee.登录次数 <= 0) {
        Command登录->setText(QStringLiteral("输入并仔细核对信息后   开始远程考试"));
        Command登录->setToolTip(QStringLiteral("首次考试"));
    } else {
        Command登录->setText(QStringLiteral("上次考试因故中断，继续完成远程考试"));
        Command登录->setToolTip(QStringLiteral("继续考试"));
    }
}

void FrmKsDengLu::Command登录_Click()
{
    // Cut before the checks, so the lengths tested are those of the text that is recorded. Locked
    // boxes hold stored values and stay as they are.
    for (QLineEdit* box : {Text姓名, Text部门, Text电话}) {
        if (box->isEnabled())
            box->setText(cutPersonal(box->text()));
    }
    // The password box stays enabled after the proof, so a text changed since then is caught here.
    if (Text密码->text() != CurrentExaminee.密码) {
        ui::MsgBox(QStringLiteral("[密码]输入错误，请重新输入！"));
        return;
    }
    if (characterCount(Text姓名->text()) < 2) {
        ui::MsgBox(QStringLiteral("[姓名]输入错误！要求输入2-20位真实姓名。"));
        return;
    }
    if (characterCount(Text部门->text()) < 2) {
        ui::MsgBox(QStringLiteral("[部门]输入错误！要求输入2-20位部门简称。"));
        return;
    }
    if (characterCount(Text电话->text()) < 7) {
        ui::MsgBox(QStringLiteral("你的[电话号码]不能短于7位，请重新输入！"));
        return;
    }
    bool recorded = false;
    {
        ui::BusyPointerGuard busy;
        // The login comes before the personal data are recorded; when it fails, the method returns
        // and nothing of what he typed is written.
        if (!LoginExaminee(CurrentExaminee.考类, CurrentExaminee.考试人, CurrentExaminee.密码)) {
            ui::setBusyPointer(false);
            ui::MsgBox(QStringLiteral("没能读取考生信息，请联系监考人员或管理员！"));
            return;
        }
        recorded = RecordExamineeLogin(Text姓名->text(), Text部门->text(), Text电话->text());
    }
    if (!recorded) {
        ui::MsgBox(RemoteDbErrorText);
        return;
    }
    // Reached only when both login and record succeeded. A failure returns earlier and leaves this
    // window open for another try.
    ui::requestNextWindow(this, QStringLiteral("FrmKsKaoShi"));
    close();
}

void FrmKsDengLu::dcBut管理_Click()
{
    // decideAdminButtons enables this button for exam administrators in general, so the narrower
    // right is tested at the click.
    if (IsFirstExamAdministrator())
        ui::showModal(QStringLiteral("FrmVokSQL"), this);
    else
        ui::MsgBox(QStringLiteral("你权力不足！"));
}

void FrmKsDengLu::dcBut考类_Click()
{
    // The right is asked for again at the click, so opening the window does not depend on the
    // button state set at load.
    if (IsFirstExamAdministrator())
        ui::showModal(QStringLiteral("FrmKsLeibie"), this);
    else
        ui::MsgBox(NotEntitledText);
}

void FrmKsDengLu::dcBut考生_Click()
{
    if (IsExamAdministrator())
        ui::showModal(QStringLiteral("FrmKsKaoSheng"), this);
    else
        ui::MsgBox(NotEntitledText);
}

void FrmKsDengLu::dcBut帮助_Click()
{
    ui::showHelp();
}

void FrmKsDengLu::dcBut退出_Click()
{
    close();
}
