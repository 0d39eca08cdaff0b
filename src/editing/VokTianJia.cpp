/*
 * Decides what the question editor loads and how its entries are tidied before they are stored.
 * ChooseEditorMode picks a mode from the shared EditQuestionId and CurrentUser; EditorQuery and
 * EditorCaption then turn that mode into a selection and a title, reading shared state again, so
 * it must not change between the calls. The cleaning, answer and step functions work on their
 * arguments alone. AnswerChoices is the reference for CorrectedAnswer: for the choice kinds, an
 * answer survives only as an entry of that list.
 */
#include "editing/VokTianJia.h"

#include "core/VokGeShi.h"
#include "core/VokJiaMiStr.h"
#include "core/VokMain.h"
#include "core/VokNumber.h"

#include <cmath>
#include <limits>

// ---- the selection ---------------------------------------------------------------

EditorMode ChooseEditorMode()
{
    // A question number wins over a paper number: with both set, the single question opens.
    if (SortsAfterBlank(EditQuestionId))
        return EditorMode::OneQuestion;
    if (SortsAfterBlank(CurrentUser.试卷号))
        return EditorMode::CurrentPaper;
    return EditorMode::OwnQuestions;
}

const QStringList& EditorColumns()
{
    // Split once, on the first call; later calls return a reference to the same list.
    static const QStringList columns = QStringLiteral(
        "用户号,表情号,信誉度,发表日期,修改日期,位置,阶段,类别,性质,难度,试卷号,排序,发表号,近关联,问题,问TXT,图片,"
        "选A,选B,选C,选D,选E,答案,图片2,解答,答题秒数,修改数,答题数,答对数,得分数,上传数,下载数,评价数,评价分,"
        "报错人,报错信息,审核员,审核日期,评金员,虚拟金").split(QLatin1Char(','));
    return columns;
}

db::KeyedQuery EditorQuery(EditorMode mode)
{
    db::KeyedQuery q{QStringLiteral("总题库"), QStringLiteral("发表号"), EditorColumns(), {}, {}};
    const QString order = QStringLiteral(" ORDER BY 排序, 发表号");
    switch (mode) {
    case EditorMode::OneQuestion:
        // The single question needs no ORDER BY. The other two modes append it, and 发表号 settles
        // equal 排序 values.
        q.clause = QStringLiteral("WHERE 发表号 = ?");
        q.params = {EditQuestionId};
        break;
    case EditorMode::CurrentPaper:
        q.clause = QStringLiteral("WHERE 试卷号 = ?") + order;
        q.params = {CurrentUser.试卷号};
        break;
    case EditorMode::OwnQuestions:
        q.clause = QStringLiteral("WHERE 用户号 = ?") + order;
        q.params = {CurrentUser.用户号};
        break;
    }
    return q;
}

QString EditorCaption(EditorMode mode)
{
    switch (mode) {
    case EditorMode::OneQuestion:
        return QStringLiteral("  管理【单条试题记录】");
    case EditorMode::CurrentPaper:
        // The mode comes from CurrentUser.试卷号 but the name from CurrentPaper, so the title fits
        // only while both describe the same paper.
        return QStringLiteral("  《") + CurrentPaper.名称 + QStringLiteral("》");
    case EditorMode::OwnQuestions:
        break;
    }
    return QStringLiteral("  管理【本用户】自己的有关试题");
}

// ---- Save's cleaning -----------------------------------------------------------------

std::optional<int> CleanWholeNumber(const QString& typed, int max)
{
    const QString number = LeadingNumberText(NormalizeInputText(typed));
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const double whole = std::nearbyint(value);   // halves to even
    // Tested while still a double, because converting a value that int cannot hold is undefined.
    // So 3000000000 gives no value, while 120 with max 99 is held to 99 and a value of -3 to 0.
    if (whole < double(std::numeric_limits<int>::min()) || whole > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    // max must be 0 or more, since clamp needs its lower bound not above its upper one.
    return std::clamp(int(whole), 0, max);
}

QString CleanAnswer(int kind, const QString& answer)
{
    if (kind == 14 || kind == 15)
        return NormalizeInputText(answer);
    return TrimBlanks(answer).toUpper();
}

// ---- kinds and answers --------------------------------------------------------------------

namespace {

// Every non-empty set of the first n option letters, by size and then
// alphabetically ("A" … "E", "AB", "AC" … "ABCDE").
QStringList letterSets(int n)
{
    QStringList sets;
    for (int size = 1; size <= n; ++size) {
        // Walk the sets of this size in alphabetical order by their letter positions.
        QVector<int> at(size);
        for (int i = 0; i < size; ++i)
            at[i] = i;
        while (true) {
            QString set;
            for (int i : at)
                set += QChar(u'A' + i);
            sets << set;
            // Find the rightmost position that can still move up, advance it and restart those
            // after it just behind. For n = 4 and size 2, after AD the last position is at its
            // limit 3, so the first goes from 0 to 1 and the last to 2, giving BC. When no
            // position can move, this size is finished.
            int i = size - 1;
            while (i >= 0 && at[i] == n - size + i)
                --i;
            if (i < 0)
                break;
            ++at[i];
            for (int j = i + 1; j < size; ++j)
                at[j] = at[j - 1] + 1;
        }
    }
    return sets;
}

bool isSingleChoice(int kind)
{
    return kind >= 2 && kind <= 7;
}

bool isMultipleChoice(int kind)
{
    return kind >= 8 && kind <= 13;
}

} // namespace

QStringList AnswerChoices(int kind)
{
    static const QStringList five = letterSets(5);
    static const QStringList four = letterSets(4);
    if (kind == 0)
        return {QStringLiteral("E")};
    if (kind == 1)
        return {QStringLiteral("A"), QStringLiteral("B")};
    const bool fiveOptions = kind % 2 == 0;
    // The lists begin with the one-letter sets, so their first 5 or 4 entries are the single
    // choices.
    if (isSingleChoice(kind))
        return (fiveOptions ? five : four).mid(0, fiveOptions ? 5 : 4);
    if (isMultipleChoice(kind))
        return fiveOptions ? five : four;
    return {};
}

QString CorrectedAnswer(int kind, const QString& answer)
{
    if (kind == 0)
        return QStringLiteral("E");
    if (kind == 1)
        return answer == QLatin1String("A") || answer == QLatin1String("B") ? answer : QStringLiteral("A");
    if (isSingleChoice(kind) || isMultipleChoice(kind)) {
        // The entries hold their letters in alphabetical order, so CA is not reordered to AC but
        // replaced by AB. For kind 9, ABE also becomes AB, as E is not among its letters.
        if (AnswerChoices(kind).contains(TrimBlanks(answer)))
            return answer;
        return isSingleChoice(kind) ? QStringLiteral("A") : QStringLiteral("AB");
    }
    return answer;
}

std::optional<QString> KindPointsText(int kind)
{
    // Checked before the cast below, which would turn a negative kind into a huge index.
    if (kind < 0 || kind > 15)
        return std::nullopt;
    return NumberText(TypePoints[std::size_t(kind)]);
}

// ---- superscript and subscript -----------------------------------------------------------

namespace {

constexpr int MinStepSize = 10;
constexpr int MaxRaise = 260;
constexpr int MaxLowering = -90;

int steppedSize(std::optional<double> size)
{
    if (!size)
        return MinStepSize;
    // A size of 24 gives 15; a further step gives 9.375, rounded to 9 and lifted to 10.
    return std::max(RoundHalfEven(*size / 1.6), MinStepSize);
}

} // namespace

CharStep SuperscriptStep(std::optional<double> size, std::optional<int> offset)
{
    const int newSize = steppedSize(size);
    const int was = offset.value_or(0);
    // From size 24 and offset 0, repeated steps give 120, 170, 220 and then 260 in place of 270.
    const int raised = was > 0 ? was + 5 * newSize : 8 * newSize;
    return {newSize, std::min(raised, MaxRaise)};
}

CharStep SubscriptStep(std::optional<double> size, std::optional<int> offset)
{
    const int newSize = steppedSize(size);
    const int was = offset.value_or(0);
    // From size 24 and offset 0, repeated steps give -45, -75 and then -90 in place of -105. A
    // raised offset is not lowered by degrees but goes straight below the line.
    const int lowered = was < 0 ? was - 30 : -3 * newSize;
    return {newSize, std::max(lowered, MaxLowering)};
}
