/*
 * Shows the current user's remote row for editing and sends back only what was changed. A column's
 * position in Columns ties together its caption, place, control and remembered value. Loading
 * fills the controls and then records what they show; saving compares them with that record. Both
 * buttons lead on to FrmYcUser2, but a failed save keeps the page open. Leaving sets a flag first,
 * because the close handler refuses to close without it.
 */
#include "exams/FrmYcUser1.h"

#include "core/VokMain.h"
#include "exams/VokYcUser.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/ComboCover.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/WindowLauncher.h"
#include "remote/VokSqlKu.h"
#include "platform/ui/Palette.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace ui::colour;

namespace {

// The row's columns in their order; the position is the control's index.
const QStringList Columns{
    QStringLiteral("用户号"), QStringLiteral("位关联"), QStringLiteral("姓名"), QStringLiteral("性别"),
    QStringLiteral("年份"),   QStringLiteral("身份证"), QStringLiteral("行业"), QStringLiteral("职务"),
    QStringLiteral("邮件"),   QStringLiteral("QQ号"),   QStringLiteral("电话"), QStringLiteral("手机"),
    QStringLiteral("邮编"),   QStringLiteral("地址"),   QStringLiteral("开户行"), QStringLiteral("账号"),
    QStringLiteral("说明"),
};
// These positions pick out the columns that need special treatment. Changing the order of Columns
// means changing them, Fields and the places too.
constexpr int UserNoField = 0;
constexpr int SexField = 3;
constexpr int YearField = 4;
constexpr int RemarkField = 16;

// Caption and the most characters the box takes (0: not a text box).
struct Field {
    const char* caption;
    int limit;
};
// One entry for each of the 17 names in Columns, in the same order, since buildControls indexes
// both with one counter. A caption may differ from its column: 位关联 is shown as 单位全称.
const Field Fields[] = {
    {"用户号:", 8}, {"单位全称", 20}, {"姓名:", 20}, {"是否男性", 0}, {"出生年份", 4},  {"身份证:", 20},
    {"行业:", 10},  {"职务:", 10},    {"邮件:", 50}, {"QQ号:", 20},   {"电话:", 20},    {"手机:", 20},
    {"邮编:", 10},  {"地址:", 100},   {"开户行:", 50}, {"账号:", 20}, {"说明:", 255},
};

const QString LoadErrorText = QStringLiteral("连接数据库时出现错误，请检查网络状况！将直接关闭要打开的窗体！");
const QString SaveErrorText = QStringLiteral("数据更新出现错误，可能网络已断开连接？  --  ");

// Places: the first eight fields in the left column, the next eight in the
// right one, the remark across the foot.
constexpr int RowTop = 1560;
// The step leaves 120 between boxes 420 high. The eighth row ends at 1560 + 7 * 540 + 420 = 5760,
// and the remark starts at 5880.
constexpr int RowStep = 540;
constexpr int BoxHeight = 420;

// Captions start 60 lower than their boxes. Field 10 falls in the right column, third row: left
// 6120, top 1560 + 2 * 540 + 60 = 2700.
ui::Place captionPlace(int field)
{
    if (field == RemarkField)
        return {480, RowTop + 8 * RowStep + 60, 1200, BoxHeight};
    const int left = field < 8 ? 480 : 6120;
    return {left, RowTop + (field % 8) * RowStep + 60, 1200, 360};
}

// The right column and the remark share a right edge: 7440 + 3960 and 1800 + 9600 are both 11400.
// The remark ends at 7200, above the buttons at 7380.
ui::Place boxPlace(int field)
{
    if (field == RemarkField)
        return {1800, RowTop + 8 * RowStep, 9600, 1320};
    const int left = field < 8 ? 1800 : 7440;
    const int width = field < 8 ? 3600 : 3960;
    return {left, RowTop + (field % 8) * RowStep, width, BoxHeight};
}

} // namespace

FrmYcUser1::FrmYcUser1(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmYcUser1"));
    setWindowTitle(QStringLiteral("远程用户"));
    setFixedSizeTwips(11910, 8625);
    setMovable(false);
    setControlBox(false);
    // Loading writes into the controls, so they are built before it.
    buildControls();
    Form_Load();
}

FrmYcUser1::~FrmYcUser1() = default;

void FrmYcUser1::buildControls()
{
    ui::addControl<QLabel>(this, {"Label1", "修改远程用户的真实信息", {0, 300, 11910, 600}, {},
                                  {.size = 18, .bold = true, .fore = Blue128, .align = Qt::AlignCenter}});
    ui::addControl<QLabel>(this, {"Label2", "真实信息仅管理员可见，此作为提高用户级别、获得增值服务、领取奖励的依据。",
                                  {0, 960, 11910, 360}, {}, {.size = 10.5, .fore = Red128, .align = Qt::AlignCenter}});

    for (int i = 0; i < Columns.size(); ++i) {
        const QString caption = QString::fromUtf8(Fields[i].caption);
        const ui::Place box = boxPlace(i);
        if (i == SexField) {
            // The check box carries its own caption, so it gets no label. It is kept out of
            // txtFields, as is the remark, and code that walks that map must handle both
            // separately.
            chk性别 = ui::addControl<QCheckBox>(this, {ui::arrayName(QStringLiteral("chkFields"), i), caption, box});
            continue;
        }
        ui::addControl<QLabel>(this, {ui::arrayName(QStringLiteral("lblLabels"), i), caption, captionPlace(i), {},
                                      {.align = Qt::AlignRight | Qt::AlignVCenter}});
        const QString name = ui::arrayName(QStringLiteral("txtFields"), i);
        if (i == RemarkField) {
            txt说明 = ui::addControl<ui::MultiLineTextBox>(this, {name, "", box});
            txt说明->setMaxLength(Fields[i].limit);
            continue;
        }
        if (i == YearField) {
            Comb年份 = ui::addControl<QComboBox>(this, {"Comb年份", "", box});
            for (int year = 1949; year <= 2010; ++year)
                Comb年份->addItem(QString::number(year));
            // The read-only box over the combo holds the year that is shown and saved. A stored
            // year outside 1949 to 2010 therefore still appears, though the list has no entry for
            // it.
            auto* yearBox = new QLineEdit(Comb年份);
            yearBox->setObjectName(name);
            yearBox->setReadOnly(true);
            ui::coverComboText(Comb年份, yearBox);
            // Under its column position the year is filled and compared like the plain text boxes.
            txtFields.insert(i, yearBox);
            // Qt emits activated only when the user picks an entry. The setCurrentIndex call in
            // showRow thus does not come back here and overwrite the loaded year.
            connect(Comb年份, &QComboBox::activated, this, &FrmYcUser1::Comb年份_Click);
            continue;
        }
        QLineEdit* edit = ui::addControl<QLineEdit>(this, {name, "", box});
        edit->setMaxLength(Fields[i].limit);
        txtFields.insert(i, edit);
    }
    // The user number is for display only: the comparison for saving starts at the field after it.
    txtFields.value(UserNoField)->setEnabled(false);

    const ui::Look bold{.size = 10.5, .bold = true};
    const ui::FormRow<FrmYcUser1, ui::DcButton> buttons[] = {
        {&FrmYcUser1::cmdUpdate, {"cmdUpdate", "保存更新 → 下一步 (&U)", {2280, 7380, 3300, 600}, {}, bold},
         &FrmYcUser1::cmdUpdate_Click},
        {&FrmYcUser1::cmdRefresh, {"cmdRefresh", "不更新 → 下一步 (&C)", {6330, 7380, 3300, 600}, {}, bold},
         &FrmYcUser1::cmdRefresh_Click},
    };
    ui::addFormControls(this, this, buttons);
}

// ---- load -------------------------------------------------------------------

void FrmYcUser1::Form_Load()
{
    ui::setBusyPointer(true);
    // Without a row the page reports the error and closes itself, and showRow is not reached.
    std::optional<db::Recordset> row = OpenCurrentUserRow(Columns);
    if (!row) {
        ui::MsgBox(LoadErrorText);
        ui::setBusyPointer(false);
        closeFromLoad();
        return;
    }
    // Kept until the page ends, because saving needs the row the edits are based on.
    adoPrimaryRS = *row;
    showRow();
    ui::setBusyPointer(false);
}

void FrmYcUser1::showRow()
{
    // The map's keys are column positions. A QLineEdit cuts text to its maximum length, so a name
    // of 25 characters shows 20; the values recorded below are the cut ones, and the cut does not
    // count as an edit.
    for (auto it = txtFields.cbegin(); it != txtFields.cend(); ++it)
        it.value()->setText(adoPrimaryRS.text(Columns.at(it.key())));
    txt说明->setText(adoPrimaryRS.text(Columns.at(RemarkField)));
    chk性别->setChecked(adoPrimaryRS.toFlag(Columns.at(SexField)));
    // Needs the year box filled by the loop above. For a year not in the list findText gives -1,
    // which leaves the combo without a selection and the box unchanged.
    Comb年份->setCurrentIndex(Comb年份->findText(txtFields.value(YearField)->text()));
    // Edits are told from what the boxes showed, so that a box that only
    // shows a stored value differently (line breaks) sends nothing.
    for (int field = UserNoField + 1; field < Columns.size(); ++field)
        m_shown.insert(field, controlValue(field));
}

// ---- edits ------------------------------------------------------------------

void FrmYcUser1::Comb年份_Click()
{
    txtFields.value(YearField)->setText(Comb年份->currentText());
}

// Both the record of shown values and the later comparison read through here, so the two sides
// have the same form. The check box counts as 1 or 0.
db::Value FrmYcUser1::controlValue(int field) const
{
    if (field == SexField)
        return chk性别->isChecked() ? 1 : 0;
    if (field == RemarkField)
        return txt说明->Text();
    return txtFields.value(field)->text();
}

// Compares with the shown values, not with a history of typing: a phone number changed and then
// typed back is not sent. The list is empty when nothing differs.
ProfileEdits FrmYcUser1::changedValues() const
{
    ProfileEdits changed;
    for (int field = UserNoField + 1; field < Columns.size(); ++field) {
        const db::Value now = controlValue(field);
        if (now != m_shown.value(field))
            changed.append({Columns.at(field), now});
    }
    return changed;
}

void FrmYcUser1::cmdUpdate_Click()
{
    ui::setBusyPointer(true);
    // Only the edited columns go out, so a column that another session
    // changed meanwhile keeps its value.
    QString error;
    // Called even when the list of edits is empty.
    if (!SaveCurrentUserEdits(adoPrimaryRS, changedValues(), &error)) {
        // The page stays with its edits, to be saved again or left.
        ui::MsgBox(SaveErrorText + error);
        ui::setBusyPointer(false);
        return;
    }
    // Closes the page without naming a next window, because the connection is checked first. If
    // that check fails, the edits are already stored and only the message follows.
    leaveFor({});
    if (EnsureRemoteConnection())
        ui::requestNextWindow(this, QStringLiteral("FrmYcUser2"));
    else
        ui::MsgBox(RemoteDbErrorText);
    ui::setBusyPointer(false);
}

void FrmYcUser1::cmdRefresh_Click()
{
    // Moves on without looking at the controls, so unsaved edits are dropped without a question.
    leaveFor(QStringLiteral("FrmYcUser2"));
}

// ---- leaving ----------------------------------------------------------------

void FrmYcUser1::leaveFor(const QString& nextWindow)
{
    // Must come before done(), so that a close event raised on the way out is not refused.
    m_leaving = true;
    done(Accepted);
    if (!nextWindow.isEmpty())
        ui::requestNextWindow(this, nextWindow);
}

// A QCloseEvent starts out accepted, so leaving it untouched lets the window close.
void FrmYcUser1::closeEvent(QCloseEvent* event)
{
    // No close box, and Alt+F4 does nothing: the buttons are the way out.
    if (!m_leaving)
        event->ignore();
}

// Lets go of the row before the base class ends the dialog, so nothing may save from adoPrimaryRS
// after this.
void FrmYcUser1::done(int result)
{
    adoPrimaryRS = db::Recordset();
    ui::setBusyPointer(false);
    ui::FormBase::done(result);
}
