// The online exam window on a central bank of its own: examinee e1 of
// category K (password 55, 90 minutes) with a small question set written as
// the database owner, logged in as the exam login leaves him, and the test
// doubles around the window (manual clock, message recorder, beep counter).
#pragma once

#include "ExamFixture.h"
#include "WindowTest.h"
#include "exams/FrmKsKaoShi.h"
#include "platform/ui/Beep.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageRecorder.h"
#include "exams/VokSqlKuExam.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace exams_test {

// Colours of the grid, &HBBGGRR.
constexpr unsigned Unanswered = 16751432;
constexpr unsigned Answered = 16761087;
constexpr unsigned Marked = 16711680;
constexpr unsigned RightColour = 65280;
constexpr unsigned WrongColour = 255;
constexpr unsigned NoQuestion = 8421504;

// A small real picture.
inline QByteArray jpegBytes(const QColor& colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

struct SetQuestion {
    QString id;
    QString kind;
    QString answer;
    double points = 1;
    QString picture = {};     // type word
    QByteArray bytes = {};    // no value when empty
};

// The small set: kinds 0, 1, 2, 8, 9, 10, 14 and 16, then a jpg question
// and one whose picture has no bytes, at positions 1 to 10.
inline QList<SetQuestion> smallSet()
{
    return {
        {QStringLiteral("X0"), QStringLiteral("0"), QStringLiteral("E"), 0.5},
        {QStringLiteral("X1"), QStringLiteral("1"), QStringLiteral("A")},
        {QStringLiteral("X2"), QStringLiteral("2"), QStringLiteral("C"), 1, QStringLiteral("jpg"), jpegBytes(Qt::red)},
        {QStringLiteral("X8"), QStringLiteral("8"), QStringLiteral("ABCDE"), 2},
        {QStringLiteral("X9"), QStringLiteral("9"), QStringLiteral("ABCD"), 2},
        {QStringLiteral("X10"), QStringLiteral("10"), QStringLiteral("ACE"), 2},
        {QStringLiteral("X14"), QStringLiteral("14"), QStringLiteral("ab"), 2},
        {QStringLiteral("X16"), QStringLiteral("16"), QStringLiteral("A")},
        {QStringLiteral("P1"), QStringLiteral("2"), QStringLiteral("A"), 1, QStringLiteral("jpg"), jpegBytes(Qt::green)},
        {QStringLiteral("P2"), QStringLiteral("2"), QStringLiteral("B"), 1, QStringLiteral("jpg")},
    };
}

class ExamWindowTest : public QObject, public testsupport::WindowTest<FrmKsKaoShi> {
protected:
    // Call from init(); check QTest::currentTestFailed() after it.
    void setUpExam()
    {
        ui::installFontSubstitutions();
        m_db = std::make_unique<ExamServer>();
        BRX_REQUIRE_EXAMS(*m_db);
        QVERIFY(m_pictures.isValid());
        ExamPicFolder = m_pictures.path() + QStringLiteral("/KsPicS/");
        m_clock = std::make_unique<ui::ManualClock>();
        m_messages = std::make_unique<ui::MessageRecorder>();
        m_beeps = std::make_unique<ui::BeepCounter>();
        m_db->addCategory(QStringLiteral("K"), QStringLiteral(" "));
        m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("55"));
        m_db->exec(QStringLiteral("UPDATE 考生表 SET 姓名 = '张三', 考试分钟 = 90, 已用分钟 = 0"));
        ui::setBusyPointer(false);
    }

    void tearDownExam()
    {
        closeWindow();
        m_beeps.reset();
        m_messages.reset();
        m_clock.reset();
        m_db.reset();
        db::clearPool();
    }

    // Writes the questions into 总题库 and e1's set in their order.
    void addSet(const QList<SetQuestion>& questions) const
    {
        int position = 0;
        for (const SetQuestion& q : questions) {
            m_db->exec(QStringLiteral("INSERT INTO 总题库 (发表号, 性质, 答案, 得分数, 答题秒数, 问题, 选A, 选B, 选C, 选D, 选E,"
                                      " 图片, 位图, 位置, 阶段, 类别, 难度, 试卷号)"
                                      " VALUES (?, ?, ?, ?, 30, ?, '甲项', '乙项', '丙项', '丁项', '戊项', ?, ?, '01', '02',"
                                      " '03', '04', 'PAPER1')"),
                       {q.id, q.kind, q.answer, q.points, QStringLiteral("第 %1 题：%2 类的问题").arg(position + 1).arg(q.kind),
                        q.picture.isEmpty() ? QVariant() : QVariant(q.picture),
                        q.bytes.isEmpty() ? QVariant() : QVariant(q.bytes)});
            m_db->exec(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号, 性质, 正确答案, 得分数, 顺序号)"
                                      " VALUES ('K', 'e1', ?, ?, ?, ?, ?)"),
                       {q.id, q.kind, q.answer, q.points, ++position});
        }
        m_db->exec(QStringLiteral("UPDATE 考生表 SET 总题数 = ? WHERE 考试人 = 'e1'"), {position});
    }

    // The server refuses every marking of e1 (a change of 总题分) until the
    // trigger refuse_marking is dropped.
    void refuseMarking() const
    {
        m_db->exec(QStringLiteral("UPDATE 考生表 SET 总题分 = -1"));
        m_db->exec(QStringLiteral("CREATE FUNCTION refuse_marking() RETURNS trigger LANGUAGE plpgsql AS $$"
                                  " BEGIN IF NEW.总题分 IS DISTINCT FROM OLD.总题分 THEN RAISE EXCEPTION 'no marking';"
                                  " END IF; RETURN NEW; END $$"));
        m_db->exec(QStringLiteral("CREATE TRIGGER refuse_marking BEFORE UPDATE ON 考生表"
                                  " FOR EACH ROW EXECUTE FUNCTION refuse_marking()"));
    }

    // e1 as the exam login leaves him.
    void logIn() const
    {
        QVERIFY(LoginExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("55")));
        ServerToday = Now();
    }

    FrmKsKaoShi* openExam()
    {
        logIn();
        return open();
    }

    // e1's row of 考题库 at the position, as the server holds it.
    QVariant stored(int position, const QString& column = QStringLiteral("考试回答")) const
    {
        return m_db->scalar(QStringLiteral("SELECT %1 FROM 考题库 WHERE 考试人 = 'e1' AND 顺序号 = ?").arg(column),
                            {position});
    }
    QVariant examinee(const QString& column) const
    {
        return m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), column);
    }

    int shownPosition() const { return m_window->rows().AbsolutePosition(); }
    unsigned gridColour(int n) { return ui::backColour(control<QWidget>(QStringLiteral("dcButton1"), n)); }
    QLabel* label(int index) { return control<QLabel>(QStringLiteral("lblLabels"), index); }
    ui::DcButton* button(const QString& name) { return control<ui::DcButton>(name); }
    void clickOption(QChar letter) { m_window->OptionClick(letter.unicode() - u'A'); }
    void goTo(int n) { click(QStringLiteral("dcButton1"), n); }
    // One exam minute on the clock.
    void passMinute() { m_clock->advanceSeconds(60); }

    // The ticked options with their marks, "A√CΧ".
    QString shownTicks()
    {
        QString marks;
        for (const char* letter : {"A", "B", "C", "D", "E"}) {
            const auto* tick = control<QLabel>(QStringLiteral("Lab%1ok").arg(QLatin1String(letter)));
            if (!tick->isHidden())
                marks += QLatin1String(letter) + tick->text();
        }
        return marks;
    }

    std::unique_ptr<ExamServer> m_db;
    std::unique_ptr<ui::ManualClock> m_clock;
    std::unique_ptr<ui::BeepCounter> m_beeps;
    QTemporaryDir m_pictures;
};

} // namespace exams_test
