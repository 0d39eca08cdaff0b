/*
 * Prints a window into a PDF file and checks the file's header and size, then checks that a null
 * window and an unwritable path both make printForm return false. A PrintToPdf object on the stack
 * names the output file for the calls made during its lifetime.
 */
#include "platform/ui/FormBase.h"
#include "platform/ui/PrintForm.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace ui;

class TestPrintForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowPrintsToAPdfFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.pdf");
        FormBase form;
        // A twip is 1/1440 inch, so the form is about 8.27 by 5.88 inches.
        form.setFixedSizeTwips(11910, 8460);
        auto* label = new QLabel(QStringLiteral("考生成绩排名"), &form);
        form.placeTwips(label, 600, 600, 4000, 400);
        form.show();

        {
            // The inner scope ends the redirection before the file is read back.
            PrintToPdf toPdf(path);
            QVERIFY(printForm(&form));
        }
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.size() > 1000);
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    void noWindowPrintsNothing()
    {
        QTemporaryDir dir;
        PrintToPdf toPdf(dir.filePath("none.pdf"));
        QVERIFY(!printForm(nullptr));
        QVERIFY(!QFile::exists(dir.filePath("none.pdf")));
    }

    void unwritableOutputReportsFailure()
    {
        QWidget widget;
        widget.resize(100, 80);
        PrintToPdf toPdf("/nonexistent-folder/x/page.pdf");
        QVERIFY(!printForm(&widget));
    }
};

QTEST_MAIN(TestPrintForm)
#include "tst_printform.moc"
