// The question-number grid of the exam windows: dcButton1(1) … dcButton1(120)
// in four rows of thirty, and the colour legend after LabelTs1 "图例:", the
// sample buttons dcButColor(0) … dcButColor(5) with their captions LabTuLi(0)
// … LabTuLi(5). A question button takes its colour from a legend button, so
// the legend is where the colours live.
#pragma once

#include <QString>

#include <array>
#include <functional>

class QWidget;

namespace ui {
class DcButton;
}

class QuestionGrid {
public:
    static constexpr int MaxQuestions = 120;

    // The legend's entries, in the order of dcButColor(0) … dcButColor(5).
    enum Legend { Unanswered, Answered, Marked, Right, Wrong, NoQuestion };

    // Makes the grid and the legend on the panel (the window's bottom frame),
    // with the legend's colours (&HBBGGRR) in the order above. Every button
    // starts in the Unanswered colour; a click on question button n runs
    // onClick(n). The NoQuestion sample is disabled.
    QuestionGrid(QWidget* panel, const std::array<unsigned, 6>& colours, std::function<void(int)> onClick);

    ui::DcButton* sample(Legend legend) const { return m_samples.at(legend); }

    // Question button n (1 … 120) takes the legend's colour; NoQuestion also
    // disables it.
    void colour(int n, Legend legend) const;
    // Buttons from n on: grey and disabled.
    void noQuestionsFrom(int n) const;

private:
    std::array<ui::DcButton*, MaxQuestions + 1> m_buttons = {};   // 1 … 120
    std::array<ui::DcButton*, 6> m_samples = {};
};
