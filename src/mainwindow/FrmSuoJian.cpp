/*
 * Runs either of two compaction routines on the local question database and reports how it went.
 * The constructor settles the database path and password before it builds the controls. Both
 * buttons are wired to click handlers, and runMethod does the shared work for a method number,
 * ending in a success box or the advice box.
 */
#include "mainwindow/FrmSuoJian.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "core/VokYaSuo.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"

#include <QLabel>

FrmSuoJian::FrmSuoJian(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmSuoJian"));
    QString folder = AppFolder.trimmed();
    // The separator is added only when needed: "/app" and "/app/" both give "/app/BrxTiKu100.mdb",
    // while an empty folder leaves a bare, relative file name.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    m_dbFile = folder + QStringLiteral("BrxTiKu100.mdb");
    m_password = LocalDbPassword;
    buildControls();
}

void FrmSuoJian::buildControls()
{
    setWindowTitle(QStringLiteral(" 优 化 数 据 库"));
    setFixedSizeTwips(6900, 4500);
    setMovable(false);

    const ui::Look wrapped = {.wrap = true};
    // Rectangles are left, top, width, height in the form's twips: 300 + 6300 leaves a 300 margin
    // on the right of 6900.
    const ui::FormRow<FrmSuoJian, QLabel> labels[] = {
        {&FrmSuoJian::LabTop01,
         {"LabTop01", "优化澜舟智苑数据库文件", {300, 240, 6300, 480}, {}, {.size = 15, .bold = true, .align = Qt::AlignCenter}}},
        {&FrmSuoJian::Label00,
         {"Label00", "可用于压缩并优化数据库文件（BrxTiKu100.mdb），删除冗余数据，缩减数据库容量，提高运行效率。",
          {360, 2460, 6180, 720}, {}, wrapped}},
        {&FrmSuoJian::Label01, {"Label01", "提示：当多次删除或添加试卷、试题后，可执行一次。", {360, 3240, 6180, 360}, {}, wrapped}},
        {&FrmSuoJian::Label1, {"Label1", "如总出现运行错误，请运行《优化数据库》独立程序。", {360, 3660, 6180, 360}, {}, wrapped}},
    };
    const ui::FormRow<FrmSuoJian, ui::DcButton> buttons[] = {
        {&FrmSuoJian::dcButYa01, {"dcButYa01", "优 化 数 据 库 文 件 --- 方 法 一", {900, 960, 5100, 540}},
         &FrmSuoJian::dcButYa01_Click},
        {&FrmSuoJian::dcButYa02, {"dcButYa02", "优 化 数 据 库 文 件 --- 方 法 二", {900, 1680, 5100, 540}},
         &FrmSuoJian::dcButYa02_Click},
    };
    ui::addFormControls(this, this, labels);
    ui::addFormControls(this, this, buttons);
}

// Method 1 takes the new routine; any other number takes the old one.
void FrmSuoJian::runMethod(int method)
{
    ui::BusyPointerGuard busy(this);
    const QString result = method == 1 ? BrxYaSuoAccessNew(m_dbFile, m_password)
                                       : BrxYaSuoAccessOld(m_dbFile, m_password);
    // The routine's answer is judged only by this test on its trimmed text; the text itself is not
    // shown to the user.
    if (!SortsAfterBlank(result.trimmed())) {
        ui::MsgBox(method == 1 ? QStringLiteral("方法一：Ok Ok Ok ！") : QStringLiteral("方法二：Ok Ok Ok ！"),
                   ui::Buttons::Ok, QStringLiteral("已完成压缩及优化！"));
    } else {
        ShowCompactAdvice();
    }
}

// Shown after either method fails, since the program's own hold on the database can block
// compaction.
void FrmSuoJian::ShowCompactAdvice()
{
    ui::MsgBox(QStringLiteral("要优化澜舟智苑数据库，需退出本程序，释放数据库的使用权。\r\n\r\n"
                              "再启动澜舟智苑软件，直接进入[优化数据]模块，进行数据优化。\r\n\r\n"
                              "如多次出现错误，请运行独立的《优化数据库》专用程序。"),
               ui::Buttons::Ok, QStringLiteral("请注意：出错了！"));
}
