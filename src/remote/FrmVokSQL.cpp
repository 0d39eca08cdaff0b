#include "remote/FrmVokSQL.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "core/VokRemoteUser.h"
#include "platform/db/Db.h"
#include "platform/db/DbLog.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/MultiLineTextBox.h"
#include "brx_settings.h"
#include "platform/ui/Palette.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace ui::colour;

namespace {

constexpr int ReadTimeoutSeconds = 20;
constexpr int ChangeTimeoutSeconds = 30;   // write and run
constexpr int ShortConnStrLength = 40;
constexpr int LongConnStrLength = 200;
// A value read shows at most this many characters: laying out one line of a
// megabyte would freeze the window for a minute.
constexpr int ShownValueChars = 5'000;
const QString CutMark = QStringLiteral("……");

const QString ReadError = QStringLiteral("BrxRtfA  Error!  Error！");

const char* const TableNames[] = {"试卷库", "总题库", "考题库", "考生表", "考类表", "用户表", "版本表",
                                  "历史表", "列位置", "列阶段", "列类别", "列性质", "列难度"};

const char* const Examples[] = {
    "更新：update table1 set field1=value1,field2=value2 where (范围)",
    "删除：delete from table1 where (范围)",
    "插入：insert into table1(field1,field2) values(value1,value2)",
    "总数：select count as totalcount from table1",
    "求和：select sum(field1) as sumvalue from table1",
    "平均：select avg(field1) as avgvalue from table1",
    "选择：select * from table1 where (范围)",
    "查找：select * from table1 where field1 like ’%value1%’ ---like语法很精妙",
    "排序：select * from table1 order by field1,field2 [desc]",
    "随机：select top 200 * form BM order by newid()",
    "update Biao set ZD1=replace(ZD1,'123','abc') where (ZD2='678')",
    "update Biao set RQ='2011-12-20' where (RQ2>'2012-1-16')",
};

QStringList tableNames()
{
    QStringList names;
    for (const char* name : TableNames)
        names << QString::fromUtf8(name);
    return names;
}

bool isFirstAdministrator()
{
    return CurrentUser.用户号 == AdminAccount1();
}

// What the user reads for a failed write or run: the data layer's words, then
// the engine's own where it has more to say.
QString failureText(const db::Error& e)
{
    if (e.detail().isEmpty() || e.detail() == e.description())
        return e.description();
    return e.description() + QStringLiteral("\r\n") + e.detail();
}

// On the central bank, accounts' values are rights, points or the server's
// counts: the console writes them through the server function that proves the
// first administrator account, never by an UPDATE of its own.
bool isCentralAccountTable(const QString& connStr, const QString& table)
{
    if (table.trimmed() != QStringLiteral("用户表"))
        return false;
    try {
        return db::parseConnectionString(connStr).engine == db::Engine::PostgreSQL;
    } catch (const db::Error&) {
        return false;   // the write itself then reports the unusable string
    }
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

void FrmVokSQL::buildControls()
{
    const ui::Look caption{.size = 10.5, .bold = true, .fore = Blue128, .align = Qt::AlignRight | Qt::AlignVCenter};
    ui::addControl<QLabel>(this, {"LabCnn", "链接串", {240, 210, 780, 360}, {}, caption});
    ComboCnn = ui::addControl<QComboBox>(this, {"ComboCnn", "", {1080, 210, 1860, 360}});
    ComboCnn->addItems({QStringLiteral("本地链接串"), QStringLiteral("远程链接串")});
    connect(ComboCnn, &QComboBox::activated, this, [this] { ComboCnn_Click(); });
    TextShowCnn = ui::addControl<QLineEdit>(this, {"TextShowCnn", "管理员专用界面", {3060, 210, 8700, 360}});
    TextShowCnn->setReadOnly(true);

    for (int i = 0; i < int(std::size(Examples)); ++i) {
        auto* example = ui::addControl<QLineEdit>(this, {ui::arrayName(QStringLiteral("TextShiLi"), i), QString::fromUtf8(Examples[i]),
                                                         {240, 720 + i * 330, 5640, 300}, {}, {.size = 9}});
        example->setCursorPosition(0);   // the beginning shows
    }

    TextVok = ui::addControl<ui::MultiLineTextBox>(this, {"TextVok", "", {240, 4800, 5640, 1740}, {}, {.size = 10.5}});
    TextVok->setText(QStringLiteral("Update 总题库 Set 得分数=1 Where ( 性质 = '1' and 试卷号 = '999999')\r\n"));
    TextMm = ui::addControl<QLineEdit>(this, {"TextMm", "Text", {240, 6660, 1560, 420}});
    TextMm->setEchoMode(QLineEdit::Password);
    TextMm->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));   // "*"
    auto* run = ui::addControl<QPushButton>(this, {"CommandVok", "执 行 SQL 命 令", {1920, 6630, 3960, 480}, {}, {.size = 10.5, .bold = true}});
    connect(run, &QPushButton::clicked, this, [this] { CommandVok_Click(); });
    CommandVok = run;
    TextJieLun = ui::addControl<ui::MultiLineTextBox>(this, {"TextJieLun", "", {240, 7200, 5640, 1560}, {}, {.size = 10.5, .fore = Red128}});
    TextJieLun->setReadOnly(true);
    TextJieLun->setText(QStringLiteral("结论：此处显示运行结论"));
    // The design text above is not a change.
    connect(TextVok, &QPlainTextEdit::textChanged, this,
            [this] { TextJieLun->setText(QStringLiteral("正输入命令，等待执行......")); });
}

void FrmVokSQL::buildReadAndWrite()
{
    const ui::Look caption{.size = 10.5, .bold = true, .fore = Blue128, .align = Qt::AlignRight | Qt::AlignVCenter};
    const ui::Look note{.size = 9, .align = Qt::AlignLeft | Qt::AlignVCenter};
    const ui::Look button{.size = 10.5, .bold = true};
    ui::addControls<QLabel>(this, {
        {"LabBiao", "表名集", {6120, 720, 900, 360}, {}, caption},
        {"LabZiDuan", "字段名", {6120, 1140, 900, 360}, {}, caption},
        {"LabNote", "一般仅针对单个记录", {9600, 1140, 2160, 360}, {}, note},
        {"LabTiaoJian", "条件串", {6120, 1560, 900, 360}, {}, caption},
        {"LabBiao2", "表名集", {6120, 6000, 900, 360}, {}, caption},
        {"LabZiDuan2", "字段名", {6120, 6420, 900, 360}, {}, caption},
        {"LabNote2", "一般多对应 N 个记录", {9600, 6420, 2160, 360}, {}, note},
        {"LabTiaoJian2", "条件串", {6120, 6840, 900, 360}, {}, caption},
    });

    ComboBiao = ui::addControl<QComboBox>(this, {"ComboBiao", "", {7080, 720, 2400, 360}});
    TextZiDuan = ui::addControl<QLineEdit>(this, {"TextZiDuan", "问题", {7080, 1140, 2400, 360}});
    TextTiaoJian = ui::addControl<QLineEdit>(this, {"TextTiaoJian", "Where ( 发表号 = '12345' )", {7080, 1560, 4680, 360}});
    auto* read = ui::addControl<QPushButton>(this, {"CommandRead", "读取BrxRtfA", {7080, 2010, 2400, 450}, {}, button});
    connect(read, &QPushButton::clicked, this, [this] { CommandRead_Click(); });
    TextStrA = ui::addControl<ui::MultiLineTextBox>(
        this, {"TextStrA", "", {6120, 2580, 5640, 2700}, "BrxRtfA串的内容，可手工修改此内容", {.size = 10.5}});
    TextStrA->setText(QStringLiteral("BrxRtfA串的内容"));
    auto* read2 = ui::addControl<QPushButton>(this, {"CommandRead2", "Read手输文本", {6120, 5370, 2400, 450}, {}, button});
    connect(read2, &QPushButton::clicked, this, [this] { CommandRead2_Click(); });

    ComboBiao2 = ui::addControl<QComboBox>(this, {"ComboBiao2", "", {7080, 6000, 2400, 360}});
    TextZiDuan2 = ui::addControl<QLineEdit>(this, {"TextZiDuan2", "问题", {7080, 6420, 2400, 360}});
    TextTiaoJian2 = ui::addControl<QLineEdit>(this, {"TextTiaoJian2", "Where ( 性质 = '5' and 试卷号 = '999999')", {7080, 6840, 4680, 360}});
    auto* write = ui::addControl<QPushButton>(this, {"CommandWrite", "写入BrxRtfA", {7080, 7290, 2400, 450}, {}, button});
    connect(write, &QPushButton::clicked, this, [this] { CommandWrite_Click(); });
    CommandWrite = write;

    for (QComboBox* combo : {ComboBiao, ComboBiao2}) {
        combo->setEditable(true);
        combo->addItems(tableNames());
    }
}

void FrmVokSQL::Form_Load()
{
    ComboCnn->setCurrentIndex(0);
    ComboCnn_Click();
    ComboBiao->setCurrentIndex(1);
    ComboBiao2->setCurrentIndex(1);
    ui::setBusyPointer(false);
    m_value.clear();
    const bool mayChange = isFirstAdministrator() && CurrentUser.信誉度 >= 8;
    CommandVok->setEnabled(mayChange);
    CommandWrite->setEnabled(mayChange);
}

bool FrmVokSQL::holdsAccessCode() const
{
    return TextMm->text() == QString::fromUtf8(brx::settings::SqlConsoleAccessCode);
}

void FrmVokSQL::ComboCnn_Click()
{
    m_connStr = ComboCnn->currentIndex() == 1 ? RemoteConnStr : LocalConnStr;
    // The password is masked before the cut, so no part of it shows.
    const int shown = isFirstAdministrator() && holdsAccessCode() ? LongConnStrLength : ShortConnStrLength;
    TextShowCnn->setText(db::maskSecrets(m_connStr).left(shown));
    TextShowCnn->setCursorPosition(0);   // the beginning shows
}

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
    try {
        db::Connection c = db::Connection::open(m_connStr, ReadTimeoutSeconds);
        const db::RowsOnly typed(c);
        const db::Recordset rs = c.query(QStringLiteral("SELECT ") + TextZiDuan->text() + QStringLiteral(" AS ZiDuan FROM ")
                                         + ComboBiao->currentText() + QLatin1Char(' ') + TextTiaoJian->text()
                                         + QStringLiteral(" LIMIT 1"));
        if (rs.RecordCount() == 0) {
            m_value.clear();
        } else {
            if (rs.isNull(QStringLiteral("ZiDuan")))
                throw db::Error(QStringLiteral("所读字段无值"));
            m_value = rs.text(QStringLiteral("ZiDuan"));
        }
        showValue();
    } catch (const db::Error& e) {
        db::logFault(m_connStr == LocalConnStr ? lcLocalDb() : lcRemoteDb(), "FrmVokSQL read", e);
        m_value.clear();
        m_valueCut = false;
        TextStrA->setReadOnly(false);
        TextStrA->setText(ReadError);
    }
}

void FrmVokSQL::CommandRead2_Click()
{
    // The beginning of a long value cannot be edited: the value stays whole.
    if (!m_valueCut)
        m_value = TextStrA->Text();
    ui::MsgBox(QStringLiteral("仅在手工修改左侧文本后，使用此修改BrxRtfA的数据。"));
}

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

void FrmVokSQL::runChange(const std::function<int(db::Connection&)>& change, const QString& doneText)
{
    ui::BusyPointerGuard busy;
    TextJieLun->setText(QString());
    try {
        db::Connection c = db::Connection::open(m_connStr, ChangeTimeoutSeconds);
        const db::RowsOnly typed(c);
        const int n = change(c);
        TextJieLun->setText(doneText + QString::number(n) + QStringLiteral(" 行数据！"));
    } catch (const db::Error& e) {
        db::logFault(m_connStr == LocalConnStr ? lcLocalDb() : lcRemoteDb(), "FrmVokSQL", e);
        TextJieLun->setText(failureText(e));
    }
}

void FrmVokSQL::CommandWrite_Click()
{
    if (!mayChange())
        return;
    // A value never read is the empty text, not a missing value.
    const QString value = m_value.isNull() ? QStringLiteral("") : m_value;
    const QString table = ComboBiao2->currentText();
    const QString column = TextZiDuan2->text();
    const QString condition = TextTiaoJian2->text();
    if (isCentralAccountTable(m_connStr, table)) {
        runChange([&](db::Connection& c) { return writeAccounts(c, column, condition, value); },
                  QStringLiteral("顺利完成写入替换命令。影响了 "));
        return;
    }
    // One statement: a failure changes no row. The value travels as an
    // untyped parameter that the database converts to the column's type.
    const QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column + QStringLiteral(" = ? ")
        + condition;
    runChange([&](db::Connection& c) { return c.execute(sql, {value}); },
              QStringLiteral("顺利完成写入替换命令。影响了 "));
}

int FrmVokSQL::writeAccounts(db::Connection& c, const QString& column, const QString& condition, const QString& value)
{
    // The typed condition selects the accounts as an argument of the call,
    // so with the login role's rights; the server function then proves the
    // current user by his credential, which travels as a parameter and so
    // never shows in statement text or the server's log. The condition
    // stands on lines of its own: a trailing comment cannot swallow the rest.
    const QString accounts = QStringLiteral("ARRAY(SELECT 用户号 FROM 用户表\n") + condition
        + QStringLiteral("\n)::text[]");
    const QString sql = QStringLiteral("SELECT brx_set_account_values(?::text, ?::text, ") + accounts
        + QStringLiteral(", ?::text, ?::text)");
    return c.scalar(sql, {CurrentUser.用户号, RemoteCredential(), column, value}).toInt();
}

void FrmVokSQL::CommandVok_Click()
{
    if (!mayChange())
        return;
    const QString command = TrimBlanks(TextVok->Text());
    runChange([&](db::Connection& c) { return c.execute(command); }, QStringLiteral("顺利完成该操作命令。影响了 "));
}
