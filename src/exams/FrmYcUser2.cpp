/*
 * Carries one row of the central table through load, picking and saving on a fixed page. Its
 * values go into text boxes keyed by column position; the classification codes go into hidden
 * boxes, from which the pickers find the names they show. A pick rewrites its hidden box, so
 * saving compares boxes with adoPrimaryRS and does not ask the combos. Leaving through done() runs
 * Form_Unload, which reloads the account and drops the row.
 */
#include "exams/FrmYcUser2.h"

#include "core/VokGeShi.h"
#include "core/VokJiaMiStr.h"
#include "core/VokLocal.h"
#include "core/VokNumber.h"
#include "core/VokRemoteUser.h"
#include "exams/VokYcUser.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/ComboCover.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WindowLauncher.h"
#include "platform/ui/Palette.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <optional>

using namespace ui::colour;

namespace {

// The row's columns in their order; the position is the control's index.
const QStringList Columns{
    QStringLiteral("用户号"),   QStringLiteral("远程否"),   QStringLiteral("身份"),     QStringLiteral("位置"),
    QStringLiteral("阶段"),     QStringLiteral("类别"),     QStringLiteral("性质"),     QStringLiteral("难度"),
    QStringLiteral("权限级"),   QStringLiteral("信誉度"),   QStringLiteral("权力8"),    QStringLiteral("资金数"),
    QStringLiteral("虚拟金"),   QStringLiteral("积分数"),   QStringLiteral("下载数"),   QStringLiteral("上传数"),
    QStringLiteral("垃圾数"),   QStringLiteral("审核数"),   QStringLiteral("加入日期"), QStringLiteral("修改日期"),
    QStringLiteral("登录日期"), QStringLiteral("考题数"),   QStringLiteral("考试分钟"), QStringLiteral("知识题数"),
    QStringLiteral("判断题数"), QStringLiteral("单选题数"), QStringLiteral("多选题数"), QStringLiteral("填空题数"),
    QStringLiteral("解答题数"), QStringLiteral("总题数"),   QStringLiteral("已用分钟"), QStringLiteral("总题号"),
    QStringLiteral("考题号"),   QStringLiteral("试卷号"),
};
constexpr int RemoteFlagField = 1;
constexpr int FirstCodeField = 3;     // 位置 .. 难度: fields 3 to 7
constexpr int MinutesField = 22;
constexpr int LastCountField = 29;    // the seven counts: fields 23 to 29

const QString NamePickHint = QStringLiteral("请点击下拉列表，输入相关数据");

// Places on a grid of four (shown values) or three (dates, numbers, lists)
// columns.
constexpr int rowTop(int row) { return 1020 + row * 540; }

struct GridPlace {
    ui::Place caption;
    ui::Place box;
};

// Four columns step by 2880 and leave boxes of 1700; three step by 3840 and leave boxes of 2660.
// Both layouts end at the same right edge, 11620, inside the page width of 11910: 240 + 3 × 2880 +
// 1040 + 1700 and 240 + 2 × 3840 + 1040 + 2660.
GridPlace gridPlace(int columns, int row, int column)
{
    const int step = columns == 4 ? 2880 : 3840;
    const int left = 240 + column * step;
    const int boxWidth = step - 1040 - 140;
    return {{left, rowTop(row) + 60, 1000, 360}, {left + 1040, rowTop(row), boxWidth, 420}};
}

struct ShownField {
    int field;
    const char* caption;
    int columns;
    int row;
    int column;
};
// Positions 3 to 7 and 22 to 29 are absent because buildControls makes the pickers and the
// mock-test group for them. A position listed twice would replace the earlier box in txtFields,
// and showRow would no longer fill that one.
const ShownField ShownFields[] = {
    {0, "用户号", 4, 0, 0},    {1, "远程", 4, 0, 1},      {2, "身份", 4, 0, 2},     {8, "权限级", 4, 0, 3},
    {9, "信誉度", 4, 1, 0},    {10, "权力8:", 4, 1, 1},   {11, "资金数", 4, 1, 2},  {12, "虚拟金", 4, 1, 3},
    {13, "积分数", 4, 2, 0},   {14, "下载数", 4, 2, 1},   {15, "上传数:", 4, 2, 2}, {16, "垃圾数:", 4, 2, 3},
    {17, "审核数:", 4, 3, 0},  {21, "使用数:", 4, 3, 1},  {30, "已用分钟", 4, 3, 2},
    {18, "加入日期", 3, 4, 0}, {19, "修改日期", 3, 4, 1}, {20, "登录日期", 3, 4, 2},
    {31, "总题号:", 3, 5, 0},  {32, "考题号:", 3, 5, 1},  {33, "试卷号:", 3, 5, 2},
};

// The mock-test group: the minutes, then the seven counts.
const char* const GroupCaptions[] = {"考试分钟",   "Tj知识题数", "Tj判断题数", "Tj单选题数",
                                     "Tj多选题数", "Tj填空题数", "Tj解答题数", "Tj总题数"};
// The last picker row ends at 1020 + 7 × 540 + 420 = 5220, so the group stands clear of it.
constexpr int GroupCaptionTop = 5700;

// A date-time as a bound box showed it: the date alone at midnight.
QString dateText(const QDateTime& at)
{
    if (at.time() == QTime(0, 0))
        return at.toString(QStringLiteral("yyyy-M-d"));
    return at.toString(QStringLiteral("yyyy-M-d H:mm:ss"));
}

// A null gives an empty text before the kind is looked at, so no conversion has to deal with it.
QString shownText(const db::Recordset& rs, const QString& column)
{
    if (rs.isNull(column))
        return {};
    switch (rs.columns().at(rs.fieldIndex(column)).kind) {
    case db::ColumnKind::Real:
        return NumberText(rs.toDouble(column));
    case db::ColumnKind::DateTime:
        return dateText(rs.toDateTime(column));
    default:
        return rs.text(column);
    }
}

// A stored value longer than the box's limit still shows whole: the limit
// bounds what the user types, not what the row holds.
void setBoxText(QLineEdit* box, const QString& text)
{
    // QLineEdit cuts a text to its limit, so the limit has to grow first. A count of 12345 in a
    // box limited to 4 raises the limit to 5, where it stays.
    if (text.size() > box->maxLength())
        box->setMaxLength(int(text.size()));
    box->setText(text);
}

// The number a minutes or count box saves: the text cleaned, its leading
// number rounded, halves to even. No value when the text begins with no
// number or the number leaves 32 bits; `error` then says why.
std::optional<int> boxNumber(const QString& text, QString* error)
{
    bool ok = false;
    const double value = LeadingNumberText(NormalizeInputText(text)).toDouble(&ok);
    if (!ok) {
        *error = QStringLiteral("类型不匹配");
        return std::nullopt;
    }
    // The bounds are uneven because halves go to even: 2147483647.5 would become 2147483648 and
    // not fit an int, while -2147483648.5 becomes -2147483648 and still fits.
    if (value >= 2147483647.5 || value < -2147483648.5) {
        *error = QStringLiteral("溢出");
        return std::nullopt;
    }
    // 12.5 gives 12 and 13.5 gives 14.
    return RoundHalfEven(value);
}

} // namespace

// Form_Load writes into the boxes that buildControls creates, so the order is fixed. When the row
// cannot be opened, the close is already asked for inside this constructor.
FrmYcUser2::FrmYcUser2(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmYcUser2"));
    setWindowTitle(QStringLiteral("远程用户"));
    setFixedSizeTwips(11910, 8625);
    setMovable(false);
    buildControls();
    Form_Load();
}

FrmYcUser2::~FrmYcUser2() = default;

// ---- controls ---------------------------------------------------------------

void FrmYcUser2::buildControls()
{
    ui::addControl<QLabel>(this, {"Label1", "修改远程用户的相关配置信息", {0, 300, 11910, 600}, {},
                                  {.size = 18, .bold = true, .fore = Blue128, .align = Qt::AlignCenter}});
    const ui::Look captionLook{.align = Qt::AlignRight | Qt::AlignVCenter};

    for (const ShownField& f : ShownFields) {
        const GridPlace place = gridPlace(f.columns, f.row, f.column);
        ui::addControl<QLabel>(this, {ui::arrayName(QStringLiteral("lblLabels"), f.field), QString::fromUtf8(f.caption),
                                      place.caption, {}, captionLook});
        // The flag has a check box and stays out of txtFields, so showRow sets it separately.
        if (f.field == RemoteFlagField) {
            chk远程否 = ui::addControl<QCheckBox>(this, {ui::arrayName(QStringLiteral("chkFields"), f.field), "",
                                                         {place.box.left, place.box.top, 420, place.box.height}});
            chk远程否->setEnabled(false);
            continue;
        }
        auto* box = ui::addControl<QLineEdit>(this, {ui::arrayName(QStringLiteral("txtFields"), f.field), "", place.box});
        box->setEnabled(false);
        txtFields.insert(f.field, box);
    }

    // The hidden boxes bound to the codes, and the pickers that show names.
    for (int field = FirstCodeField; field < FirstCodeField + 5; ++field) {
        // These boxes must be in txtFields before addPicker runs, since it takes its code box from
        // there.
        auto* box = new QLineEdit(this);
        box->setObjectName(ui::arrayName(QStringLiteral("txtFields"), field));
        box->setVisible(false);
        txtFields.insert(field, box);
    }
    addPicker(1, FirstCodeField, QStringLiteral("位置:"));
    addPicker(2, FirstCodeField + 1, QStringLiteral("阶段:"));
    addPicker(3, FirstCodeField + 2, QStringLiteral("类别:"));
    addPicker(4, FirstCodeField + 3, QStringLiteral("性质:"));
    addPicker(5, FirstCodeField + 4, QStringLiteral("难度:"));

    // k runs from 0 to 7, in step with the eight captions; the last column begins at 240 + 7 ×
    // 1420 = 10180.
    for (int k = 0; k <= LastCountField - MinutesField; ++k) {
        const int field = MinutesField + k;
        const int left = 240 + k * 1420;
        ui::addControl<QLabel>(this, {ui::arrayName(QStringLiteral("lblLabels"), field), QString::fromUtf8(GroupCaptions[k]),
                                      {left, GroupCaptionTop, 1380, 360}, {}, {.align = Qt::AlignCenter}});
        auto* box = ui::addControl<QLineEdit>(this, {ui::arrayName(QStringLiteral("txtFields"), field), "",
                                                     {left + 150, GroupCaptionTop + 360, 1080, 420}, {},
                                                     {.align = Qt::AlignCenter}});
        box->setMaxLength(4);
        // The counts cannot be typed into, yet they pass through cleanedEdits like the minutes, so
        // a stored count can still change on saving.
        box->setEnabled(field == MinutesField);
        txtFields.insert(field, box);
    }

    const ui::Look bold{.size = 10.5, .bold = true};
    const ui::FormRow<FrmYcUser2, ui::DcButton> buttons[] = {
        {&FrmYcUser2::cmdUpdate, {"cmdUpdate", "保存更新 → 退出 (&U)", {600, 7080, 3300, 600}, {}, bold},
         &FrmYcUser2::cmdUpdate_Click},
        {&FrmYcUser2::cmdRefresh, {"cmdRefresh", "放弃修改 → 退出 (&C)", {4305, 7080, 3300, 600}, {}, bold},
         &FrmYcUser2::cmdRefresh_Click},
        {&FrmYcUser2::CmdXiuGaiMM, {"CmdXiuGaiMM", "修改我的登陆密码", {8010, 7080, 3300, 600}, {}, bold},
         &FrmYcUser2::CmdXiuGaiMM_Click},
    };
    ui::addFormControls(this, this, buttons);
}

// Ties a combo, its name box, its hidden code box and its class list together under one picker
// number. Numbers start at 1, which is why lists opens with a null entry. Three pickers fill a
// grid row: number 4 goes to row 6 + 3 / 3 = 7, column 3 % 3 = 0.
void FrmYcUser2::addPicker(int index, int field, const QString& caption)
{
    static const ClassList* const lists[] = {nullptr, &WeiZhiList, &JieDuanList, &LeiBieList, &XingZhiList, &NanDuList};
    const GridPlace place = gridPlace(3, 6 + (index - 1) / 3, (index - 1) % 3);
    ui::addControl<QLabel>(this, {ui::arrayName(QStringLiteral("lblLabels"), field), caption, place.caption, {},
                                  {.align = Qt::AlignRight | Qt::AlignVCenter}});
    auto* combo = ui::addControl<QComboBox>(this, {ui::arrayName(QStringLiteral("ComboDrop"), index), "", place.box});
    auto* nameBox = new QLineEdit(combo);
    nameBox->setObjectName(QStringLiteral("TextDrop") + QString::number(index));
    nameBox->setReadOnly(true);
    nameBox->setToolTip(NamePickHint);
    ui::coverComboText(combo, nameBox);
    ComboDrop.insert(index, combo);
    m_pickers.insert(index, Picker{combo, nameBox, txtFields.value(field), lists[index]});
    // Qt emits activated for a user's choice and not for changes made in code, so the refilling in
    // pick() does not call back here.
    connect(combo, &QComboBox::activated, this, [this, index] { ComboDrop_Click(index); });
}

// ---- load -------------------------------------------------------------------

void FrmYcUser2::Form_Load()
{
    ui::setBusyPointer(true);
    std::optional<db::Recordset> row = OpenCurrentUserRow(Columns);
    // Form_Unload clears the busy pointer and marks the page as unloaded, so a later done()
    // repeats none of its work.
    if (!row) {
        ui::MsgBox(RemoteDbErrorText);
        Form_Unload();
        closeFromLoad();
        return;
    }
    adoPrimaryRS = *row;
    // Has to come before the names, which are looked up from the hidden code boxes filled here.
    showRow();
    ShowRemoteDefaultClassNames();
    ui::setBusyPointer(false);
    CmdXiuGaiMM->setVisible(IsAdminAccount(CurrentUser.用户号));
}

void FrmYcUser2::showRow()
{
    for (auto it = txtFields.cbegin(); it != txtFields.cend(); ++it)
        setBoxText(it.value(), shownText(adoPrimaryRS, Columns.at(it.key())));
    chk远程否->setChecked(adoPrimaryRS.toFlag(Columns.at(RemoteFlagField)));
}

void FrmYcUser2::ShowRemoteDefaultClassNames()
{
    for (auto it = m_pickers.cbegin(); it != m_pickers.cend(); ++it) {
        const Picker& p = it.value();
        // The code becomes a name here, and pick() turns the name back into a code. A code the
        // list does not hold gives an empty name.
        const int index = IndexOfCode(*p.list, p.codeBox->text());
        pick(it.key(), index >= 0 ? p.list->Names.at(index) : QString());
    }
}

// ---- pickers ----------------------------------------------------------------

QStringList FrmYcUser2::pickerEntries(int index, const QString& name) const
{
    const ClassList& list = *m_pickers.value(index).list;
    if (index == 4 || index == 5)   // 性质 and 难度: the whole list, no empty entry
        return list.Names;
    QStringList entries{QString()};
    if (index == 1) {
        entries += list.Names;
        return entries;
    }
    // 阶段 and 类别 show one level: the entry's parent, the entry, its
    // children and its siblings; without an entry, the top level.
    const int at = SortsAfterBlank(name) ? IndexOfName(list, name) : -1;
    // Appends the names under one parent code in list order, leaving out one name. Past the end of
    // Parents, value() gives an empty string, which counts as top level; an empty exception leaves
    // out nameless entries.
    const auto entriesWithParent = [&](const QString& parent, const QString& except) {
        for (int k = 0; k < list.Count; ++k) {
            if (list.Parents.value(k) == parent && list.Names.value(k) != except)
                entries << list.Names.value(k);
        }
    };
    if (at < 0) {
        entriesWithParent(QString(), QString());
        return entries;
    }
    // Suppose P has the children A and B, and A has the child A1. Picking A then offers blank, P,
    // A, A1, B: P leads up a level and A1 leads down.
    const QString code = list.Codes.value(at);
    const QString parent = list.Parents.value(at);
    // A parent code missing from the list only costs the entry for going up; siblings are still
    // matched by that code.
    const int parentAt = parent.isEmpty() ? -1 : IndexOfCode(list, parent);
    if (parentAt >= 0)
        entries << list.Names.value(parentAt);
    entries << name;
    entriesWithParent(code, QString());
    entriesWithParent(parent, name);
    return entries;
}

void FrmYcUser2::ComboDrop_Click(int index)
{
    // currentText() returns a copy, which pick() needs because it clears the combo before it uses
    // the name.
    pick(index, ComboDrop.value(index)->currentText());
}

// Sets list, selection, shown name and hidden code together, so they cannot drift apart. Loading
// and clicking both come through here.
void FrmYcUser2::pick(int index, const QString& name)
{
    const Picker& p = m_pickers[index];
    p.combo->clear();
    p.combo->addItems(pickerEntries(index, name));
    // findText gives -1 for a name that is not offered, and the combo then has no selection.
    p.combo->setCurrentIndex(p.combo->findText(name, Qt::MatchExactly));
    p.nameBox->setText(name);
    const int at = IndexOfName(*p.list, name);
    // Saving reads this box, so a name without an entry means an empty code.
    p.codeBox->setText(at >= 0 ? p.list->Codes.value(at) : QString());
}

// ---- save -------------------------------------------------------------------

std::optional<ProfileEdits> FrmYcUser2::cleanedEdits()
{
    ProfileEdits edits;
    // The first unusable text ends the save; boxes before it already show their cleaned values,
    // but no edits are handed over.
    for (int field = MinutesField; field <= LastCountField; ++field) {
        QLineEdit* box = txtFields.value(field);
        QString error;
        const std::optional<int> number = boxNumber(box->text(), &error);
        if (!number) {
            ui::MsgBox(QStringLiteral("出错了！ - ") + error);
            return std::nullopt;
        }
        // Minutes are at least 15 and counts at least 0: 7 minutes become 15, a count of -3
        // becomes 0. The raised value is the one compared, so a row holding 10 minutes yields an
        // edit to 15 even if the user typed nothing.
        const int value = std::max(*number, field == MinutesField ? 15 : 0);
        setBoxText(box, QString::number(value));
        const QString& column = Columns.at(field);
        // A null column differs from every number, 0 included.
        if (adoPrimaryRS.isNull(column) || adoPrimaryRS.toInt(column) != value)
            edits.append({column, value});
    }
    // Only codes that changed go out (an empty code and none are the same).
    for (const Picker& p : std::as_const(m_pickers)) {
        // Searches the map backwards, from the box to its column position.
        const QString& column = Columns.at(txtFields.key(p.codeBox));
        if (adoPrimaryRS.text(column) != p.codeBox->text())
            edits.append({column, p.codeBox->text()});
    }
    return edits;
}

void FrmYcUser2::cmdUpdate_Click()
{
    // The two early returns clear the pointer themselves; on success done() does it through
    // Form_Unload.
    ui::setBusyPointer(true);
    const std::optional<ProfileEdits> edits = cleanedEdits();
    if (!edits) {
        ui::setBusyPointer(false);
        return;
    }
    QString error;
    if (!SaveCurrentUserEdits(adoPrimaryRS, *edits, &error)) {
        // The page stays open with its edits.
        ui::MsgBox(QStringLiteral("出错了！ - ") + error);
        ui::setBusyPointer(false);
        return;
    }
    // Closing follows the save, so the reload in Form_Unload asks for the values after they were
    // written.
    done(Accepted);
}

void FrmYcUser2::cmdRefresh_Click()
{
    // Nothing typed is saved, but done() still reloads the account.
    ui::setBusyPointer(true);
    done(Rejected);
}

void FrmYcUser2::CmdXiuGaiMM_Click()
{
    ui::setBusyPointer(false);
    // Unsaved edits are dropped. The page is unloaded before it asks for the next window, so the
    // object must still exist when done() returns.
    done(Rejected);
    ui::requestNextWindow(this, QStringLiteral("FrmYcUserMM"));
}

// ---- unload -----------------------------------------------------------------

void FrmYcUser2::done(int result)
{
    // Runs for Accepted and Rejected alike, before the base class ends the page.
    Form_Unload();
    ui::FormBase::done(result);
}

// Does its work once: the flag is set before the server is asked, so a second call returns at
// once. The local copy is written only after a successful reload; a failed one leaves it as it
// was.
void FrmYcUser2::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Every way out takes the account values from the server again.
    if (RefreshUserFromServer(CurrentUser.用户号))
        SaveUserLocally(CurrentUser.用户号);
    adoPrimaryRS = db::Recordset();
    ui::setBusyPointer(false);
}
