/*
 * Builds the numbered question buttons and the colour legend on a panel, then recolours question
 * buttons on request. The constructor makes the controls and keeps pointers to them in two arrays.
 * Later calls read a legend sample's present back colour and put it on a question button, so a
 * sample recoloured meanwhile affects later calls but not buttons already coloured.
 */
#include "display/QuestionGrid.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"

#include <QLabel>

#include <algorithm>

namespace {

constexpr int GridColumns = 30;
// Four row tops with 30 columns give exactly the 120 places of MaxQuestions; more questions need
// more entries here, or the row index runs past the end.
constexpr int GridRowTops[] = {80, 440, 800, 1160};
constexpr int GridLeft = 120;
constexpr int GridStep = 480;
// Wider than GridStep by 15, so neighbouring buttons overlap by that much.
constexpr int ButtonWidth = 495;
constexpr int ButtonHeight = 315;

constexpr int LegendTop = 1500;
constexpr int LegendLeft = 780;
constexpr int LegendStep = 1500;
constexpr int LegendCaptionOffset = 555;

const char16_t* const LegendCaptions[] = {u"未答题", u"已答题", u"标记题", u"正确题", u"错误题", u"无题"};
const char* const LegendNumbers[] = {"6", "16", "26", "36", "46", "106"};

QFont gridFont()
{
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(10.5);
    return f;
}

ui::DcButton* addGridButton(QWidget* panel, const ui::ControlRow& row)
{
    auto* button = ui::addControl<ui::DcButton>(panel, row);
    button->setFont(gridFont());
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

QuestionGrid::QuestionGrid(QWidget* panel, const std::array<unsigned, 6>& colours, std::function<void(int)> onClick)
{
    for (int n = 1; n <= MaxQuestions; ++n) {
        // Counting from zero makes the split work: n = 30 gives row 0, column 29, and n = 31 gives
        // row 1, column 0.
        const int row = (n - 1) / GridColumns;
        const int column = (n - 1) % GridColumns;
        auto* button = addGridButton(panel, {ui::arrayName(QStringLiteral("dcButton1"), n), QString::number(n),
                                             {GridLeft + GridStep * column, GridRowTops[row], ButtonWidth, ButtonHeight},
                                             {}, {.back = colours[Unanswered]}});
        // The lambda holds its own copies of n and onClick, since both are gone from here when a
        // click comes.
        QObject::connect(button, &ui::DcButton::clicked, button, [onClick, n] { onClick(n); });
        m_buttons[n] = button;
    }

    // The captions stand as high as the samples, centred beside them.
    ui::addControl<QLabel>(
        panel, {QStringLiteral("LabelTs1"), QStringLiteral("图例:"), {GridLeft, LegendTop, 660, ButtonHeight}});
    for (int k = 0; k < 6; ++k) {
        const int left = LegendLeft + LegendStep * k;
        m_samples[k] = addGridButton(panel, {ui::arrayName(QStringLiteral("dcButColor"), k),
                                             QString::fromLatin1(LegendNumbers[k]),
                                             {left, LegendTop, ButtonWidth, ButtonHeight}, {}, {.back = colours[k]}});
        ui::addControl<QLabel>(panel, {ui::arrayName(QStringLiteral("LabTuLi"), k), QString::fromUtf16(LegendCaptions[k]),
                                       {left + LegendCaptionOffset, LegendTop, 900, ButtonHeight}});
    }
    m_samples[NoQuestion]->setEnabled(false);
}

void QuestionGrid::colour(int n, Legend legend) const
{
    // Slot 0 of m_buttons stays null, so this test also keeps n = 0 from reaching a null pointer.
    if (n < 1 || n > MaxQuestions)
        return;
    m_buttons[n]->setBackColor(m_samples[legend]->backColor());
    if (legend == NoQuestion)
        m_buttons[n]->setEnabled(false);
}

void QuestionGrid::noQuestionsFrom(int n) const
{
    // A start below 1 counts as 1; a start of 121, after a full set, colours nothing.
    for (int i = std::max(n, 1); i <= MaxQuestions; ++i)
        colour(i, NoQuestion);
}
