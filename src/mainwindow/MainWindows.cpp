/*
 * Ties four window names to functions that create the window only when called, so registering
 * builds nothing; the names must match those that callers ask for, such as "FrmUserGL".
 */
#include "mainwindow/MainWindows.h"

#include "mainwindow/FrmHelp.h"
#include "mainwindow/FrmLogin.h"
#include "mainwindow/FrmSuoJian.h"
#include "mainwindow/FrmUserGL.h"
#include "platform/ui/WindowLauncher.h"

void RegisterMainWindows()
{
    ui::registerWindow(QStringLiteral("FrmLogin"), [](QWidget* parent) { return new FrmLogin(parent); });
    ui::registerWindow(QStringLiteral("FrmUserGL"), [](QWidget* parent) { return new FrmUserGL(parent); });
    ui::registerWindow(QStringLiteral("FrmHelp"), [](QWidget* parent) { return new FrmHelp(parent); });
    ui::registerWindow(QStringLiteral("FrmSuoJian"), [](QWidget* parent) { return new FrmSuoJian(parent); });
}
