// A small study bank for the study tests: a fresh program folder started up
// as the program does, questions written straight into its 总题库, and the
// study query the main window's 顺序学习 hands over; the test doubles and
// control look-ups of the question windows' tests.
#pragma once

#include "LocalRows.h"
#include "TempProgramFolder.h"
#include "WindowTest.h"
#include "core/VokMain.h"
#include "display/ScreenLayout.h"
#include "display/VokSetWeiZhi.h"
#include "platform/db/Db.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowLauncher.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QStringList>
#include <QtTest>

#include <memory>

namespace study_test {

using testsupport::controlOf;
using testsupport::insertRow;
using testsupport::local;
using testsupport::Row;

inline const QString StudyColumns = QStringLiteral(
    "Select 用户号,表情号,信誉度,位置,阶段,类别,性质,难度,排序,发表号,试卷号,问题,选A,选B,选C,选D,选E,"
    "图片,答案,解答,图片2,虚拟金,答对数,答题数,得分数 from 总题库");
inline const QString InOrder = QStringLiteral(" Order by 排序, 发表号 Asc ");

// A question with five option texts, owned by the single-machine user; the
// extra values replace or add columns.
inline void addQuestion(const QString& id, int sort, const QString& kind, const QString& answer, const Row& extra = {})
{
    Row row{{QStringLiteral("发表号"), id},
            {QStringLiteral("排序"), sort},
            {QStringLiteral("用户号"), QStringLiteral("单机用户")},
            {QStringLiteral("性质"), kind},
            {QStringLiteral("答案"), answer},
            {QStringLiteral("问题"), QStringLiteral("题目 ") + id},
            {QStringLiteral("选A"), QStringLiteral("甲")},
            {QStringLiteral("选B"), QStringLiteral("乙")},
            {QStringLiteral("选C"), QStringLiteral("丙")},
            {QStringLiteral("选D"), QStringLiteral("丁")},
            {QStringLiteral("选E"), QStringLiteral("戊")},
            {QStringLiteral("解答"), QString()},
            {QStringLiteral("得分数"), 1}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        row.insert(it.key(), it.value());
    insertRow(QStringLiteral("总题库"), row);
}

// Questions q01 … qNN of one kind, in that order.
inline QStringList addQuestions(int count, const QString& kind = QStringLiteral("2"),
                                const QString& answer = QStringLiteral("C"), const Row& extra = {})
{
    QStringList ids;
    for (int i = 1; i <= count; ++i) {
        const QString id = QStringLiteral("q%1").arg(i, 2, 10, QLatin1Char('0'));
        addQuestion(id, i * 10, kind, answer, extra);
        ids << id;
    }
    return ids;
}

inline int countOf(const QString& id, const QString& column)
{
    return local().scalar(QStringLiteral("SELECT %1 FROM 总题库 WHERE 发表号 = ?").arg(column), {id}).toInt();
}

// A small real picture in the given format ("JPG", "PNG").
inline QByteArray pictureBytes(const char* format, const QColor& colour = Qt::darkCyan)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A fresh program folder, started up, with the study hand-over set for the
// 1024 x 768 layout and the 顺序 order over the whole bank.
class StudyBank {
public:
    StudyBank()
    {
        QVERIFY2(m_folder.isValid(), qPrintable(m_folder.error()));
        ui::LauncherRecorder startUp;   // start-up's main window is not wanted
        RunStartUp(m_folder.path());
        useLayout(1);
        AnswerShowSeconds = 0;
        StudySql = StudyColumns + InOrder;
        StudySqlValues.clear();
        StudyCaption = QStringLiteral("顺序学习  ---  综合学习本地数据库中的所有试题");
    }
    ~StudyBank() { db::clearPool(); }
    StudyBank(const StudyBank&) = delete;
    StudyBank& operator=(const StudyBank&) = delete;

    const TempProgramFolder& folder() const { return m_folder; }

    static void useLayout(int code)
    {
        struct Size {
            int code, width, height;
        };
        static constexpr Size sizes[] = {{1, 15360, 11520}, {2, 19200, 10800}, {3, 19200, 11520},
                                         {6, 20490, 11520}, {8, 21600, 12150}, {10, 24000, 13500},
                                         {12, 28800, 16200}};
        for (const Size& s : sizes) {
            if (s.code == code) {
                LayoutCode = std::uint8_t(code);
                StudyFormWidth = s.width;
                StudyFormHeight = s.height;
            }
        }
    }

private:
    TempProgramFolder m_folder;
};

// What a question window's test installs around the window besides the
// message recorder: the manual clock, the beep counter, a 1920 x 1080 screen
// and the launcher's recorder. Made after the bank and before the window,
// gone after the window.
struct WindowDoubles {
    ui::ManualClock clock;
    ui::BeepCounter beeps;
    ui::ScreenSizeOverride screen{QSize(1920 * 15, 1080 * 15)};
    ui::LauncherRecorder launcher;
};

// The ticked options with their marks, "A√CΧ".
inline QString shownTicks(const QWidget* window)
{
    QString marks;
    for (const char* letter : {"A", "B", "C", "D", "E"}) {
        const auto* tick = controlOf<QLabel>(window, QStringLiteral("Lab%1ok").arg(QLatin1String(letter)));
        if (!tick->isHidden())
            marks += QLatin1String(letter) + tick->text();
    }
    return marks;
}

} // namespace study_test
