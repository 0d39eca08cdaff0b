/*
 * Keeps two things between clicks: the bank picked in the combo, and the value in hand, m_value. A
 * read replaces that value, CommandRead2 replaces it with the typed text, and a write sends it, so
 * a write uses what those handlers last stored and not what the box happens to show. The write and
 * the typed command both pass mayChange() before the bank is called and showChange() after it. The
 * constructor builds the controls first, because Form_Load() selects entries in them and fills the
 * connection text.
 */
#include "remote/FrmVokSQL.h"

#include "brx_settings.h"
#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "platform/db/Db.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/Palette.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace ui::colour;

namespace {

// Characters of the masked connection string on show: 40 for ordinary use, 200 once the first
// administrator has typed the access code.
constexpr int ShortConnStrLength = 40;
constexpr int LongConnStrLength = 200;
// A value read shows at most this many characters: laying out one line of a
// megabyte would freeze the window for a minute.
constexpr int ShownValueChars = 5'000;
// Two characters added after a cut value. They go into the box only and never into m_value.
const QString CutMark = QStringLiteral("……");

// Shown in the value box after a failed read, while m_value itself is emptied.
const QString ReadError = QStringLiteral("BrxRtfA  Error!  Error！");

// Offered by both table combos. Form_Load() preselects position 1, 总题库, so a name inserted before
// it changes the table both halves start with.
const QStringList TableNames{"试卷库", "总题库", "考题库", "考生表", "考类表", "用户表", "版本表",
                             "历史表", "列位置", "列阶段", "列类别", "列性质", "列难度"};

const ui::Look Caption{.size = 10.5, .bold = true, .fore = Blue128, .align = Qt::AlignRight | Qt::AlignVCenter};
const ui::Look Note{.size = 9, .align = Qt::AlignLeft | Qt::AlignVCenter};
const ui::Look Example{.size = 9};
const ui::Look Typed{.size = 10.5};
const ui::Look Command{.size = 10.5, .bold = true};

// Tests the account only. Callers that guard a change test the level 信誉度 as well.
bool isFirstAdministrator()
{
    return CurrentUser.用户号 == AdminAccount1();
}

} // namespace

FrmVokSQL::FrmVokSQL(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmVokSQL"));
    setWindowTitle(QStringLiteral("Vok 专用数据库管理界面"));
    setFixedSizeTwips(12000, 9000);
    buildControls();
    buildReadAndWrite();
    Form_Load();
}

// The connection, the examples and the command, in the order of their tab stops.
void FrmVokSQL::buildControls()
{
    ui::addControls<QLabel>(this, {{"LabCnn", "链接串", {240, 210, 780, 360}, {}, Caption}});
    const ui::FormRow<FrmVokSQL, QComboBox> connection[] = {
        {&FrmVokSQL::ComboCnn, {"ComboCnn", "", {1080, 210, 1860, 360}}},
    };
    ui::addFormControls(this, this, connection);
    // The order carries meaning: ComboCnn_Click() takes position 1 as the central bank and every
    // other position as the local one.
    ComboCnn->addItems({QStringLiteral("本地链接串"), QStringLiteral("远程链接串")});
    connect(ComboCnn, &QComboBox::activated, this, [this] { ComboCnn_Click(); });
    const ui::FormRow<FrmVokSQL, QLineEdit> shown[] = {
        {&FrmVokSQL::TextShowCnn, {"TextShowCnn", "管理员专用界面", {3060, 210, 8700, 360}}},
    };
    ui::addFormControls(this, this, shown);
    TextShowCnn->setReadOnly(true);

    ui::addControlArray(TextShiLi, this, QStringLiteral("TextShiLi"), {
        {0, "更新：update table1 set field1=value1,field2=value2 where (范围)", {240, 720, 5640, 300}, {}, Example},
        {1, "删除：delete from table1 where (范围)", {240, 1050, 5640, 300}, {}, Example},
        {2, "插入：insert into table1(field1,field2) values(value1,value2)", {240, 1380, 5640, 300}, {}, Example},
        {3, "总数：select count as totalcount from table1", {240, 1710, 5640, 300}, {}, Example},
        {4, "求和：select sum(field1) as sumvalue from table1", {240, 2040, 5640, 300}, {}, Example},
        {5, "平均：select avg(field1) as avgvalue from table1", {240, 2370, 5640, 300}, {}, Example},
        {6, "选择：select * from table1 where (范围)", {240, 2700, 5640, 300}, {}, Example},
        {7, "查找：select * from table1 where field1 like ’%value1%’ ---like语法很精妙", {240, 3030, 5640, 300}, {}, Example},
        {8, "排序：select * from table1 order by field1,field2 [desc]", {240, 3360, 5640, 300}, {}, Example},
        {9, "随机：select top 200 * form BM order by newid()", {240, 3690, 5640, 300}, {}, Example},
        {10, "update Biao set ZD1=replace(ZD1,'123','abc') where (ZD2='678')", {240, 4020, 5640, 300}, {}, Example},
        {11, "update Biao set RQ='2011-12-20' where (RQ2>'2012-1-16')", {240, 4350, 5640, 300}, {}, Example},
    });
    // as_const keeps the loop from detaching the map, which a range-for over a non-const Qt
    // container may do.
    for (QLineEdit* example : std::as_const(TextShiLi))
        example->setCursorPosition(0);   // the beginning shows

    const ui::FormRow<FrmVokSQL, ui::MultiLineTextBox> command[] = {
        {&FrmVokSQL::TextVok, {"TextVok", "", {240, 4800, 5640, 1740}, {}, Typed}},
    };
    ui::addFormControls(this, this, command);
    TextVok->setText(QStringLiteral("Update 总题库 Set 得分数=1 Where ( 性质 = '1' and 试卷号 = '999999')\r\n"));
    const ui::FormRow<FrmVokSQL, QLineEdit> accessCode[] = {
        {&FrmVokSQL::TextMm, {"TextMm", "Text", {240, 6660, 1560, 420}}},
    };
    ui::addFormControls(this, this, accessCode);
    ui::makePasswordBox(TextMm);
    const ui::FormRow<FrmVokSQL, QPushButton> run[] = {
        {&FrmVokSQL::CommandVok, {"CommandVok", "执 行 SQL 命 令", {1920, 6630, 3960, 480}, {}, Command},
         &FrmVokSQL::CommandVok_Click},
    };
    ui::addFormControls(this, this, run);
    const ui::FormRow<FrmVokSQL, ui::MultiLineTextBox> conclusion[] = {
        {&FrmVokSQL::TextJieLun, {"TextJieLun", "", {240, 7200, 5640, 1560}, {}, {.size = 10.5, .fore = Red128}}},
    };
    ui::addFormControls(this, this, conclusion);
    TextJieLun->setReadOnly(true);
    TextJieLun->setText(QStringLiteral("结论：此处显示运行结论"));
    // The design text above is not a change.
    connect(TextVok, &QPlainTextEdit::textChanged, this, &FrmVokSQL::TextVok_Change);
}

// The read of one value and the write of the value in hand, in the order of
// their tab stops.
void FrmVokSQL::buildReadAndWrite()
{
    ui::addControls<QLabel>(this, {
        {"LabBiao", "表名集", {6120, 720, 900, 360}, {}, Caption},
        {"LabZiDuan", "字段名", {6120, 1140, 900, 360}, {}, Caption},
        {"LabNote", "一般仅针对单个记录", {9600, 1140, 2160, 360}, {}, Note},
        {"LabTiaoJian", "条件串", {6120, 1560, 900, 360}, {}, Caption},
        {"LabBiao2", "表名集", {6120, 6000, 900, 360}, {}, Caption},
        {"LabZiDuan2", "字段名", {6120, 6420, 900, 360}, {}, Caption},
        {"LabNote2", "一般多对应 N 个记录", {9600, 6420, 2160, 360}, {}, Note},
        {"LabTiaoJian2", "条件串", {6120, 6840, 900, 360}, {}, Caption},
    });

    const ui::FormRow<FrmVokSQL, QComboBox> readTable[] = {
        {&FrmVokSQL::ComboBiao, {"ComboBiao", "", {7080, 720, 2400, 360}}},
    };
    // The condition box holds the whole clause, the word Where included, and its text is passed on
    // as typed. The write's condition box works the same way.
    const ui::FormRow<FrmVokSQL, QLineEdit> readWhat[] = {
        {&FrmVokSQL::TextZiDuan, {"TextZiDuan", "问题", {7080, 1140, 2400, 360}}},
        {&FrmVokSQL::TextTiaoJian, {"TextTiaoJian", "Where ( 发表号 = '12345' )", {7080, 1560, 4680, 360}}},
    };
    const ui::FormRow<FrmVokSQL, QPushButton> read[] = {
        {&FrmVokSQL::CommandRead, {"CommandRead", "读取BrxRtfA", {7080, 2010, 2400, 450}, {}, Command},
         &FrmVokSQL::CommandRead_Click},
    };
    const ui::FormRow<FrmVokSQL, ui::MultiLineTextBox> value[] = {
        {&FrmVokSQL::TextStrA, {"TextStrA", "", {6120, 2580, 5640, 2700}, "BrxRtfA串的内容，可手工修改此内容", Typed}},
    };
    const ui::FormRow<FrmVokSQL, QPushButton> takeTyped[] = {
        {&FrmVokSQL::CommandRead2, {"CommandRead2", "Read手输文本", {6120, 5370, 2400, 450}, {}, Command},
         &FrmVokSQL::CommandRead2_Click},
    };
    const ui::FormRow<FrmVokSQL, QComboBox> writeTable[] = {
        {&FrmVokSQL::ComboBiao2, {"ComboBiao2", "", {7080, 6000, 2400, 360}}},
    };
    const ui::FormRow<FrmVokSQL, QLineEdit> writeWhere[] = {
        {&FrmVokSQL::TextZiDuan2, {"TextZiDuan2", "问题", {7080, 6420, 2400, 360}}},
        {&FrmVokSQL::TextTiaoJian2, {"TextTiaoJian2", "Where ( 性质 = '5' and 试卷号 = '999999')", {7080, 6840, 4680, 360}}},
    };
    const ui::FormRow<FrmVokSQL, QPushButton> write[] = {
        {&FrmVokSQL::CommandWrite, {"CommandWrite", "写入BrxRtfA", {7080, 7290, 2400, 450}, {}, Command},
         &FrmVokSQL::CommandWrite_Click},
    };
    // Qt's default tab order follows the order in which widgets are created, so moving one of
    // these calls moves its control in the tab sequence.
    ui::addFormControls(this, this, readTable);
    ui::addFormControls(this, this, readWhat);
    ui::addFormControls(this, this, read);
    ui::addFormControls(this, this, value);
    TextStrA->setText(QStringLiteral("BrxRtfA串的内容"));
    ui::addFormControls(this, this, takeTyped);
    ui::addFormControls(this, this, writeTable);
    ui::addFormControls(this, this, writeWhere);
    ui::addFormControls(this, this, write);

    // Editable, so a table outside the list can be typed. The handlers take currentText() and not
    // the index, which makes a typed name count like a chosen one.
    for (QComboBox* combo : {ComboBiao, ComboBiao2}) {
        combo->setEditable(true);
        combo->addItems(TableNames);
    }
}

void FrmVokSQL::Form_Load()
{
    ComboCnn->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated, so the handler is called directly to set m_bank
    // and show the connection string.
    ComboCnn_Click();
    ComboBiao->setCurrentIndex(1);
    ComboBiao2->setCurrentIndex(1);
    ui::setBusyPointer(false);
    m_value.clear();
    // This local hides the method of the same name and leaves the access code out, since it can
    // still be typed later. The method repeats the account and level tests at each click, because
    // the buttons are set only once here.
    const bool mayChange = isFirstAdministrator() && CurrentUser.信誉度 >= 8;
    CommandVok->setEnabled(mayChange);
    CommandWrite->setEnabled(mayChange);
}

// An exact comparison: case and blanks count. It is made afresh at each call, so emptying the box
// withdraws the right at once.
bool FrmVokSQL::holdsAccessCode() const
{
    return TextMm->text() == QString::fromUtf8(brx::settings::SqlConsoleAccessCode);
}

// Typing the access code does not refresh the connection text by itself. activated is also sent
// when the current entry is picked again, so choosing the same bank once more shows the longer
// string. The value in hand survives a change of bank, so a value read from one bank can be
// written to the other.
void FrmVokSQL::ComboCnn_Click()
{
    m_bank = ComboCnn->currentIndex() == 1 ? ConsoleBank::Central : ConsoleBank::Local;
    // The password is masked before the cut, so no part of it shows.
    const int shown = isFirstAdministrator() && holdsAccessCode() ? LongConnStrLength : ShortConnStrLength;
    TextShowCnn->setText(db::maskSecrets(ConsoleConnStr(m_bank)).left(shown));
    TextShowCnn->setCursorPosition(0);   // the beginning shows
}

// Typing replaces the last result, so that it is not taken for the outcome of the command now
// being edited.
void FrmVokSQL::TextVok_Change()
{
    TextJieLun->setText(QStringLiteral("正输入命令，等待执行......"));
}

// A value of exactly 5,000 characters is shown whole and can be edited. One of 5,001 shows its
// first 5,000 and the two-character mark, and the box is locked.
void FrmVokSQL::showValue()
{
    // A long value shows its beginning, read-only, and stays whole in hand.
    m_valueCut = m_value.size() > ShownValueChars;
    TextStrA->setReadOnly(m_valueCut);
    TextStrA->setText(m_valueCut ? m_value.left(ShownValueChars) + CutMark : m_value);
}

void FrmVokSQL::CommandRead_Click()
{
    ui::BusyPointerGuard busy;
    const std::optional<QString> value = ReadConsoleValue(m_bank, ComboBiao->currentText(), TextZiDuan->text(),
                                                          TextTiaoJian->text());
    if (!value) {
        // The earlier value is dropped too, so a write after a failed read cannot send what a
        // previous read left. Clearing the flag and the lock lets a value be typed instead.
        m_value.clear();
        m_valueCut = false;
        TextStrA->setReadOnly(false);
        TextStrA->setText(ReadError);
        return;
    }
    // Stored whole before showValue(), which works from m_value. An empty text is a successful
    // read and arrives here; only a missing optional counts as failure.
    m_value = *value;
    showValue();
}

// Edits in the box reach m_value only through this button; without it, a write sends the value as
// it was read. The message appears in both cases, also when a cut value was left alone.
void FrmVokSQL::CommandRead2_Click()
{
    // The beginning of a long value cannot be edited: the value stays whole.
    if (!m_valueCut)
        m_value = TextStrA->Text();
    ui::MsgBox(QStringLiteral("仅在手工修改左侧文本后，使用此修改BrxRtfA的数据。"));
}

// The first failing test decides the text: the first administrator at level 7 gets 身份Err！ even
// with the right code. The question comes last, so nobody is asked to confirm a change that would
// then be refused.
bool FrmVokSQL::mayChange()
{
    if (!isFirstAdministrator() || CurrentUser.信誉度 < 8) {
        TextJieLun->setText(QStringLiteral("身份Err！"));
        return false;
    }
    if (!holdsAccessCode()) {
        TextJieLun->setText(QStringLiteral("权力不足！"));
        return false;
    }
    return ui::MsgBox(QStringLiteral("确定要执行此语句吗？"), ui::Buttons::YesNo, QStringLiteral("确认操作")) == ui::Result::Yes;
}

// The row count is used only on success: 12 rows after a write read "顺利完成写入替换命令。影响了 12 行数据！".
void FrmVokSQL::showChange(const ConsoleChange& change, const QString& doneText)
{
    TextJieLun->setText(change.ok ? doneText + QString::number(change.rows) + QStringLiteral(" 行数据！")
                                  : change.failure);
}

void FrmVokSQL::CommandWrite_Click()
{
    if (!mayChange())
        return;
    // Set after mayChange(), so the question is answered under the normal pointer. The guard lasts
    // until the handler returns.
    ui::BusyPointerGuard busy;
    TextJieLun->setText(QString());
    // A value never read is the empty text, not a missing value.
    const QString value = m_value.isNull() ? QStringLiteral("") : m_value;
    // Table, field and condition come from the lower set of boxes, so the value can go to another
    // place than the one it was read from.
    showChange(WriteConsoleValue(m_bank, ComboBiao2->currentText(), TextZiDuan2->text(), TextTiaoJian2->text(), value),
               QStringLiteral("顺利完成写入替换命令。影响了 "));
}

// Takes its whole statement from TextVok. The table, field and condition boxes play no part, and
// the value in hand stays as it is.
void FrmVokSQL::CommandVok_Click()
{
    if (!mayChange())
        return;
    ui::BusyPointerGuard busy;
    TextJieLun->setText(QString());
    showChange(RunConsoleCommand(m_bank, TrimBlanks(TextVok->Text())), QStringLiteral("顺利完成该操作命令。影响了 "));
}
