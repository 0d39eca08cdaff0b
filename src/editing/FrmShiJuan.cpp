/*
 * Shows paper records one row at a time and lets the user add, edit and delete them. The
 * constructor builds the controls and binds each box to its column before Form_Load opens the
 * recordset, because loading already writes to those controls. Commands work on the bound boxes
 * through m_record; after the row changes, the picker names and then the rights are worked out
 * again from what the boxes show. Adding and editing swap the browsing buttons for Update and
 * Cancel, and either of these swaps them back. Work on a whole paper goes by the number in box 1.
 */
#include "editing/FrmShiJuan.h"

#include "core/VokGeShi.h"
#include "core/VokLocal.h"
#include "core/VokMain.h"
#include "editing/ClassPicker.h"
#include "editing/VokShiJuan.h"
#include "platform/db/DbLog.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/Palette.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace ui::colour;

using editing::RecordMove;

namespace {

const QString TitleAtOpening = QStringLiteral("管理试卷集信息 --- 【添加或修改】");
const QString TitleOnePaper = QStringLiteral("管理 -- 单个试卷集的相关信息");
const QString TitleAdding = QStringLiteral("试卷管理 ------ 添加一套新试卷");
const QString TitleEditing = QStringLiteral("试卷管理 ------ 修改当前试卷");
const QString LeaveEditingFirst = QStringLiteral("请脱离编辑状态后，再添加试卷！");

// Who may change a bound box.
enum class Access { Open, WithRights, Locked, Disabled, Hidden };

// The index is the key in txtFields and in the record's bindings alike, so m_record.text(2)
// further down reads the box of the row with index 2. Changing an index here means changing those
// calls and the RightsBoxes and CleanedCounts lists too.
struct FieldRow {
    int index;
    const char* column;
    ui::ControlRow label;   // empty name: the box has no label
    ui::Place box;
    int maxLength;
    Access access;
};

constexpr int LabelLeft = 120;
constexpr int BoxLeft = 1680;
constexpr int CountColumn = 2940;
constexpr int CountRow = 450;
constexpr int CountTop = 5190;
constexpr int RowHeight = 345;

// The label starts 15 lower than its box and is 15 shorter, so both end on the same line: for top
// 780 the label runs from 795 to 1125 and the box from 780 to 1125.
ui::ControlRow labelRow(int index, const char* caption, int left, int top, int width = 1500)
{
    return {ui::arrayName(QStringLiteral("lblLabels"), index), QString::fromUtf8(caption),
            {left, top + 15, width, RowHeight - 15}, {}, {.align = Qt::AlignRight | Qt::AlignVCenter}};
}

// A count in the grid under the pickers: column c, row r.
FieldRow countRow(int index, const char* column, const char* caption, int c, int r, int maxLength, int width = 1500)
{
    // For column 3, row 1 this gives left 120 + 3 * 2940 = 8940 and top 5190 + 450 = 5640. The box
    // then starts at 10200 and, 1500 wide, ends at 11700, just inside the window's width of 11910.
    const int left = LabelLeft + c * CountColumn;
    const int top = CountTop + r * CountRow;
    return {index, column, labelRow(index, caption, left, top, 1200), {left + 1260, top, width, RowHeight}, maxLength,
            Access::Disabled};
}

// Rows 4 to 8 hold the codes the pickers write. They have neither label nor place here, as
// buildPickers adds their labels and the pickers stand in for the boxes.
QVector<FieldRow> fieldRows()
{
    const ui::ControlRow none{};
    return {
        {0, "排序", labelRow(0, "试卷个性排序:", LabelLeft, 780), {BoxLeft, 780, 1500, RowHeight}, 10, Access::Open},
        {1, "编号", labelRow(1, "试卷编号:", LabelLeft, 1260), {BoxLeft, 1260, 3300, RowHeight}, 20, Access::Locked},
        {2, "名称", labelRow(2, "试卷名称:", LabelLeft, 1740), {BoxLeft, 1740, 4080, RowHeight}, 50, Access::WithRights},
        {3, "用户号", labelRow(3, "用户号:", LabelLeft, 2220), {BoxLeft, 2220, 1800, RowHeight}, 8, Access::Locked},
        {4, "位置", none, {}, 20, Access::Hidden},
        {5, "阶段", none, {}, 20, Access::Hidden},
        {6, "类别", none, {}, 20, Access::Hidden},
        {7, "性质", none, {}, 20, Access::Hidden},
        {8, "难度", none, {}, 20, Access::Hidden},
        {9, "位关联", labelRow(9, "单位关联:", LabelLeft, 2700), {BoxLeft, 2700, 3300, RowHeight}, 20, Access::WithRights},
        countRow(10, "总题数", "总题数:", 0, 0, 10),
        countRow(11, "知识题数", "知识题数:", 1, 0, 10),
        countRow(12, "判断题数", "判断题数:", 2, 0, 10),
        countRow(13, "单选题数", "单选题数:", 3, 0, 10),
        countRow(14, "多选题数", "多选题数:", 0, 1, 10),
        countRow(15, "填空题数", "填空题:", 1, 1, 10),
        countRow(16, "解答题数", "解答题数:", 2, 1, 10),
        {17, "备注", labelRow(17, "备 注:", LabelLeft, 3180), {BoxLeft, 3180, 4080, 1230}, 2000, Access::WithRights},
        countRow(18, "未审题数", "未审题数:", 3, 1, 10),
        countRow(19, "信誉度", "信誉度:", 0, 2, 10),
        countRow(20, "虚拟金", "虚拟金:", 1, 2, 10),
        countRow(21, "审核员", "审核员:", 2, 2, 8),
        countRow(23, "修改否", "记录标记:", 3, 2, 8),
        countRow(22, "审核日期", "审核日期:", 0, 3, 20, 2400),
        {24, "父关联", none, {}, 20, Access::Hidden},
    };
}

// The list is held by reference, and the picker keeps that reference as well, so a list named here
// has to outlive the window. codeBox is an index into txtFields.
struct PickerRow {
    int index;
    const ClassList& list;
    int codeBox;
    const char* caption;
    bool emptyFirstEntry;
};

constexpr int PickerLabelLeft = 5940;
constexpr int PickerLeft = 7200;
constexpr int PickerWidth = 3015;

// The boxes the paper's rights open.
const int RightsBoxes[] = {2, 9, 17};
// The counts, audit mark and price that Save cleans.
const int CleanedCounts[] = {10, 11, 12, 13, 14, 15, 16, 18, 19, 20};

} // namespace

FrmShiJuan::FrmShiJuan(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmShiJuan"));
    buildControls();
    Form_Load();
}

FrmShiJuan::~FrmShiJuan()
{
    Form_Unload();
}

// ---- controls -----------------------------------------------------------------------

void FrmShiJuan::buildControls()
{
    setWindowTitle(QStringLiteral("管理试卷集"));
    setFixedSizeTwips(11910, 8220);

    Lab标题 = ui::addControl<QLabel>(
        this, {QStringLiteral("Lab标题"), TitleAtOpening, {0, 150, 11910, 480}, {},
               {.size = 15, .bold = true, .fore = Blue128, .align = Qt::AlignCenter}});
    buildFields();
    buildPickers();
    buildButtons();
    // Needs the button groups that buildButtons fills at its end, so it cannot move further up.
    SetPaperBrowseButtons(true);
}

void FrmShiJuan::buildFields()
{
    for (const FieldRow& row : fieldRows()) {
        if (!row.label.name.isEmpty())
            lblLabels.insert(row.index, ui::addControl<QLabel>(this, row.label));
        const ui::ControlRow boxRow{ui::arrayName(QStringLiteral("txtFields"), row.index), {}, row.box};
        const QString column = QString::fromUtf8(row.column);
        QWidget* box = nullptr;
        // The notes are the one box of several lines; they need their own control class and the
        // matching bind overload. Code that fetches a box from txtFields gets a plain QWidget and
        // must cast it before using it as a line edit.
        if (row.index == 17) {
            auto* notes = ui::addControl<ui::MultiLineTextBox>(this, boxRow);
            notes->setMaxLength(row.maxLength);
            m_record.bind(row.index, notes, column);
            box = notes;
        } else {
            auto* line = ui::addControl<QLineEdit>(this, boxRow);
            line->setMaxLength(row.maxLength);
            m_record.bind(row.index, line, column);
            box = line;
            // A locked box is read-only for the user but still takes text from code, which is how
            // cmdAdd_Click puts the paper number and the user number into boxes 1 and 3.
            if (row.access == Access::Locked) {
                line->setReadOnly(true);
                ui::setForeColour(line, Grey128);
            }
        }
        // Boxes that depend on rights start out enabled here; ApplyPaperEditRights settles them
        // once the paper and the user are known.
        box->setEnabled(row.access != Access::Disabled);
        box->setVisible(row.access != Access::Hidden);
        txtFields.insert(row.index, box);
    }
}

// Runs after buildFields, since each picker looks up its code box in txtFields; for a box not
// there yet the cast would yield null and picks would store no code.
void FrmShiJuan::buildPickers()
{
    const PickerRow rows[] = {
        {1, WeiZhiList, 4, "地理位置:", true},   {2, JieDuanList, 5, "学习阶段:", false},
        {3, LeiBieList, 6, "行业类别:", false},  {4, XingZhiList, 7, "题型性质:", true},
        {5, NanDuList, 8, "试题难度:", false},
    };
    // With a step of 480 the pickers stand at 780, 1260, 1740, 2220 and 2700, level with the first
    // five labelled rows on the left.
    int top = 780;
    for (const PickerRow& row : rows) {
        // Stored under the code box's index (4 to 8), which buildFields left free in lblLabels
        // because those rows have no label of their own.
        lblLabels.insert(row.codeBox, ui::addControl<QLabel>(this, labelRow(row.codeBox, row.caption, PickerLabelLeft, top, 1200)));
        auto* picker = new editing::ClassPicker(this, row.index, row.list, qobject_cast<QLineEdit*>(txtFields.value(row.codeBox)),
                                                row.emptyFirstEntry, {PickerLeft, top, PickerWidth, RowHeight});
        m_pickers.insert(row.index, picker);
        top += 480;
    }
    Label1 = ui::addControl<QLabel>(
        this, {QStringLiteral("Label1"),
               QStringLiteral("位置、阶段、类别、性质、难度这五个参数，将影响试卷和试题的归类，应仔细选择修改。"),
               {PickerLabelLeft, 3240, 5835, 720}, {}, {.fore = Red192, .wrap = true}});
}

void FrmShiJuan::buildButtons()
{
    const ui::FormRow<FrmShiJuan, ui::DcButton> besidePickers[] = {
        {&FrmShiJuan::Com默认ID, {"Com默认ID", "设置该试卷为 {默认试卷}", {120, 4560, 2520, 450}}, &FrmShiJuan::Com默认ID_Click},
        {&FrmShiJuan::CommYouHua, {"CommYouHua", "优化试卷内试题的顺序号", {2760, 4560, 2520, 450}},
         &FrmShiJuan::CommYouHua_Click},
        {&FrmShiJuan::Com试题归一,
         {"Com试题归一", "将该试卷内所有试题的【位置、阶段、类别、性质、难度】等参数归一化", {5400, 4560, 6390, 450}},
         &FrmShiJuan::Com试题归一_Click},
    };
    ui::addFormControls(this, this, besidePickers);

    picButtons = ui::addControl<QFrame>(this, {QStringLiteral("picButtons"), {}, {0, 7140, 11910, 1080}});
    picButtons->setFrameShape(QFrame::StyledPanel);
    ui::addControl<QLabel>(picButtons, {QStringLiteral("LabZong"), QStringLiteral("总："), {120, 375, 420, 330}, {},
                                        {.align = Qt::AlignRight | Qt::AlignVCenter}});
    LabJiLu = ui::addControl<QLabel>(picButtons, {QStringLiteral("LabJiLu"), QStringLiteral("0"), {540, 375, 720, 330}, {},
                                                  {.align = Qt::AlignLeft | Qt::AlignVCenter}});
    TextJiLu = ui::addControl<QLineEdit>(picButtons, {QStringLiteral("TextJiLu"), {}, {1290, 330, 720, 390}});
    m_record.setPositionBox(TextJiLu);

    const ui::FormRow<FrmShiJuan, ui::DcButton> go[] = {
        {&FrmShiJuan::cmdRefresh, {"cmdRefresh", "Go(&G)", {2100, 300, 900, 450}}, &FrmShiJuan::cmdRefresh_Click},
    };
    ui::addFormControls(this, picButtons, go);
    cmdFirst = editing::AddMoveButton(this, picButtons, RecordMove::First,
                                      {"cmdFirst", {}, {3180, 300, 540, 450}, "首记录"}, &FrmShiJuan::cmdFirst_Click);
    cmdPrevious = editing::AddMoveButton(this, picButtons, RecordMove::Previous,
                                         {"cmdPrevious", {}, {3750, 300, 540, 450}, "上一记录"},
                                         &FrmShiJuan::cmdPrevious_Click);
    cmdNext = editing::AddMoveButton(this, picButtons, RecordMove::Next,
                                     {"cmdNext", {}, {4320, 300, 540, 450}, "下一记录"}, &FrmShiJuan::cmdNext_Click);
    cmdLast = editing::AddMoveButton(this, picButtons, RecordMove::Last,
                                     {"cmdLast", {}, {4890, 300, 540, 450}, "末记录"}, &FrmShiJuan::cmdLast_Click);
    // Update and Cancel stand where Edit and Delete stand while browsing.
    const ui::FormRow<FrmShiJuan, ui::DcButton> commands[] = {
        {&FrmShiJuan::cmdAdd, {"cmdAdd", "添加(&A)", {5640, 300, 1140, 450}}, &FrmShiJuan::cmdAdd_Click},
        {&FrmShiJuan::cmdEdit, {"cmdEdit", "编辑(&E)", {6840, 300, 1140, 450}}, &FrmShiJuan::cmdEdit_Click},
        {&FrmShiJuan::cmdUpdate, {"cmdUpdate", "更新(&U)", {6840, 300, 1140, 450}}, &FrmShiJuan::cmdUpdate_Click},
        {&FrmShiJuan::cmdDelete, {"cmdDelete", "删除(&D)", {8040, 300, 1140, 450}}, &FrmShiJuan::cmdDelete_Click},
        {&FrmShiJuan::cmdCancel, {"cmdCancel", "取消(&C)", {8040, 300, 1140, 450}}, &FrmShiJuan::cmdCancel_Click},
        {&FrmShiJuan::cmdClose, {"cmdClose", "关闭(&C)", {10620, 300, 1140, 450}}, &FrmShiJuan::cmdClose_Click},
    };
    ui::addFormControls(this, picButtons, commands);

    // Filled last because it takes the button pointers, which are set only by the calls above.
    // Update and Cancel form a group of their own, as they share their places with Edit and
    // Delete.
    m_browseButtons = {
        {cmdAdd, cmdFirst, cmdPrevious, cmdNext, cmdLast, Com默认ID},
        {cmdEdit, cmdDelete, cmdClose, cmdRefresh, Com试题归一},
        {cmdUpdate, cmdCancel},
    };
}

// ---- load and unload -------------------------------------------------------------

void FrmShiJuan::Form_Load()
{
    ui::BusyPointerGuard busy;
    // This one test picks both the SQL and its parameters, which have to agree: the query for one
    // paper gets the number as its parameter, the query for the whole list gets none.
    const bool onePaper = SortsAfterBlank(EditPaperId);
    try {
        m_record.open(LocalConnStr, PaperWindowSql(onePaper), onePaper ? db::Params{EditPaperId} : db::Params{},
                      QStringLiteral("试卷库"), QStringLiteral("编号"));
    } catch (const db::Error& e) {
        // Without its rows the window has nothing to show: it says why and closes.
        db::logFault(lcLocalDb(), "FrmShiJuan::Form_Load", e);
        ui::MsgBox(e.description());
        closeFromLoad();
        return;
    }
    if (onePaper) {
        showTitle(TitleOnePaper);
        for (ui::DcButton* move : {cmdFirst, cmdPrevious, cmdNext, cmdLast})
            move->setEnabled(false);
    }

    // With no rows there is nothing to browse, so the window goes straight into adding a first
    // paper.
    if (m_record.count() == 0) {
        LabJiLu->setText(QStringLiteral("0"));
        cmdAdd_Click();
    } else {
        editing::RunReportingErrors("FrmShiJuan::Form_Load", [this] {
            m_record.move(RecordMove::Last);
            // The label is more than display: cmdRefresh_Click reads the number back as the upper
            // limit for a typed position.
            LabJiLu->setText(QString::number(m_record.count()));
            m_record.move(RecordMove::First);
            ShowPaperClassNames();
        });
    }
    ApplyPaperEditRights();
    // The mode is read once per opening and emptied by Form_Unload, so a caller has to set it anew
    // each time.
    if (EditPaperMode == QStringLiteral("添加"))
        cmdAdd_Click();
}

// Unloading comes before the base class ends the window, so EditPaperId and EditPaperMode are
// already empty by the time it closes.
void FrmShiJuan::done(int result)
{
    Form_Unload();
    ui::FormBase::done(result);
}

void FrmShiJuan::Form_Unload()
{
    // Both done() and the destructor come here. The flag lets only the first call through;
    // otherwise a window destroyed late would wipe the EditPaperId and EditPaperMode a caller had
    // set for the next opening.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Values neither saved nor written by a move are dropped with the recordset.
    m_record.close();
    ui::setBusyPointer(false);
    EditPaperId.clear();
    EditPaperMode.clear();
}

// ---- shared steps ----------------------------------------------------------------

void FrmShiJuan::showTitle(const QString& title)
{
    Lab标题->setText(title);
}

// Reads the box and not the recordset, so while a paper is being added this is the number proposed
// for it, not yet a stored one.
QString FrmShiJuan::paperNo() const
{
    return m_record.text(1);
}

bool FrmShiJuan::paperShown() const
{
    return m_record.hasRow() && SortsAfterBlank(paperNo());
}

// Looks up names from the code boxes, so it has to follow whatever fills them, be it a shown row
// or the presets of a new paper. Refilling the lists each time also picks up changes made to the
// class lists meanwhile.
void FrmShiJuan::ShowPaperClassNames()
{
    for (editing::ClassPicker* picker : std::as_const(m_pickers)) {
        picker->fill();
        picker->showCode();
    }
}

// Depends on the user's 信誉度 and on the paper shown, and is therefore repeated after moves, saves
// and cancels. Below 1 the editing commands, boxes 2, 9 and 17 and the pickers are disabled, while
// box 0 stays open to everyone.
void FrmShiJuan::ApplyPaperEditRights()
{
    const bool mayEdit = CurrentUser.信誉度 >= 1;
    for (ui::DcButton* b : {cmdEdit, cmdUpdate, cmdCancel})
        b->setEnabled(mayEdit);
    // Without a paper row the 编号 box is empty, and these would work on the
    // questions that belong to no paper.
    const bool paper = paperShown();
    cmdDelete->setEnabled(mayEdit && paper);
    CommYouHua->setEnabled(paper);
    Com试题归一->setEnabled(paper);
    for (int box : RightsBoxes)
        txtFields.value(box)->setEnabled(mayEdit);
    for (editing::ClassPicker* picker : std::as_const(m_pickers))
        picker->setUnlocked(mayEdit);
}

void FrmShiJuan::SetPaperBrowseButtons(bool browsing)
{
    m_browseButtons.apply(browsing);
}

// ---- commands ----------------------------------------------------------------------

void FrmShiJuan::cmdAdd_Click()
{
    // A visible Update button means an add or edit is under way. isHidden is asked because it
    // tells whether the button itself was hidden; isVisible would be false for every button while
    // Form_Load runs, before the window is on screen.
    if (!cmdUpdate->isHidden()) {
        ui::MsgBox(LeaveEditingFirst);
        return;
    }
    editing::RunReportingErrors("FrmShiJuan::cmdAdd_Click", [this] {
        // Has to be read before addNew, which makes the new row the current one; cmdCancel_Click
        // uses the bookmark to come back here.
        if (m_record.hasRow())
            m_remembered = m_record.recordset().Bookmark();
        m_record.addNew();
        // Set only after addNew has succeeded. If that throws, the rest of this block is skipped
        // and the window stays in browsing.
        m_state.AddingFlag = true;
        SetPaperBrowseButtons(false);
        showTitle(TitleAdding);

        // The presets must follow addNew, which shows an empty row and so clears the boxes. They
        // are pending values like typed ones and reach the database only with writePending.
        m_record.setText(1, NewPaperNo(CurrentUser.用户号));
        m_record.setText(3, CurrentUser.用户号);
        const QString codes[] = {CurrentUser.位置, CurrentUser.阶段, CurrentUser.类别, CurrentUser.性质, CurrentUser.难度};
        // The array order matches boxes 4 to 8, so i = 0 fills 位置 in box 4 and i = 4 fills 难度 in
        // box 8.
        for (int i = 0; i < 5; ++i)
            m_record.setText(4 + i, codes[i]);
        for (int box = 10; box <= 16; ++box)
            m_record.setText(box, QStringLiteral("0"));

        ShowPaperClassNames();
        ApplyPaperEditRights();
    });
}

// Touches no data: the boxes are bound to the current row already, and Update later writes
// whatever differs from what was shown.
void FrmShiJuan::cmdEdit_Click()
{
    m_state.EditingFlag = true;
    SetPaperBrowseButtons(false);
    ApplyPaperEditRights();
}

// Cleans the texts in the boxes, because writePending compares and writes those. If the write is
// then refused, the user sees the cleaned texts and can go on from them.
void FrmShiJuan::cleanForSave()
{
    const QString name = TrimBlanks(m_record.text(2));
    m_record.setText(2, name);
    m_record.setText(9, TrimBlanks(m_record.text(9)));
    m_record.setText(0, CleanPaperOrder(m_record.text(0)));
    for (int box : CleanedCounts)
        m_record.setText(box, CleanPaperCount(m_record.text(box)));
}

void FrmShiJuan::cmdUpdate_Click()
{
    // Tested on a trimmed copy before any cleaning, so a name of blanks alone is refused and the
    // boxes stay just as typed.
    if (SortsBeforeBlank(TrimBlanks(m_record.text(2)))) {
        ui::MsgBox(QStringLiteral("必须输入试卷的名称！"));
        return;
    }
    cleanForSave();
    try {
        // The five codes are bound boxes: their picks are among the pending values.
        m_record.writePending();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "FrmShiJuan::cmdUpdate_Click", e);
        ui::MsgBox(QStringLiteral("每分钟内只能发表一条数据，请过一会儿再发表！  -------------------  ") + e.description());
        // The boxes, flags and buttons stay as they are, so Update can be pressed again. A new
        // paper asks for its number again for that next try; an existing one keeps its number,
        // which is the key of its row.
        if (m_state.AddingFlag)
            m_record.setText(1, NewPaperNo(CurrentUser.用户号));
        return;
    }
    showTitle(TitleEditing);
    editing::RunReportingErrors("FrmShiJuan::cmdUpdate_Click", [this] {
        // An added paper stands at the end of the recordset, so the last row is shown. An edited
        // one is shown again in place, after which its boxes hold the row's values and nothing is
        // pending.
        if (m_state.AddingFlag)
            m_record.move(RecordMove::Last);
        else
            m_record.showRow();
    });
    // Cleared only now, since AddingFlag chooses the branch above.
    m_state.clear();
    SetPaperBrowseButtons(true);
    ApplyPaperEditRights();
}

void FrmShiJuan::cmdCancel_Click()
{
    showTitle(TitleEditing);
    SetPaperBrowseButtons(true);
    m_state.clear();
    // Each step runs whatever the one before it did.
    editing::RunIgnoringErrors("FrmShiJuan::cmdCancel_Click", [this] { m_record.dropPending(); });
    // Dropping has to come before this move: the paper window's record writes pending boxes when
    // it leaves a row, so moving first would store what the user has just cancelled. Without a
    // remembered row it goes to the first.
    editing::RunIgnoringErrors("FrmShiJuan::cmdCancel_Click", [this] {
        if (m_remembered)
            m_record.moveToBookmark(*m_remembered);
        else
            m_record.move(RecordMove::First);
    });
    ShowPaperClassNames();
    ApplyPaperEditRights();
}

// Leaving the row writes its changed boxes, and a refused write throws before the move. The two
// calls after it are then skipped, so the names and rights still fit the row that remains on
// screen.
void FrmShiJuan::moveClick(RecordMove move)
{
    editing::RunReportingErrors("FrmShiJuan::move", [this, move] {
        m_record.move(move);
        ShowPaperClassNames();
        ApplyPaperEditRights();
    });
}

void FrmShiJuan::cmdRefresh_Click()
{
    editing::RunReportingErrors("FrmShiJuan::cmdRefresh_Click", [this] {
        // With 120 in LabJiLu, a typed 250 is held to 120. A blank text yields false and no move,
        // so the names need no refresh.
        if (m_record.goTo(TextJiLu->text(), LabJiLu->text().toInt()))
            ShowPaperClassNames();
    });
    ApplyPaperEditRights();
}

bool FrmShiJuan::previewKey(QKeyEvent* event)
{
    // A move would write half-entered values on leaving the row, so the keys move only while
    // browsing.
    if (!m_state.browsing())
        return false;
    if (const auto move = editing::MoveForKey(event))
        moveClick(*move);
    // False even after a move, so this method never claims a key for itself.
    return false;
}

void FrmShiJuan::Com默认ID_Click()
{
    if (!MakePaperCurrent(paperNo())) {
        ui::MsgBox(QStringLiteral("[设置当前试卷]时出错了，请联系程序员！"));
        return;
    }
    // Closes the window on success; after a failure it stays open with the paper still shown.
    accept();
}

void FrmShiJuan::CommYouHua_Click()
{
    if (!paperShown())
        return;
    if (ui::MsgBox(QStringLiteral("是否将本试卷内所有试题的顺序号进行优化处理？\r\n\r\n"
                                  "即：顺序号以10为间隔规整排列，此后在试题修改时可内插顺序号。"),
                   ui::Buttons::YesNo, QStringLiteral("优化顺序号"))
        != ui::Result::Yes)
        return;
    const int count = RenumberPaperQuestions(paperNo());
    // Only a negative count means failure. Zero is an ordinary result and is reported like any
    // other.
    if (count < 0) {
        ui::MsgBox(QStringLiteral("[优化顺序号]时出错了，请联系程序员！"));
        return;
    }
    ui::MsgBox(QStringLiteral("已经成功优化 ") + QString::number(count) + QStringLiteral(" 道试题，此后在试题修改时可内插顺序号。"));
}

void FrmShiJuan::Com试题归一_Click()
{
    if (!paperShown())
        return;
    // A higher bar than the 1 that editing needs, because this changes every question of the paper
    // at once and cannot be undone.
    if (CurrentUser.信誉度 < 6) {
        ui::MsgBox(QStringLiteral("权力不足！无法操作。"));
        return;
    }
    // Taken from the boxes as they stand, so a pick not yet saved is applied to the questions as
    // well.
    const PaperCodes codes{m_record.text(4), m_record.text(5), m_record.text(6), m_record.text(7), m_record.text(8)};
    const QString title = QStringLiteral("是否将五参数归一化？");
    // The second question is asked only after a Yes to the first; any other answer to either
    // leaves the questions as they were.
    if (ui::MsgBox(QStringLiteral("确定要将该试卷内所有试题的【位置、阶段、类别、性质、难度】等参数归一化吗？\r\n\r\n"
                                  "【归一化】也就是将所有试题的五参数设置为试卷的五参数，请慎重选择，无法回撤此操作！"),
                   ui::Buttons::YesNo, title)
            != ui::Result::Yes
        || ui::MsgBox(QStringLiteral("再次回答：是否要将该试卷内所有试题的五参数归一化？"), ui::Buttons::YesNo, title)
            != ui::Result::Yes)
        return;
    if (!SetQuestionCodesFromPaper(paperNo(), codes)) {
        ui::MsgBox(QStringLiteral("[五参数归一化]时出错了，请联系程序员！"));
        return;
    }
    ui::MsgBox(QStringLiteral("已完成[五参数归一化]。"));
}

void FrmShiJuan::cmdDelete_Click()
{
    if (!paperShown())
        return;
    {
        // The inner block ends the guard's life before reject() closes the window.
        ui::BusyPointerGuard busy;
        const std::pair<const char*, const char*> confirmations[] = {
            {"请谨慎操作 -- 确定要删除当前试卷及其关联的所有试题吗？", "请谨慎操作！"},
            {"再次确定要删除当前试卷集吗？--删除之后将无法恢复这些数据！", "第二次确认！"},
            {"最后确认要删除当前试卷的所有试题吗？--删除后将无法恢复了！", "第三次确认！"},
        };
        // All three answers must be Yes. The first other answer returns before anything is
        // deleted, and the window stays open on the same paper.
        for (const auto& [text, title] : confirmations) {
            if (ui::MsgBox(QString::fromUtf8(text), ui::Buttons::YesNo, QString::fromUtf8(title)) != ui::Result::Yes)
                return;
        }
        if (DeletePaperWithQuestions(paperNo()))
            ui::MsgBox(QStringLiteral("已成功删除当前试卷及有关试题！提示：可用压缩数据库功能缩减存储空间！"));
        else
            ui::MsgBox(QStringLiteral("删除当前试卷时出现错误，请将详细情况通知管理员！"));
    }
    // The shown paper is gone (or half a delete was refused): the window closes either way.
    reject();
}
