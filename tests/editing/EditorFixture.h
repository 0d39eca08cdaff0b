// The small bank the question editor's tests run on, and a driver that finds
// the editor's controls by name.
//
//   paper E1 "编辑卷", codes 1001/20/2001/8/3, the current paper, questions
//     E1-1  排序 10  kind 2   answer "C"    question picture (png), points 3
//     E1-2  排序 20  kind 8   answer "ACE"
//     E1-3  排序 30  kind 1   answer "B", options " 正确 -- Yes" and " 错误 -- No"
//     E1-4  排序 40  kind 14  answer "abc"  explanation picture (png)
//     E1-5  排序 50  kind 0   answer "E"
//   paper E2 "空卷" without questions
//   Z-1   zhang's question in no paper
// Texts are stored plain (a value that is no RTF shows as plain text), so a
// test reads them back as they were written.
#pragma once

#include "PaperFixture.h"
#include "WindowTest.h"
#include "core/VokMain.h"
#include "editing/FrmTianJia.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageRecorder.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace editorfixture {

using namespace fixture;

// 2024-03-01 08:00:10: new questions of 单机用户 are 单机用户20240301I001.
inline QDateTime clockStart()
{
    return QDateTime(QDate(2024, 3, 1), QTime(8, 0, 10));
}
inline const QString NewId = QStringLiteral("单机用户20240301I001");

inline QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QByteArray imageBytes(const char* format, int width = 64, int height = 48)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    return encoded(image, format);
}

inline void addQuestion(const QString& id, const QString& paper, int order, const QString& kind, const Row& more = {})
{
    Row row{{QStringLiteral("发表号"), id},
            {QStringLiteral("试卷号"), paper},
            {QStringLiteral("用户号"), QStringLiteral("单机用户")},
            {QStringLiteral("排序"), order},
            {QStringLiteral("性质"), kind},
            {QStringLiteral("位置"), QStringLiteral("1001")},
            {QStringLiteral("阶段"), QStringLiteral("20")},
            {QStringLiteral("类别"), QStringLiteral("2001")},
            {QStringLiteral("难度"), QStringLiteral("3")},
            {QStringLiteral("问题"), QStringLiteral("问题 ") + id},
            {QStringLiteral("选A"), QStringLiteral("甲")},
            {QStringLiteral("选B"), QStringLiteral("乙")},
            {QStringLiteral("选C"), QStringLiteral("丙")},
            {QStringLiteral("选D"), QStringLiteral("丁")},
            {QStringLiteral("选E"), QStringLiteral("戊")},
            {QStringLiteral("解答"), QStringLiteral("解答 ") + id}};
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        row.insert(it.key(), it.value());
    insertRow(QStringLiteral("总题库"), row);
}

inline void addEditorQuestions()
{
    addPaper(QStringLiteral("E1"), QStringLiteral("编辑卷"), 10, 0,
             {{QStringLiteral("位置"), QStringLiteral("1001")},
              {QStringLiteral("阶段"), QStringLiteral("20")},
              {QStringLiteral("类别"), QStringLiteral("2001")},
              {QStringLiteral("性质"), QStringLiteral("8")},
              {QStringLiteral("难度"), QStringLiteral("3")}});
    addPaper(QStringLiteral("E2"), QStringLiteral("空卷"), 20, 0);
    addQuestion(QStringLiteral("E1-1"), QStringLiteral("E1"), 10, QStringLiteral("2"),
                {{QStringLiteral("答案"), QStringLiteral("C")},
                 {QStringLiteral("图片"), QStringLiteral("png")},
                 {QStringLiteral("位图"), imageBytes("PNG")},
                 {QStringLiteral("得分数"), 3}});
    addQuestion(QStringLiteral("E1-2"), QStringLiteral("E1"), 20, QStringLiteral("8"), {{QStringLiteral("答案"), QStringLiteral("ACE")}});
    addQuestion(QStringLiteral("E1-3"), QStringLiteral("E1"), 30, QStringLiteral("1"),
                {{QStringLiteral("答案"), QStringLiteral("B")},
                 {QStringLiteral("选A"), QStringLiteral(" 正确 -- Yes")},
                 {QStringLiteral("选B"), QStringLiteral(" 错误 -- No")},
                 {QStringLiteral("选C"), QString()},
                 {QStringLiteral("选D"), QString()},
                 {QStringLiteral("选E"), QString()}});
    addQuestion(QStringLiteral("E1-4"), QStringLiteral("E1"), 40, QStringLiteral("14"),
                {{QStringLiteral("答案"), QStringLiteral("abc")},
                 {QStringLiteral("图片2"), QStringLiteral("png")},
                 {QStringLiteral("位图2"), imageBytes("PNG")}});
    addQuestion(QStringLiteral("E1-5"), QStringLiteral("E1"), 50, QStringLiteral("0"), {{QStringLiteral("答案"), QStringLiteral("E")}});
    addQuestion(QStringLiteral("Z-1"), QStringLiteral(""), 10, QStringLiteral("2"), {{QStringLiteral("用户号"), QStringLiteral("zhang")}});
}

inline QVariant question(const QString& id, const QString& column)
{
    return scalar(QStringLiteral("SELECT %1 FROM 总题库 WHERE 发表号 = ?").arg(column), {id});
}

inline int questionCount()
{
    return count(QStringLiteral("SELECT COUNT(*) FROM 总题库"));
}

// The editor's world: a started bank with the editor's questions, E1 the
// current paper of 单机用户 at credit level 1, the manual clock and the
// message recorder.
class EditorBank {
public:
    bool start()
    {
        m_bank = std::make_unique<Bank>();
        if (!m_bank->start()) {
            qWarning("no bank: %s", qPrintable(m_bank->error()));
            return false;
        }
        addEditorQuestions();
        CurrentUser.用户号 = QStringLiteral("单机用户");
        CurrentUser.信誉度 = 1;
        CurrentUser.试卷号 = QStringLiteral("E1");
        EditQuestionId.clear();
        m_clock = std::make_unique<ui::ManualClock>(clockStart());
        m_messages = std::make_unique<ui::MessageRecorder>();
        return true;
    }
    ui::MessageRecorder& messages() { return *m_messages; }
    ui::ManualClock& clock() { return *m_clock; }
    const TempProgramFolder& folder() const { return m_bank->folder(); }

private:
    std::unique_ptr<Bank> m_bank;
    std::unique_ptr<ui::ManualClock> m_clock;
    std::unique_ptr<ui::MessageRecorder> m_messages;
};

// The open editor, its controls by name. The editor's world keeps the
// message recorder: one test may open the editor more than once.
class Editor : public testsupport::WindowTest<FrmTianJia> {
public:
    Editor() { open(); }

    QLineEdit* field(int i) const { return control<QLineEdit>(QStringLiteral("txtFields(%1)").arg(i)); }
    QString text(int i) const { return field(i)->text(); }
    RichTextBox* rich(int i) const { return control<RichTextBox>(QStringLiteral("RichTextBox%1").arg(i)); }
    QPushButton* button(const QString& name) const { return control<QPushButton>(name); }
    QString id() const { return text(5); }
    QString position() const { return control<QLineEdit>(QStringLiteral("TextJiLu"))->text(); }
    QString total() const { return control<QLabel>(QStringLiteral("LabJiLu"))->text(); }
    bool browsing() const { return button(QStringLiteral("cmdUpdate"))->isHidden(); }

    // Picks an entry of a drop-down list as the user does.
    void pick(const QString& combo, const QString& entry) const
    {
        auto* list = control<QComboBox>(combo);
        const int i = list->findText(entry);
        QVERIFY2(i >= 0, qPrintable(combo + QLatin1Char(' ') + entry));
        list->setCurrentIndex(i);
        Q_EMIT list->activated(i);
    }
    void pickKind(const QString& name) const { pick(QStringLiteral("ComboDrop(4)"), name); }
    void goTo(const QString& typed) const
    {
        control<QLineEdit>(QStringLiteral("TextJiLu"))->setText(typed);
        click(QStringLiteral("cmdRefresh"));
    }
    QStringList entries(const QString& combo) const
    {
        QStringList list;
        auto* c = control<QComboBox>(combo);
        for (int i = 0; i < c->count(); ++i)
            list << c->itemText(i);
        return list;
    }
};

} // namespace editorfixture
