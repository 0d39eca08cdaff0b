/*
 * Builds a frame that starts hidden and lets long-running work write its counters into it. The
 * constructor makes the labels from the Lines table and keeps them by number; the other methods
 * reach them through line(). The lines start without text, so a caller fills them through
 * showCaptions or the setters.
 */
#include "remote/XinXiFrame.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"

#include <QLabel>

#include <cmath>

using namespace ui::colour;

namespace {

constexpr int LineWidth = 5295;
constexpr int LineHeight = 495;

struct LineRow {
    int number;   // n of LabXinXi<n>
    int top;
    unsigned colour;
};

// From top to bottom; LabXinXi8 is the progress line.
constexpr LineRow Lines[] = {
    {1, 960, Blue128}, {2, 1440, Blue128}, {3, 1920, Black}, {4, 2400, Black},
    {7, 2880, Black},   {8, 3360, Red64}, {5, 3840, Blue128}, {6, 4320, Blue128},
};

} // namespace

XinXiFrame::XinXiFrame(const QString& heading, const QStringList& captions, QWidget* parent)
    : QFrame(parent)
    , m_captions(captions)
{
    // Pads a short list with empty strings and cuts a long one, so caption() can index 0 to 7
    // without a check of its own.
    m_captions.resize(8);
    setObjectName(QStringLiteral("FrameXinXi"));
    setFrameShape(QFrame::NoFrame);
    ui::applyLook(this, {.size = 15.75, .family = QStringLiteral("宋体"), .back = Lilac});
    ui::placeTwips(this, 4320, 2760, 5655, 5775);

    const ui::FormRow<XinXiFrame, QLabel> title[] = {
        {&XinXiFrame::LabXinXi, {"LabXinXi", heading, {LineLeft, 240, 5175, LineHeight}, {},
                                 {.size = 18, .bold = true, .fore = Blue192, .align = Qt::AlignCenter}}},
    };
    ui::addFormControls(this, this, title);
    for (const LineRow& row : Lines) {
        // Stored by number, not by row: the fifth row is LabXinXi7 and goes to m_lines[6].
        m_lines[row.number - 1] = ui::addControl<QLabel>(
            this, {QStringLiteral("LabXinXi%1").arg(row.number), {}, {LineLeft, row.top, LineWidth, LineHeight}, {},
                   {.fore = row.colour, .align = Qt::AlignLeft | Qt::AlignVCenter}});
    }
    const ui::FormRow<XinXiFrame, QLabel> foot[] = {
        {&XinXiFrame::LabelCom, {"LabelCom", "隐 藏 该 消 息 框", {LineLeft, 5040, 5175, LineHeight}, {},
                                 {.size = 18, .bold = true, .fore = Red128, .align = Qt::AlignCenter}},
         &XinXiFrame::LabelCom_Click},
    };
    ui::addFormControls(this, this, foot);
    LabelCom->setFrameShape(QFrame::Box);
    hide();
}

QLabel* XinXiFrame::line(int n) const
{
    // 0 or less gives the first line and 9 or more the last, so no number leaves the array.
    return m_lines[std::clamp(n, 1, 8) - 1];
}

QString XinXiFrame::caption(int n) const
{
    return m_captions[std::clamp(n, 1, 8) - 1];
}

void XinXiFrame::setLine(int n, const QString& text)
{
    line(n)->setText(text);
}

void XinXiFrame::setAfterCaption(int n, const QString& text)
{
    setLine(n, caption(n) + text);
}

void XinXiFrame::showCaptions()
{
    for (int n = 1; n <= 8; ++n)
        setLine(n, caption(n));
}

int XinXiFrame::progressLeft() const
{
    return ui::twipsGeometry(line(8)).left();
}

void XinXiFrame::setProgressLeft(int twips)
{
    const QRect place = ui::twipsGeometry(line(8));
    ui::moveTwips(line(8), twips, place.top());
}

void XinXiFrame::paintNow()
{
    if (isVisible())
        repaint();
}

int XinXiFrame::progressStep(int n)
{
    // Rounding brings the total only near 3800: 300 questions give 12.67, so 13 each and 3900 in
    // all. From n = 7600 up the step is 0 and the line stands still.
    return n > 0 ? static_cast<int>(std::lrint(3800.0 / n)) : 0;
}
