// Controls made from the table rows' helpers.
#include "platform/ui/Controls.h"

#include <QLineEdit>
#include <QtTest>

class TestControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void passwordBoxShowsAsterisks()
    {
        QLineEdit box;
        ui::makePasswordBox(&box);
        box.setText(QStringLiteral("密码12"));
        QCOMPARE(box.displayText(), QStringLiteral("****"));
        QCOMPARE(box.text(), QStringLiteral("密码12"));
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
