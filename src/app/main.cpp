#include "Fonts.h"
#include "HelpViewer.h"
#include "MainWindows.h"
#include "VokMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::installFontSubstitutions();
    ui::installChineseTranslations(app);
    ui::installHelpKey();
    RegisterMainWindows();

    // Start-up ends without a window when another copy runs or the local
    // bank cannot be used; the program then ends here.
    if (!RunStartUp())
        return 0;
    return app.exec();
}
