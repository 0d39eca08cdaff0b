/*
 * Builds a fixed-size window that shows a help document read-only, with two buttons that open web
 * pages. The constructor creates the controls before it loads the document, because loadDocument
 * writes into the text box that buildControls makes.
 */
#include "mainwindow/FrmHelp.h"

#include "brx_settings.h"
#include "core/VokMain.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/Palette.h"

#include <QLabel>

using namespace ui::colour;

namespace {

const QString HelpFileName = QStringLiteral("BRX帮助.RTF");

} // namespace

FrmHelp::FrmHelp(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmHelp"));
    buildControls();
    loadDocument();
}

QString FrmHelp::missingFileText()
{
    // The text spells the file name out itself, so a change of HelpFileName must be made here too.
    return QStringLiteral("\n  程序目录下缺少《BRX帮助.RTF》，无法打开帮助文件!\n\n  请重新安装该软件，或拷入《BRX帮助.RTF》。");
}

void FrmHelp::buildControls()
{
    setWindowTitle(QStringLiteral("帮助文件"));
    setFixedSizeTwips(11400, 8400);
    ui::setBackColour(this, White);

    // Each row names the member that receives the created control; these pointers are null until
    // addFormControls has run.
    const ui::FormRow<FrmHelp, QLabel> labels[] = {
        {&FrmHelp::LabelTop,
         {"LabelTop", "《澜舟智苑》--- 开放的学习与培训平台", {120, 120, 7800, 600}, {},
          {.size = 21.75, .family = QStringLiteral("隶书"), .fore = Red128, .align = Qt::AlignCenter}}},
    };
    const ui::FormRow<FrmHelp, ui::DcButton> buttons[] = {
        {&FrmHelp::dcButton1, {"dcButton1", "访问首页", {8100, 180, 1500, 480}}, &FrmHelp::dcButton1_Click},
        {&FrmHelp::dcButton2, {"dcButton2", "百度新版本", {9720, 180, 1560, 480}}, &FrmHelp::dcButton2_Click},
    };
    const ui::FormRow<FrmHelp, RichTextBox> text[] = {
        {&FrmHelp::RichTextBox1, {"RichTextBox1", "", {120, 840, 11160, 7440}}},
    };
    ui::addFormControls(this, this, labels);
    ui::addFormControls(this, this, buttons);
    ui::addFormControls(this, this, text);
    RichTextBox1->setLocked(true);
}

void FrmHelp::dcButton1_Click()
{
    OpenWebPage(VersionRow.链接域名);
}

void FrmHelp::dcButton2_Click()
{
    OpenWebPage(QString::fromUtf8(brx::settings::NewVersionSearchAddress));
}

// Sets the fallback text first, then loads over it. AppFolder and the name are joined without a
// separator, so AppFolder must end with one.
void FrmHelp::loadDocument()
{
    RichTextBox1->setText(missingFileText());
    // A missing, unreadable or malformed document leaves the text above.
    RichTextBox1->LoadFile(AppFolder + HelpFileName);
}
