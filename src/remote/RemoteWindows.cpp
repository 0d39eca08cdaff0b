#include "remote/RemoteWindows.h"

#include "platform/ui/WindowLauncher.h"
#include "remote/FrmCnnLocal.h"
#include "remote/FrmFar.h"
#include "remote/FrmShiJuanUp.h"
#include "remote/FrmVokSQL.h"
#include "remote/FrmXiaZaiSJ.h"

void RegisterRemoteWindows()
{
    // Paper exchange: the upload window and the remote paper list.
    ui::registerWindow(QStringLiteral("FrmShiJuanUp"), [](QWidget* parent) { return new FrmShiJuanUp(parent); });
    ui::registerWindow(QStringLiteral("FrmXiaZaiSJ"), [](QWidget* parent) { return new FrmXiaZaiSJ(parent); });
    // Remote maintenance: the update window, the private server, the SQL console.
    ui::registerWindow(QStringLiteral("FrmFar"), [](QWidget* parent) { return new FrmFar(parent); });
    ui::registerWindow(QStringLiteral("FrmCnnLocal"), [](QWidget* parent) { return new FrmCnnLocal(parent); });
    ui::registerWindow(QStringLiteral("FrmVokSQL"), [](QWidget* parent) { return new FrmVokSQL(parent); });
}
