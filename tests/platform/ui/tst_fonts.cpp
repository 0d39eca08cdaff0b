/*
 * Checks that the Chinese translations and the font substitutions take effect on the running
 * application. Each font test installs the substitutions itself before it builds a font or reads
 * the application font, so the tests do not depend on their order.
 */
#include "platform/ui/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

using namespace ui;

class TestFonts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void standardButtonsReadChinese()
    {
        QVERIFY(installChineseTranslations(*qApp));
        // "QPlatformTheme" is the context under which Qt looks up the captions of its standard
        // buttons, so the strings must be found under that name.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("确定"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    }

    void windowFontsMapToInstalledFonts_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("installed");
        QTest::newRow("宋体") << "宋体" << "Noto Serif CJK SC";
        QTest::newRow("新宋体") << "新宋体" << "Noto Serif CJK SC";
        QTest::newRow("隶书") << "隶书" << "Noto Serif CJK SC";
        QTest::newRow("Times New Roman") << "Times New Roman" << "Liberation Serif";
        QTest::newRow("Arial") << "Arial" << "Liberation Sans";
        QTest::newRow("MS Sans Serif") << "MS Sans Serif" << "Liberation Sans";
    }
    void windowFontsMapToInstalledFonts()
    {
        QFETCH(QString, family);
        QFETCH(QString, installed);
        // Without the target font the match would fall to some other family, so the row is skipped
        // instead of failed.
        if (!QFontDatabase::families().contains(installed))
            QSKIP("font not installed on this machine");
        installFontSubstitutions();
        // `QFont::family()` would only repeat the requested name. `QFontInfo` reports the family
        // that was really matched, which is where a substitution shows.
        QCOMPARE(QFontInfo(QFont(family, 12)).family(), installed);
    }

    void applicationFontShowsChinese()
    {
        installFontSubstitutions();
        const QFontMetrics metrics(QApplication::font());
        QVERIFY(metrics.inFont(QChar(0x6F9C)));   // 澜
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
