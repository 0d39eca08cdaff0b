#include "platform/ui/Fonts.h"
#include "platform/ui/HelpViewer.h"
#include "mainwindow/MainWindows.h"
#include "editing/EditingWindows.h"
#include "exams/ExamsWindows.h"
#include "study/StudyWindows.h"
#include "remote/RemoteWindows.h"
#include "core/VokMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::installFontSubstitutions();
    ui::installChineseTranslations(app);
    ui::installHelpKey();
    RegisterMainWindows();
    RegisterEditingWindows();
    RegisterExamsWindows();
    RegisterStudyWindows();
    RegisterRemoteWindows();

    // Start-up ends without a window when another copy runs or the local
    // bank cannot be used; the program then ends here.
    if (!RunStartUp())
        return 0;
    return app.exec();
}
