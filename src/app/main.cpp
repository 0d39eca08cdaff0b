#include "FrmHelp.h"
#include "FrmLogin.h"
#include "FrmSuoJian.h"
#include "FrmUserGL.h"
#include "Fonts.h"
#include "HelpViewer.h"
#include "VokMain.h"
#include "WindowLauncher.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::installFontSubstitutions();
    ui::installChineseTranslations(app);
    ui::installHelpKey();
    ui::registerWindow(QStringLiteral("FrmLogin"), [](QWidget* parent) { return new FrmLogin(parent); });
    ui::registerWindow(QStringLiteral("FrmUserGL"), [](QWidget* parent) { return new FrmUserGL(parent); });
    ui::registerWindow(QStringLiteral("FrmHelp"), [](QWidget* parent) { return new FrmHelp(parent); });
    ui::registerWindow(QStringLiteral("FrmSuoJian"), [](QWidget* parent) { return new FrmSuoJian(parent); });

    // Start-up ends without a window when another copy runs or the local
    // bank cannot be used; the program then ends here.
    if (!RunStartUp())
        return 0;
    return app.exec();
}
