/*
 * Registers the remote account and online exam windows under their class names, each with a
 * function that creates the window for a given parent. No window is created here; that happens
 * when a registered function is called, so registration has to come before a window is requested
 * by name.
 */
#include "exams/ExamsWindows.h"

#include "exams/FrmYcUser1.h"
#include "exams/FrmYcUser2.h"
#include "exams/FrmYcUserMM.h"
#include "exams/FrmYcZhuCe.h"
#include "exams/FrmKsDengLu.h"
#include "exams/FrmKsKaoSheng.h"
#include "exams/FrmKsKaoShi.h"
#include "exams/FrmKsLeibie.h"
#include "platform/ui/WindowLauncher.h"

void RegisterExamsWindows()
{
    // Remote login, profile pages and password change.
    ui::registerWindow(QStringLiteral("FrmYcZhuCe"), [](QWidget* parent) { return new FrmYcZhuCe(parent); });
    ui::registerWindow(QStringLiteral("FrmYcUser1"), [](QWidget* parent) { return new FrmYcUser1(parent); });
    ui::registerWindow(QStringLiteral("FrmYcUser2"), [](QWidget* parent) { return new FrmYcUser2(parent); });
    ui::registerWindow(QStringLiteral("FrmYcUserMM"), [](QWidget* parent) { return new FrmYcUserMM(parent); });

    // The exam login, the online exam, the categories and the examinees.
    ui::registerWindow(QStringLiteral("FrmKsDengLu"), [](QWidget* parent) { return new FrmKsDengLu(parent); });
    // The function creates the concrete class, so a window added to this list also needs its
    // header included above. The text is the lookup key, and the compiler does not check it
    // against the class name.
    ui::registerWindow(QStringLiteral("FrmKsKaoShi"), [](QWidget* parent) { return new FrmKsKaoShi(parent); });
    ui::registerWindow(QStringLiteral("FrmKsLeibie"), [](QWidget* parent) { return new FrmKsLeibie(parent); });
    ui::registerWindow(QStringLiteral("FrmKsKaoSheng"), [](QWidget* parent) { return new FrmKsKaoSheng(parent); });
}
