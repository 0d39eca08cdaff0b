#include "mainwindow/FrmHelp.h"

#include "platform/ui/DcButton.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Twips.h"
#include "core/VokMain.h"
#include "brx_settings.h"

#include <QLabel>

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
    return QStringLiteral("\n  程序目录下缺少《BRX帮助.RTF》，无法打开帮助文件!\n\n  请重新安装该软件，或拷入《BRX帮助.RTF》。");
}

void FrmHelp::buildControls()
{
    setWindowTitle(QStringLiteral("帮助文件"));
    setFixedSizeTwips(11400, 8400);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    LabelTop = new QLabel(QStringLiteral("《澜舟智苑》--- 开放的学习与培训平台"), this);
    LabelTop->setObjectName(QStringLiteral("LabelTop"));
    LabelTop->setAlignment(Qt::AlignCenter);
    QFont lishu(QStringLiteral("隶书"));
    lishu.setPointSizeF(21.75);
    LabelTop->setFont(lishu);
    QPalette darkRed = LabelTop->palette();
    darkRed.setColor(QPalette::WindowText, ui::bgrColor(0x000080));
    LabelTop->setPalette(darkRed);
    placeTwips(LabelTop, 120, 120, 7800, 600);

    dcButton1 = new ui::DcButton(QStringLiteral("访问首页"), this);
    dcButton1->setObjectName(QStringLiteral("dcButton1"));
    placeTwips(dcButton1, 8100, 180, 1500, 480);

    dcButton2 = new ui::DcButton(QStringLiteral("百度新版本"), this);
    dcButton2->setObjectName(QStringLiteral("dcButton2"));
    placeTwips(dcButton2, 9720, 180, 1560, 480);

    RichTextBox1 = new RichTextBox(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setLocked(true);
    placeTwips(RichTextBox1, 120, 840, 11160, 7440);

    connect(dcButton1, &QPushButton::clicked, this, [] { OpenWebPage(VersionRow.链接域名); });
    connect(dcButton2, &QPushButton::clicked, this,
            [] { OpenWebPage(QString::fromUtf8(brx::settings::NewVersionSearchAddress)); });
}

void FrmHelp::loadDocument()
{
    RichTextBox1->setText(missingFileText());
    // A missing, unreadable or malformed document leaves the text above.
    RichTextBox1->LoadFile(AppFolder + HelpFileName);
}
