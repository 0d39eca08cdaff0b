/*
 * Ties three window names to functions that build the window on a given parent, so that a caller
 * can open one by its name alone.
 */
#include "editing/EditingWindows.h"

#include "editing/FrmShiJuan.h"
#include "editing/FrmShiJuanBiao.h"
#include "editing/FrmTianJia.h"
#include "platform/ui/WindowLauncher.h"

void RegisterEditingWindows()
{
    ui::registerWindow(QStringLiteral("FrmShiJuan"), [](QWidget* parent) { return new FrmShiJuan(parent); });
    ui::registerWindow(QStringLiteral("FrmShiJuanBiao"), [](QWidget* parent) { return new FrmShiJuanBiao(parent); });
    ui::registerWindow(QStringLiteral("FrmTianJia"), [](QWidget* parent) { return new FrmTianJia(parent); });
}
