/*
 * Prepares an application for Chinese text in two independent steps: fallback families for font
 * names that may not be installed, and Qt's own translated texts. Both change application-wide
 * state.
 */
#include "platform/ui/Fonts.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

namespace {

const QStringList& cjkSerif()
{
    static const QStringList families{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                                      QStringLiteral("Droid Sans Fallback")};
    return families;
}

const QStringList& cjkSans()
{
    static const QStringList families{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Droid Sans Fallback")};
    return families;
}

} // namespace

void installFontSubstitutions()
{
    for (const char* name : {"宋体", "新宋体", "隶书", "SimSun", "NSimSun"})
        QFont::insertSubstitutions(QString::fromUtf8(name), cjkSerif());
    // The Latin family stands before the CJK ones, so it is tried first and the others supply the
    // Chinese characters it lacks.
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               QStringList{QStringLiteral("Liberation Serif")} + cjkSerif());
    for (const char* name : {"Arial", "MS Sans Serif"})
        QFont::insertSubstitutions(QString::fromLatin1(name), QStringList{QStringLiteral("Liberation Sans")} + cjkSans());

    // Without a QApplication there is no widget font to set; the substitutions above are
    // registered by then and stay in force.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QFont font = QApplication::font();
    font.setFamilies(cjkSans());
    QApplication::setFont(font);
}

bool installChineseTranslations(QCoreApplication& app)
{
    // An installed translator must stay alive while it is in use, so the application owns it; one
    // that fails to load is deleted at once.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace ui
