#include "MainWindows.h"

#include "FrmHelp.h"
#include "FrmLogin.h"
#include "FrmSuoJian.h"
#include "FrmUserGL.h"
#include "WindowLauncher.h"

void RegisterMainWindows()
{
    ui::registerWindow(QStringLiteral("FrmLogin"), [](QWidget* parent) { return new FrmLogin(parent); });
    ui::registerWindow(QStringLiteral("FrmUserGL"), [](QWidget* parent) { return new FrmUserGL(parent); });
    ui::registerWindow(QStringLiteral("FrmHelp"), [](QWidget* parent) { return new FrmHelp(parent); });
    ui::registerWindow(QStringLiteral("FrmSuoJian"), [](QWidget* parent) { return new FrmSuoJian(parent); });
}
