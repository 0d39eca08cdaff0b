// Showing stored rich text in a box: hostile values beside a question of 500
// characters. Stored values come from other installations through the central
// bank, so each of these must show about as fast as an ordinary question.
// Names are "<routine>:routine" and "<routine>:baseline"; bench/run.sh prints
// the ratio of the two.
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

const QString Words = QStringLiteral("下列关于计算机网络的说法中，正确的是 which of the following statements ");

QString plainText(int length, bool lineEach = false)
{
    QString text;
    while (text.size() < length)
        text += lineEach ? Words + QLatin1Char('\n') : Words;
    text.truncate(length);
    return text;
}

// RTF as the question editor writes it.
QString storedRtf(const QString& plain)
{
    QTextDocument document;
    document.setPlainText(plain);
    return rtf::write(document);
}

RichTextBox& box()
{
    static RichTextBox* shown = [] {
        auto* b = new RichTextBox;
        b->resize(600, 300);
        b->show();
        return b;
    }();
    return *shown;
}

// Sets the value, lays the document out and paints the box.
void show(benchmark::State& state, const QString& value)
{
    for (auto _ : state) {
        box().setTextRTF(value);
        benchmark::DoNotOptimize(box().document()->documentLayout()->documentSize());
        benchmark::DoNotOptimize(box().grab());
    }
}

void registerPair(const char* routine, std::function<QString()> make)
{
    static const QString question = storedRtf(plainText(500));
    benchmark::RegisterBenchmark((std::string(routine) + ":routine").c_str(),
                                 [make](benchmark::State& state) { show(state, make()); })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark((std::string(routine) + ":baseline").c_str(),
                                 [](benchmark::State& state) { show(state, question); })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    // 450 KB and 900 KB of RTF in one paragraph.
    registerPair("ShowRtfLongParagraph450K", [] { return storedRtf(plainText(110'000)); });
    registerPair("ShowRtfLongParagraph900K", [] { return storedRtf(plainText(220'000)); });
    // 50 MB of paragraph ends.
    registerPair("ShowRtfParagraphEnds50M", [] {
        QString rtf = QStringLiteral("{\\rtf1\\ansi ");
        rtf.reserve(50'000'000);
        while (rtf.size() < 50'000'000)
            rtf += QStringLiteral("\\par ");
        return rtf + QLatin1Char('}');
    });
    // A change of format at every character, and a paragraph for each.
    registerPair("ShowRtfFormatRuns", [] {
        QString rtf = QStringLiteral("{\\rtf1\\ansi ");
        for (int i = 0; i < 200'000; ++i)
            rtf += QStringLiteral("\\fs%1\\b%2 \\u%3?").arg(16 + i % 40).arg(i % 2).arg(0x4E00 + i % 2000);
        return rtf + QLatin1Char('}');
    });
    registerPair("ShowRtfShortParagraphs", [] {
        QString rtf = QStringLiteral("{\\rtf1\\ansi ");
        for (int i = 0; i < 200'000; ++i)
            rtf += QStringLiteral("x\\par ");
        return rtf + QLatin1Char('}');
    });
    // Text that is not RTF: 400,000 characters, in one line and in lines.
    registerPair("ShowPlainText400K", [] { return plainText(400'000); });
    registerPair("ShowPlainLines400K", [] { return plainText(400'000, true); });

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
