#include "exams/ExamsWindows.h"

#include "exams/FrmYcUser1.h"
#include "exams/FrmYcUser2.h"
#include "exams/FrmYcUserMM.h"
#include "exams/FrmYcZhuCe.h"
#include "platform/ui/WindowLauncher.h"

void RegisterExamsWindows()
{
    // Remote login, profile pages and password change.
    ui::registerWindow(QStringLiteral("FrmYcZhuCe"), [](QWidget* parent) { return new FrmYcZhuCe(parent); });
    ui::registerWindow(QStringLiteral("FrmYcUser1"), [](QWidget* parent) { return new FrmYcUser1(parent); });
    ui::registerWindow(QStringLiteral("FrmYcUser2"), [](QWidget* parent) { return new FrmYcUser2(parent); });
    ui::registerWindow(QStringLiteral("FrmYcUserMM"), [](QWidget* parent) { return new FrmYcUserMM(parent); });
}
