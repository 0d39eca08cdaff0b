#include "exams/FrmKsDengLu.h"

#include "core/VokGeShi.h"
#include "core/VokJiaMiStr.h"
#include "core/VokMain.h"
#include "exams/ExamRights.h"
#include "platform/db/DbLog.h"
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

constexpr int CommandTimeout = 15;
constexpr int InputLeft = 2100;
constexpr int InputWidth = 3000;
constexpr int HintLeft = 5400;

const QString NotEntitledText = QStringLiteral("你权力不足！无法操作此栏目。");

// The start of ServerToday's day: lists offer what is valid after it, the
// examinee's row is read while it is valid at it.
QDateTime today()
{
    return ServerToday.date().startOfDay();
}

QStringList readColumn(const QString& sql, const db::Params& params, const QString& column)
{
    db::Connection c = db::Connection::open(RemoteConnStr, CommandTimeout);
    db::Recordset rs = c.query(sql, params);
    QStringList out;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        out << rs.text(column);
    return out;
}

// A stored text as the window takes it: empty unless it sorts after a blank.
QString setPersonal(const QString& v)
{
    return SortsAfterBlank(v) ? v : QString();
}

QString setText(const db::Recordset& rs, const QString& field)
{
    return setPersonal(rs.text(field));
}

const QString LockedText = QStringLiteral(
    "该考生的密码已连续输错多次，为防止猜测，已暂停核对10分钟。请稍后再试，或联系监考人员！");

// The number of characters of a text: a character beyond the Basic
// Multilingual Plane is one, not its two UTF-16 halves.
int characterCount(const QString& text)
{
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++count;
    }
    return count;
}

// The first n characters of a text, never half of one.
QString leftCharacters(const QString& text, int n)
{
    int units = 0;
    for (int taken = 0; taken < n && units < text.size(); ++taken) {
        const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size()
            && text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
}

// A personal box's text at the login: trimmed, at most 20 characters.
QString cutPersonal(const QString& text)
{
    return leftCharacters(TrimBlanks(text), 20);
}

} // namespace

FrmKsDengLu::FrmKsDengLu(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmKsDengLu"));
    buildControls();
    load();
}

void FrmKsDengLu::buildControls()
{
    setWindowTitle(QStringLiteral("澜舟智苑 -- 远程考试登录"));
    setFixedSizeTwips(9300, 8200);

    ui::addControl<QLabel>(this, {QStringLiteral("Label标题"), QStringLiteral("远程考试 -- 用户登录系统"),
                                  {0, 240, 9300, 540}, {}, {.size = 18, .bold = true, .fore = Blue128, .align = Qt::AlignCenter}});

    const int rows[] = {1080, 1620, 2160, 3240, 3780, 4320};
    const QString captions[] = {QStringLiteral("考试类别："), QStringLiteral("考生编号："), QStringLiteral("登录密码："),
                                QStringLiteral("真实姓名："), QStringLiteral("所在部门："), QStringLiteral("你的电话：")};
    const QString labelNames[] = {QStringLiteral("Label考类"), QStringLiteral("Label考试人"), QStringLiteral("Label密码"),
                                  QStringLiteral("Label姓名"), QStringLiteral("Label部门"), QStringLiteral("Label电话")};
    const QString hints[] = {QStringLiteral("1、首先，下拉选择考试类别"), QStringLiteral("2、其次，下拉选择考生编号"),
                             QStringLiteral("3、请输入监考人员提供的密码"), QStringLiteral("4、仔细核对，如为空必须输入"),
                             QStringLiteral("5、辅助标记，如为空必须输入"), QStringLiteral("6、以上三项信息不能为空")};
    for (int i = 0; i < 6; ++i) {
        ui::addControl<QLabel>(this, {labelNames[i], captions[i], {600, rows[i] + 45, 1440, 300}, {}, {.size = 11}});
        ui::addControl<QLabel>(this, {ui::arrayName(QStringLiteral("LabelTs"), i + 1), hints[i],
                                      {HintLeft, rows[i] + 45, 3700, 300}, {}, {.fore = Grey128}});
    }

    Combo考类 = ui::addControl<QComboBox>(this, {QStringLiteral("Combo考类"), {}, {InputLeft, rows[0], InputWidth, 390}});
    Combo考试人 = ui::addControl<QComboBox>(this, {QStringLiteral("Combo考试人"), {}, {InputLeft, rows[1], InputWidth, 390}});
    Text密码 = ui::addControl<QLineEdit>(this, {QStringLiteral("Text密码"), {}, {InputLeft, rows[2], InputWidth, 390}});
    ui::makePasswordBox(Text密码);
    Command提取 = ui::addControl<QPushButton>(this, {QStringLiteral("Command提取"), QStringLiteral("提取用户信息"),
                                                     {InputLeft, 2670, InputWidth, 420}});
    Text姓名 = ui::addControl<QLineEdit>(this, {QStringLiteral("Text姓名"), {}, {InputLeft, rows[3], InputWidth, 390}});
    Text部门 = ui::addControl<QLineEdit>(this, {QStringLiteral("Text部门"), {}, {InputLeft, rows[4], InputWidth, 390}});
    Text电话 = ui::addControl<QLineEdit>(this, {QStringLiteral("Text电话"), {}, {InputLeft, rows[5], InputWidth, 390}});
    Command登录 = ui::addControl<QPushButton>(this, {QStringLiteral("Command登录"),
                                                     QStringLiteral("顺序输入并核对信息后    进入远程考试界面"),
                                                     {600, 4920, 8100, 600}, {}, {.size = 12, .bold = true}});

    ui::addControl<QLabel>(this, {QStringLiteral("Label注意"), QStringLiteral("注意事项："), {600, 5700, 1300, 300},
                                  {}, {.bold = true, .fore = Red192}});
    ui::addControl<QLabel>(this, {ui::arrayName(QStringLiteral("Label注意"), 1),
                                  QStringLiteral("考试前必须由监考人员处领取考生编号及密码"), {1900, 5700, 6800, 300}});
    ui::addControl<QLabel>(this, {ui::arrayName(QStringLiteral("Label注意"), 2),
                                  QStringLiteral("强烈要求你输入并核对身份信息"), {1900, 6000, 6800, 300}});

    dcBut管理 = ui::addControl<ui::DcButton>(this, {QStringLiteral("dcBut管理"), QStringLiteral("远程管理"), {600, 6600, 1300, 420}});
    dcBut考类 = ui::addControl<ui::DcButton>(this, {QStringLiteral("dcBut考类"), QStringLiteral("类别设置"), {2000, 6600, 1300, 420}});
    dcBut考生 = ui::addControl<ui::DcButton>(this, {QStringLiteral("dcBut考生"), QStringLiteral("考生设置"), {3400, 6600, 1300, 420}});
    dcBu查询 = ui::addControl<ui::DcButton>(this, {QStringLiteral("dcBu查询"), QStringLiteral("查 询"), {4800, 6600, 1300, 420}});
    dcBut帮助 = ui::addControl<ui::DcButton>(this, {QStringLiteral("dcBut帮助"), QStringLiteral("帮 助"), {6200, 7260, 1200, 480},
                                                  QStringLiteral("欢迎来此了解相关帮助")});
    dcBut退出 = ui::addControl<ui::DcButton>(this, {QStringLiteral("dcBut退出"), QStringLiteral("退 出"), {7500, 7260, 1200, 480},
                                                  QStringLiteral("退出 远程考试。")});
    for (ui::DcButton* b : {dcBut管理, dcBut考类, dcBut考生, dcBu查询}) {
        b->setVisible(false);
        b->setEnabled(false);
    }

    Combo考试人->setEnabled(false);
    Text密码->setEnabled(false);
    Command提取->setEnabled(false);
    setPersonalBoxes(false, true);

    connect(Combo考类, &QComboBox::activated, this, &FrmKsDengLu::Combo考类Click);
    connect(Combo考试人, &QComboBox::activated, this, &FrmKsDengLu::Combo考试人Click);
    connect(Command提取, &QPushButton::clicked, this, &FrmKsDengLu::Command提取Click);
    connect(Command登录, &QPushButton::clicked, this, &FrmKsDengLu::Command登录Click);
    connect(dcBut管理, &QPushButton::clicked, this, &FrmKsDengLu::dcBut管理Click);
    connect(dcBut考类, &QPushButton::clicked, this, &FrmKsDengLu::dcBut考类Click);
    connect(dcBut考生, &QPushButton::clicked, this, &FrmKsDengLu::dcBut考生Click);
    connect(dcBut帮助, &QPushButton::clicked, this, [] { ui::showHelp(); });
    connect(dcBut退出, &QPushButton::clicked, this, &QDialog::close);
}

void FrmKsDengLu::setPersonalBoxes(bool enabled, bool empty)
{
    for (QLineEdit* box : {Text姓名, Text部门, Text电话}) {
        box->setEnabled(enabled);
        if (empty)
            box->clear();
    }
}

void FrmKsDengLu::load()
{
    ui::BusyPointerGuard busy;
    decideAdminButtons();
    QStringList categories;
    try {
        categories = readColumn(
            QStringLiteral("SELECT 考类 FROM 考类表 WHERE 考类 > ' ' AND 有效日 > ? ORDER BY 考类 DESC"), {today()},
            QStringLiteral("考类"));
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "FrmKsDengLu::load", e);
        ui::setBusyPointer(false);
        ui::MsgBox(RemoteDbErrorText);
        return;
    }
    Combo考类->clear();
    Combo考类->addItems(categories);
    Combo考类->setCurrentIndex(-1);
    if (categories.size() == 1) {
        Combo考类->setCurrentIndex(0);
        Combo考类Click();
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
    dcBut考类->setEnabled(IsFirstExamAdministrator());
}

void FrmKsDengLu::Combo考类Click()
{
    ui::BusyPointerGuard busy;
    QStringList examinees;
    bool read = true;
    try {
        examinees = readColumn(
            QStringLiteral("SELECT 考试人 FROM 考生表 WHERE 考类 = ? AND 有效日 > ? ORDER BY 考试人 ASC"),
            {Combo考类->currentText(), today()}, QStringLiteral("考试人"));
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "FrmKsDengLu::Combo考类Click", e);
        read = false;
    }
    Combo考试人->clear();
    Combo考试人->addItems(examinees);
    Combo考试人->setCurrentIndex(-1);
    Combo考试人->setEnabled(read);
    Text密码->setEnabled(false);
    Text密码->clear();
    setPersonalBoxes(false, true);
    Command提取->setEnabled(false);
    Command登录->setEnabled(false);
    if (!read) {
        ui::setBusyPointer(false);
        ui::MsgBox(RemoteDbErrorText);
        return;
    }
    if (isVisible())
        Combo考试人->setFocus();
}

int FrmKsDengLu::FetchExamineeRecord(const QString& category, const QString& examinee)
{
    ExamineeRecord& x = CurrentExaminee;
    x.LoggedIn = false;
    x.SessionKey.clear();
    x.考类.clear();
    x.考试人.clear();
    x.密码.clear();
    x.姓名.clear();
    x.部门.clear();
    x.电话.clear();
    x.考毕否 = false;
    x.登录次数 = 0;
    x.考试分钟 = 0;
    x.已用分钟 = 0;
    // Before his password is proven only the examinee's listing is read; his
    // personal data and progress come with the proof.
    try {
        db::Connection c = db::Connection::open(RemoteConnStr, CommandTimeout);
        const db::Recordset rs = c.query(QStringLiteral("SELECT 考类, 考试人 FROM 考生表"
                                                        " WHERE 考类 = ? AND 考试人 = ? AND 有效日 >= ? LIMIT 1"),
                                         {category, examinee, today()});
        if (rs.RecordCount() == 0)
            return 0;
        x.考类 = setText(rs, QStringLiteral("考类"));
        x.考试人 = setText(rs, QStringLiteral("考试人"));
        return 1;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "FetchExamineeRecord", e);
        return -1;
    }
}

void FrmKsDengLu::Combo考试人Click()
{
    int result = 0;
    {
        ui::BusyPointerGuard busy;
        result = FetchExamineeRecord(Combo考类->currentText(), Combo考试人->currentText());
    }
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

void FrmKsDengLu::Command提取Click()
{
    const QString typed = CleanAccountText(Text密码->text());
    Text密码->setText(typed);
    ExamineeProof proof = ExamineeProof::Failed;
    {
        ui::BusyPointerGuard busy;
        // Only a password the server accepted is held on this side, with his
        // row and the key of his exam session.
        proof = ProveExamineePassword(CurrentExaminee.考类, CurrentExaminee.考试人, typed);
    }
    switch (proof) {
    case ExamineeProof::Right: break;
    case ExamineeProof::Wrong: ui::MsgBox(QStringLiteral("密码输入错误，请重新输入！")); return;
    case ExamineeProof::Locked: ui::MsgBox(LockedText); return;
    case ExamineeProof::Failed: ui::MsgBox(RemoteDbErrorText); return;
    }

    Text姓名->setText(setPersonal(CurrentExaminee.姓名));
    Text部门->setText(setPersonal(CurrentExaminee.部门));
    Text电话->setText(setPersonal(CurrentExaminee.电话));
    Text姓名->setEnabled(characterCount(Text姓名->text()) < 2);
    Text部门->setEnabled(characterCount(Text部门->text()) < 2);
    Text电话->setEnabled(characterCount(Text电话->text()) < 7);
    for (QLineEdit* box : {Text姓名, Text部门, Text电话}) {
        if (box->isEnabled()) {
            box->setFocus();
            break;
        }
    }
    Command提取->setEnabled(false);
    Command登录->setEnabled(true);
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

void FrmKsDengLu::Command登录Click()
{
    for (QLineEdit* box : {Text姓名, Text部门, Text电话}) {
        if (box->isEnabled())
            box->setText(cutPersonal(box->text()));
    }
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
    ui::requestNextWindow(this, QStringLiteral("FrmKsKaoShi"));
    close();
}

void FrmKsDengLu::dcBut管理Click()
{
    if (IsFirstExamAdministrator())
        ui::showModal(QStringLiteral("FrmVokSQL"), this);
    else
        ui::MsgBox(QStringLiteral("你权力不足！"));
}

void FrmKsDengLu::dcBut考类Click()
{
    if (IsFirstExamAdministrator())
        ui::showModal(QStringLiteral("FrmKsLeibie"), this);
    else
        ui::MsgBox(NotEntitledText);
}

void FrmKsDengLu::dcBut考生Click()
{
    if (IsExamAdministrator())
        ui::showModal(QStringLiteral("FrmKsKaoSheng"), this);
    else
        ui::MsgBox(NotEntitledText);
}
