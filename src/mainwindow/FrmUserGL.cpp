/*
 * Builds the settings dialog in code, loads one user's row into it and writes the edits back. The
 * constructor creates the controls before it loads, because loading reaches the boxes and pickers
 * through the index maps that buildControls fills. The classification codes live in hidden text
 * boxes 3 to 7; the pickers translate between names and those codes, so both showing and saving go
 * through the boxes. A save edits the open recordset and then reloads the current user; closing
 * drops the recordset and reloads the current user from the stored row, which discards unsaved
 * edits.
 */
#include "mainwindow/FrmUserGL.h"

#include "core/VokGeShi.h"
#include "core/VokLocal.h"
#include "platform/db/DbLog.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/ComboCover.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Palette.h"
#include "platform/ui/WindowLauncher.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

using namespace ui::colour;

namespace {

const QString NamePickHint = QStringLiteral("请点击下拉列表，输入相关数据");
const QString DatabaseErrorText = QStringLiteral("程序代码或数据库出现错误，请通知程序员！");

// Bound boxes and their columns.
const QMap<int, QString> BoundColumns{
    {0, QStringLiteral("用户号")}, {11, QStringLiteral("信誉度")}, {2, QStringLiteral("位关联")},
    {3, QStringLiteral("位置")},   {4, QStringLiteral("阶段")},   {5, QStringLiteral("类别")},
    {6, QStringLiteral("性质")},   {7, QStringLiteral("难度")},   {28, QStringLiteral("试卷号")},
};

QFrame* framed(QWidget* parent, const QString& name, const ui::Place& place, unsigned bgr)
{
    auto* frame = ui::addControl<QFrame>(parent, {name, QString(), place});
    // The selector carries the frame's own object name. A bare QFrame rule would also draw the
    // border round the labels inside, since QLabel derives from QFrame.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { border: 2px solid %2; }").arg(name, ui::bgrColor(bgr).name()));
    return frame;
}

// Sets the counts taken before the hand-over beside the numbers the steps returned, so a
// difference between them is visible. With paperIds 2 and papersGiven true the second line starts
// "变远程试卷：2 个 成功".
QString handOverReport(int papers, int questions, bool papersGiven, int paperIds, bool questionsGiven,
                       int paperRefs, int questionIds)
{
    const auto flag = [](bool ok) { return ok ? QStringLiteral("成功") : QStringLiteral("失败"); };
    return QStringLiteral("单机用户的试卷数为：") + QString::number(papers)
        + QStringLiteral(" 个；　　试题数为：") + QString::number(questions) + QStringLiteral(" 个")
        + QStringLiteral("\r\n\r\n")
        + QStringLiteral("变远程试卷：") + QString::number(paperIds) + QStringLiteral(" 个 ") + flag(papersGiven)
        + QStringLiteral(" ；　　变远程试题：") + QString::number(paperRefs) + QStringLiteral(" 个 ")
        + flag(questionsGiven)
        + QStringLiteral(" ；　　试题编号：") + QString::number(questionIds) + QStringLiteral(" 个");
}

} // namespace

FrmUserGL::FrmUserGL(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmUserGL"));
    buildControls();
    Form_Load();
}

FrmUserGL::~FrmUserGL() = default;

// This text is also a state marker: the title button compares the stored title with it to decide
// which way to switch. The captions and prompts repeat the wording as literals, so a change here
// has to be made there too.
QString FrmUserGL::defaultTitle()
{
    return QStringLiteral("澜舟智苑综合培训系统");
}

// ---- controls ---------------------------------------------------------------

void FrmUserGL::buildControls()
{
    setWindowTitle(QStringLiteral("设置用户本地数据库中的基础参数"));
    // The outer margins are equal: 165 + 10200 + 165 = 10530 across, and the button row ends at
    // 5715 + 480 = 6195, which leaves 165 below.
    setFixedSizeTwips(10530, 6360);
    Label1 = ui::addControl<QLabel>(this, {"Label1", "用户 - 设置本地基础参数", {165, 165, 10200, 420}, {},
                                           {.size = 14, .bold = true, .align = Qt::AlignCenter}});

    // The upper rows, up to the display-title switch, in a grey frame.
    QFrame* grey = framed(this, QStringLiteral("Frame1"), {165, 675, 10200, 2190}, Grey128);
    // A label's index does not name the control under it; the position does. Label 6 heads picker
    // 4, label 7 picker 5, label 1 list 6 and label 8 list 7.
    ui::addControlArray(lblLabels, grey, QStringLiteral("lblLabels"), {
        {0, "当前用户名:", {165, 165, 1620, 270}},
        {11, "信誉度:", {1875, 165, 1620, 270}},
        {6, "默认题型:", {3585, 165, 1950, 270}},
        {7, "默认试题难度:", {5625, 165, 1950, 270}},
        {1, "测试题总数:", {7665, 165, 960, 270}},
        {8, "单机测试分钟数:", {8715, 165, 1320, 270}},
        {2, "单位关联:", {1005, 1005, 780, 540}},
        {9, "这些参数将影响试题录入时的默认值或单机模拟测试的时间及题数", {5625, 1005, 4410, 540}, {}, {.wrap = true}},
    });
    // txtFields and ComboDrop are filled over several calls because their controls have different
    // parents. The indexes must stay distinct across these calls, as later code finds the controls
    // by index alone.
    ui::addControlArray(txtFields, grey, QStringLiteral("txtFields"), {{0, "", {165, 525, 1620, 375}}, {11, "", {1875, 525, 1620, 375}}});
    ui::addControlArray(ComboDrop, grey, QStringLiteral("ComboDrop"), {
        {4, "", {3585, 525, 1950, 390}},
        {5, "", {5625, 525, 1950, 390}},
        {6, "", {7665, 525, 960, 390}},
        {7, "", {8715, 525, 1320, 390}},
    });
    // The combo box must already be in ComboDrop, because addClassPicker looks it up there by the
    // same index.
    addClassPicker(4);
    addClassPicker(5);
    ui::addControlArray(txtFields, grey, QStringLiteral("txtFields"), {{2, "", {1875, 1080, 3660, 375}}});
    // Its caption speaks of "the text box above": the switch stands under it.
    const ui::FormRow<FrmUserGL, ui::DcButton> titleSwitch[] = {
        {&FrmUserGL::Command改名, {"Command改名", "", {1875, 1635, 5700, 390}}, &FrmUserGL::Command改名_Click},
    };
    ui::addFormControls(this, grey, titleSwitch);

    // The codes the five classification pickers choose.
    ui::addControlArray(txtFields, this, QStringLiteral("txtFields"), {{3, "", {}}, {4, "", {}}, {5, "", {}}, {6, "", {}}, {7, "", {}}});

    // Paper and scope: the "[红色方框]" of the hint.
    QFrame* red = framed(this, QStringLiteral("Frame2"), {165, 2955, 10200, 2670}, Red128);
    ui::addControlArray(lblLabels, red, QStringLiteral("lblLabels"), {
        {28, "当前试卷", {165, 165, 1185, 390}},
        {3, "地理位置", {630, 1125, 720, 390}},
        {4, "学习阶段", {3960, 1125, 720, 390}},
        {5, "行业类别", {7275, 1125, 720, 390}},
    });
    ui::addControlArray(txtFields, red, QStringLiteral("txtFields"), {{28, "当前试卷编号", {1440, 165, 3240, 375}}});
    const ui::FormRow<FrmUserGL, ui::DcButton> paperButtons[] = {
        {&FrmUserGL::CommanDR, {"CommanDR", "查看 -- 当前选定试卷", {4770, 165, 3225, 390}}, &FrmUserGL::CommanDR_Click},
        {&FrmUserGL::CommanQK, {"CommanQK", "清空 -- 当前选定试卷", {8085, 165, 1950, 390}}, &FrmUserGL::CommanQK_Click},
    };
    ui::addFormControls(this, red, paperButtons);
    ComboShiJuan = ui::addControl<QComboBox>(red, {"ComboShiJuan", "", {165, 645, 9870, 390}, "下拉选择，设定默认试卷"});
    ui::addControlArray(ComboDrop, red, QStringLiteral("ComboDrop"), {
        {1, "", {1440, 1125, 1950, 390}},
        {2, "", {4770, 1125, 1950, 390}},
        {3, "", {8085, 1125, 1950, 390}},
    });
    for (int i = 1; i <= 3; ++i)
        addClassPicker(i);
    const ui::FormRow<FrmUserGL, QLabel> hints[] = {
        {&FrmUserGL::Label2,
         {"Label2", "　　[红色方框]内参数是本机重要信息，将决定你的试卷集合、地理位置、学习阶段及行业类别等选择条件。",
          {165, 1605, 9870, 270}, {}, {.wrap = true}}},
        {&FrmUserGL::Label3,
         {"Label3",
          "　　选定当前试卷后，只进行该试卷集的学习测试；如当前试卷为空，则按{地理位置}、{学习阶段}及{行业类别}参数设置学习范围。",
          {165, 1965, 9870, 540}, {}, {.wrap = true}}},
    };
    ui::addFormControls(this, red, hints);

    // The last row, left to right.
    const ui::FormRow<FrmUserGL, ui::DcButton> buttons[] = {
        {&FrmUserGL::dcBut单机试题,
         {"dcBut单机试题", "把单机试题远程化", {165, 5715, 2490, 480},
          "把[单机用户]创建的试卷和试题，归属给[远程用户]，以后可上传了。"},
         &FrmUserGL::dcBut单机试题_Click},
        {&FrmUserGL::dcBut初始化答题数, {"dcBut初始化答题数", "答题记录全部清零", {2745, 5715, 2475, 480}},
         &FrmUserGL::dcBut初始化答题数_Click},
        {&FrmUserGL::cmdUpdate, {"cmdUpdate", "保 存 更 新 (&U)", {5310, 5715, 2490, 480}, "完成数据修改"},
         &FrmUserGL::cmdUpdate_Click},
        {&FrmUserGL::cmdClose, {"cmdClose", "关闭 此页面", {7890, 5715, 2475, 480}, "不保存信息--退出"},
         &FrmUserGL::cmdClose_Click},
    };
    ui::addFormControls(this, this, buttons);

    // User number and 信誉度 are for display: the boxes are disabled, and writeEdits leaves 0 and 11
    // out.
    txtFields.value(0)->setEnabled(false);
    txtFields.value(0)->setMaxLength(8);
    txtFields.value(11)->setEnabled(false);
    txtFields.value(2)->setMaxLength(20);
    // Nobody types a paper number: it comes from the row in showRow or from the chosen entry in
    // ComboShiJuan_Click.
    txtFields.value(28)->setReadOnly(true);
    // These boxes hold codes, which mean nothing to the user; the name boxes of the pickers show
    // the matching names instead.
    for (int i = 3; i <= 7; ++i)
        txtFields.value(i)->setVisible(false);
    // The entries run in steps of five, and setMockTestPickers finds a stored value by its exact
    // text. A stored 50 selects entry (50 - 15) / 5 = 7, while 52 selects none.
    for (int n = 15; n <= 120; n += 5)
        ComboDrop.value(6)->addItem(QString::number(n));
    for (int n = 15; n <= 150; n += 5)
        ComboDrop.value(7)->addItem(QString::number(n));
    // The activated signal comes from a choice by the user, not from setCurrentIndex. Code that
    // selects an entry must therefore run the handler itself, as selectPaperEntry does.
    connect(ComboShiJuan, &QComboBox::activated, this, [this] { ComboShiJuan_Click(); });
}

// A classification picker: a drop-down list whose text part a locked name
// box covers, so only the list's arrow shows.
void FrmUserGL::addClassPicker(int index)
{
    // The leading null pointer lets picker numbers 1 to 5 index the array directly.
    static const ClassList* const lists[] = {nullptr, &WeiZhiList, &JieDuanList, &LeiBieList, &XingZhiList, &NanDuList};
    QComboBox* combo = ComboDrop.value(index);
    auto* nameBox = ui::addControl<QLineEdit>(combo, {QStringLiteral("TextDrop") + QString::number(index), "", {}, NamePickHint});
    // Typed text would change the shown name without changing the code behind it, so a name can
    // only come from the list.
    nameBox->setReadOnly(true);
    ui::coverComboText(combo, nameBox);
    // The code box follows from the picker number: picker 1 fills box 3 and picker 5 fills box 7,
    // the same numbers that BoundColumns ties to columns.
    m_pickers.insert(index, ClassPicker{combo, nameBox, index + 2, lists[index]});
    connect(combo, &QComboBox::activated, this, [this, index] { ComboDrop_Click(index); });
}

// ---- load -------------------------------------------------------------------

void FrmUserGL::Form_Load()
{
    ui::BusyPointerGuard busy(this);

    m_defaultPapers = CountUserPapers(SingleMachineUser);
    m_defaultQuestions = CountUserQuestions(SingleMachineUser);
    // A hand-over that stopped part-way has moved the owners but left
    // identifiers behind: the button stays for the rerun.
    dcBut单机试题->setEnabled(CurrentUser.用户号 != SingleMachineUser
                              && (m_defaultPapers > 0 || m_defaultQuestions > 0 || CountDefaultIdentifiers() > 0));

    setTitleButtonCaption();
    fillPaperPicker();
    openRecordset();
    showRow();

    // Read before selectPaperEntry runs, which overwrites box 28. A number that is not in the list
    // leaves entry 0 and so empties the box; as that differs from the text in m_shownText, a later
    // save writes the empty text to the row.
    const QString paperNo = txtFields.value(28)->text();
    int entry = 0;
    if (SortsAfterBlank(paperNo)) {
        // The paper list counts from 1 and the picker's entry 0 is the blank one, so position k in
        // the list is also entry k in the picker.
        for (int k = 1; k <= PaperChoiceList.Count; ++k) {
            if (PaperChoiceList.Ids.value(k) == paperNo) {
                entry = k;
                break;
            }
        }
    }
    selectPaperEntry(entry);
    // Takes the box rather than paperNo, because the selection may just have emptied it.
    LoadCurrentPaper(txtFields.value(28)->text());

    ShowDefaultClassNames();
    setMockTestPickers();
}

void FrmUserGL::setTitleButtonCaption()
{
    // The caption names what the next click will do, not the present state: with the default title
    // stored it offers the custom one.
    Command改名->setText(VersionRow.软件显示 == defaultTitle()
                           ? QStringLiteral("将软件名称修改为[上面文本框中的临时文字]")
                           : QStringLiteral("将软件名称默认为《澜舟智苑综合培训系统》"));
}

void FrmUserGL::fillPaperPicker()
{
    // The list has to be loaded first, since the loop below reads PaperChoiceList.
    LoadPaperList();
    ComboShiJuan->clear();
    // A blank line of eleven full-width spaces stands for "no paper" and keeps the entries in step
    // with the list, which starts at 1.
    ComboShiJuan->addItem(QString(11, QChar(0x3000)));
    for (int k = 1; k <= PaperChoiceList.Count; ++k) {
        // Question counts are padded to three digits so that the names line up: 7 becomes "007道 -
        // ", while 1234 keeps its four digits.
        ComboShiJuan->addItem(QStringLiteral("%1").arg(PaperChoiceList.QuestionCounts.value(k), 3, 10, QLatin1Char('0'))
                              + QStringLiteral("道 - ") + PaperChoiceList.Names.value(k));
    }
    // Qt selects the first entry when it is added to an empty combo box; this undoes that until
    // Form_Load picks the entry.
    ComboShiJuan->setCurrentIndex(-1);
}

void FrmUserGL::openRecordset()
{
    QString error;
    if (!OpenUserSettingsRow(CurrentUser.用户号, m_rs, &error)) {
        // The window stays open with empty boxes; a save then reports why.
        m_rs = db::Recordset();
        ui::MsgBox(error);
    }
}

void FrmUserGL::showRow()
{
    // Without a current row the boxes are emptied instead of read, which would need a row.
    const bool hasRow = !m_rs.isBOF() && !m_rs.isEOF();
    for (auto it = BoundColumns.cbegin(); it != BoundColumns.cend(); ++it) {
        const QString text = hasRow ? m_rs.text(it.value()) : QString();
        txtFields.value(it.key())->setText(text);
        // Keeps the loaded text so that writeEdits can tell an edited box from an untouched one.
        m_shownText.insert(it.key(), text);
    }
}

void FrmUserGL::selectPaperEntry(int entry)
{
    ComboShiJuan->setCurrentIndex(entry);
    ComboShiJuan_Click();
}

void FrmUserGL::ComboShiJuan_Click()
{
    const int entry = ComboShiJuan->currentIndex();
    // Both the blank entry 0 and -1, no selection, give an empty number.
    txtFields.value(28)->setText(entry >= 1 ? PaperChoiceList.Ids.value(entry) : QString());
}

void FrmUserGL::FillClassCombos()
{
    for (const ClassPicker& p : std::as_const(m_pickers)) {
        p.combo->clear();
        // The blank entry lets the user clear a classification. It also shifts the combo box by
        // one against the list, which is why a choice is passed on by name and not by position.
        p.combo->addItem(QString());
        p.combo->addItems(p.list->Names);
        p.combo->setCurrentIndex(-1);
    }
}

void FrmUserGL::ShowDefaultClassNames()
{
    FillClassCombos();
    // Goes from code to name and back to code through pick. A code that the list does not know
    // becomes an empty name, and unless the list has such a name, pick then empties the code box
    // as well.
    for (auto it = m_pickers.cbegin(); it != m_pickers.cend(); ++it) {
        const ClassPicker& p = it.value();
        const int index = IndexOfCode(*p.list, txtFields.value(p.codeBox)->text());
        pickByIndex(it.key(), index >= 0 ? p.list->Names.value(index) : QString());
    }
}

void FrmUserGL::ComboDrop_Click(int index)
{
    pickByIndex(index, ComboDrop.value(index)->currentText());
}

void FrmUserGL::pickByIndex(int picker, const QString& name)
{
    switch (picker) {
    case 1: PickWeiZhi(name); break;
    case 2: PickJieDuan(name); break;
    case 3: PickLeiBie(name); break;
    case 4: PickXingZhi(name); break;
    case 5: PickNanDu(name); break;
    default: break;
    }
}

void FrmUserGL::pick(int picker, const QString& name)
{
    // The number must have been registered by addClassPicker: for an unknown key QMap's operator[]
    // adds an entry whose pointers are null, and the next line would follow one.
    const ClassPicker& p = m_pickers[picker];
    p.nameBox->setText(name);
    const int index = IndexOfName(*p.list, name);
    // The name box shows what was passed in, but the code is set only for a name in the list;
    // otherwise it becomes empty.
    txtFields.value(p.codeBox)->setText(index >= 0 ? p.list->Codes.value(index) : QString());
}

void FrmUserGL::setMockTestPickers()
{
    // No row, a NULL column and a value outside the list all end as -1, and writeEdits then
    // refuses to save until a choice is made.
    const bool hasRow = !m_rs.isBOF() && !m_rs.isEOF();
    const auto choose = [&](QComboBox* combo, const QString& column) {
        // A value that is not one of the entries leaves the picker without a choice.
        combo->setCurrentIndex(hasRow && !m_rs.isNull(column) ? combo->findText(m_rs.text(column), Qt::MatchExactly) : -1);
    };
    choose(ComboDrop.value(6), QStringLiteral("考题数"));
    choose(ComboDrop.value(7), QStringLiteral("考试分钟"));
}

// ---- save and unload ------------------------------------------------------------

// The edits into the row; the description of what stops them, or "".
QString FrmUserGL::writeEdits()
{
    bool questionsOk = false;
    bool minutesOk = false;
    const int questions = ComboDrop.value(6)->currentText().trimmed().toInt(&questionsOk);
    const int minutes = ComboDrop.value(7)->currentText().trimmed().toInt(&minutesOk);
    // The codes go into the row before the numbers are checked. A refusal below can therefore
    // leave an edit open, which cmdUpdate_Click has to cancel.
    for (int box = 3; box <= 7; ++box)
        m_rs.setValue(BoundColumns.value(box), txtFields.value(box)->text());
    // A picker without a choice: an empty text is not a number.
    if (!questionsOk || !minutesOk)
        return QStringLiteral("类型不匹配");
    m_rs.setValue(QStringLiteral("考题数"), questions);
    m_rs.setValue(QStringLiteral("考试分钟"), minutes);
    // Organisation text and paper number are written only when the box differs from what was
    // loaded or last saved, so an untouched column keeps its stored value.
    for (int box : {2, 28}) {
        const QString text = txtFields.value(box)->text();
        if (text != m_shownText.value(box))
            m_rs.setValue(BoundColumns.value(box), text);
    }
    return {};
}

void FrmUserGL::cmdUpdate_Click()
{
    QString fault;
    // Setting values and storing the row can both raise db::Error, so both stand in the same try
    // and share the clean-up below.
    try {
        fault = writeEdits();
        if (fault.isEmpty())
            m_rs.Update();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "cmdUpdate_Click", e);
        fault = e.description();
    }
    if (!fault.isEmpty()) {
        // A failure can come before any edit has begun, for instance when no row could be opened,
        // so there may be nothing to cancel.
        if (m_rs.editing())
            m_rs.CancelUpdate();
        ui::MsgBox(fault);
        return;
    }
    // The saved texts become the new basis for comparison; otherwise a second save would compare
    // with the texts from loading, and changing a box back to its first value would not be stored.
    m_shownText.insert(2, txtFields.value(2)->text());
    m_shownText.insert(28, txtFields.value(28)->text());
    LoadLocalUser(CurrentUser.用户号);
    ui::MsgBox(QStringLiteral("已完成【更新】！保存了以上的参数值。"));
}

void FrmUserGL::done(int result)
{
    // Closing through reject arrives here as in any QDialog, so the unload runs both for the close
    // button and for the switch to the paper window. It comes first, while the form is still in
    // place.
    Form_Unload();
    ui::FormBase::done(result);
}

void FrmUserGL::Form_Unload()
{
    // Keeps a repeated done from reloading the user a second time.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Unsaved edits are dropped: the current user follows the stored row.
    LoadLocalUser(CurrentUser.用户号);
    // The recordset shares its connection; letting it go here allows the connection to return to
    // the pool without waiting for the window to be destroyed.
    m_rs = db::Recordset();
    ui::setBusyPointer(this, false);
}

// ---- commands ---------------------------------------------------------------------

void FrmUserGL::CommanDR_Click()
{
    // Uses the number in the box, so a paper that was just picked but not saved is the one that
    // opens.
    const QString paperNo = txtFields.value(28)->text();
    if (!SortsAfterBlank(paperNo)) {
        ui::MsgBox(QStringLiteral("你还没有设置试卷呢！咋看哪？"));
        return;
    }
    // The number travels to the next window in shared variables, so they must be set before this
    // window closes.
    EditPaperId = paperNo;
    EditPaperMode.clear();
    // The paper window opens once this one has unloaded, without saving.
    ui::requestNextWindow(this, QStringLiteral("FrmShiJuan"));
    reject();
}

void FrmUserGL::CommanQK_Click()
{
    // Empties the box through the blank entry; the row itself changes only with a save.
    selectPaperEntry(0);
}

void FrmUserGL::dcBut初始化答题数_Click()
{
    if (ui::MsgBox(QStringLiteral("要【初始化答题信息】吗？---即清空[难点学习]记录。\r\n\r\n"
                                  "点击【是】将本地所有试题的答题数、答对数重置为零！"),
                   ui::Buttons::YesNo)
        != ui::Result::Yes)
        return;
    // A bank without questions has nothing to reset, which is no failure.
    const bool reset = ResetAnswerCounts(QStringLiteral("总题库")) || CountRows(BuildAllQuestionsQuery()) == 0;
    ui::MsgBox(reset ? QStringLiteral("已完成【初始化答题信息】，已将答题数、答对数重置为零！") : DatabaseErrorText);
}

void FrmUserGL::dcBut单机试题_Click()
{
    // A copy, so that all steps and the final reload use the same number even though LoadLocalUser
    // refreshes the current user.
    const QString owner = CurrentUser.用户号;
    if (owner == SingleMachineUser)
        return;
    if (ui::MsgBox(QStringLiteral("要把本地[单机用户]的所有试题，都划归给远程用户[") + owner + QStringLiteral("]吗？"),
                   ui::Buttons::YesNo, QStringLiteral("单机试题远程化"))
        != ui::Result::Yes)
        return;
    // Counted first: once the papers and questions have a new owner, the same counts would no
    // longer find them.
    const int papers = CountUserPapers(SingleMachineUser);
    const int questions = CountUserQuestions(SingleMachineUser);
    // Each step runs whatever the one before it returned, and the report shows the results side by
    // side.
    const bool papersGiven = GiveDefaultPapers(owner);
    const int paperIds = RenameDefaultPaperIds(owner);
    const bool questionsGiven = GiveDefaultQuestions(owner);
    const int paperRefs = RenameDefaultPaperRefs(owner);
    const int questionIds = RenameDefaultQuestionIds(owner);
    // The current paper may have a new number now.
    LoadLocalUser(owner);
    ui::MsgBox(handOverReport(papers, questions, papersGiven, paperIds, questionsGiven, paperRefs, questionIds));
}

void FrmUserGL::Command改名_Click()
{
    // The direction is fixed before anything is saved, because it also decides the caption set at
    // the end.
    const bool toOwnTitle = VersionRow.软件显示 == defaultTitle();
    bool saved = false;
    if (toOwnTitle) {
        const QString title = TrimBlanks(txtFields.value(2)->text());
        // The length counts UTF-16 units, so a common Chinese character counts as one: "澜舟智苑" with
        // 4 just passes, and the default title has 10.
        if (title.size() < 4 || title.size() > 12) {
            ui::MsgBox(QStringLiteral("修改【软件标题名】，要求{单位关联}中的文本长度必须在 4-12 之间！"));
            return;
        }
        saved = SaveDisplayTitle(title);
    } else {
        if (ui::MsgBox(QStringLiteral("要将软件的标题名称默认为《澜舟智苑综合培训系统》吗？\r\n\r\n"
                                      "点击确定按钮，将写入数据库默认的显示名称！"),
                       ui::Buttons::YesNo, QStringLiteral("更改软件的标题名称"))
            != ui::Result::Yes)
            return;
        saved = SaveDisplayTitle(defaultTitle());
    }
    if (!saved) {
        ui::MsgBox(DatabaseErrorText);
        return;
    }
    ui::MsgBox(QStringLiteral("已成功设置【软件标题名】，可退出软件再启动后查看显示效果！"));
    // The caption now offers the opposite switch, so a stored custom title is followed by the
    // offer to restore the default.
    Command改名->setText(toOwnTitle ? QStringLiteral("将软件名称默认为《澜舟智苑综合培训系统》")
                                    : QStringLiteral("将软件名称修改为[上面文本框中的临时文字]"));
}
