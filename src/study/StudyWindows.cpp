/*
 * Registers two study windows under their string names, each with a factory that creates the
 * window for a given parent.
 */
#include "study/StudyWindows.h"

#include "platform/ui/WindowLauncher.h"
#include "study/FrmKaoShi.h"
#include "study/FrmKuanPing.h"

void RegisterStudyWindows()
{
    ui::registerWindow(QStringLiteral("FrmKuanPing"), [](QWidget* parent) { return new FrmKuanPing(parent); });
    ui::registerWindow(QStringLiteral("FrmKaoShi"), [](QWidget* parent) { return new FrmKaoShi(parent); });
}
