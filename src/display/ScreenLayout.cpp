/*
 * Picks the largest preset window size that the screen can hold. The screen's twips become pixels,
 * each dimension is snapped to a common size, and the first preset that fits in both directions
 * sets the shared layout code and form size.
 */
#include "display/ScreenLayout.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "display/VokSetWeiZhi.h"

#include <array>
#include <cstdint>

int AnswerShowSeconds = 0;

namespace {

struct StudySize {
    std::uint8_t code;
    int width;    // pixels
    int height;
};

// Largest first: the first size that fits the snapped screen is taken.
constexpr std::array<StudySize, 6> FittingOrder = {{
    {12, 1920, 1080}, {10, 1600, 900}, {8, 1440, 810}, {6, 1366, 768}, {3, 1280, 768}, {2, 1280, 720},
}};
constexpr StudySize Smallest = {1, 1024, 768};

struct SnapRule {
    int above;
    int snapped;
};

// A measurement just below a listed size counts as that size, so a screen
// of 1360 pixels takes the 1366 layout.
constexpr std::array<SnapRule, 6> WidthRules = {{
    {1900, 1920}, {1580, 1600}, {1410, 1440}, {1350, 1366}, {1250, 1280}, {1000, 1024},
}};
constexpr std::array<SnapRule, 7> HeightRules = {{
    {1180, 1200}, {1050, 1080}, {980, 1000}, {880, 900}, {790, 810}, {750, 768}, {700, 720},
}};

template <std::size_t N>
int snap(int measured, const std::array<SnapRule, N>& rules, int otherwise)
{
    for (const SnapRule& rule : rules) {
        // The test is strict: 1350 falls through to 1280, while 1351 gives 1366. The first match
        // wins, so the rules must run from high to low.
        if (measured > rule.above)
            return rule.snapped;
    }
    return otherwise;
}

StudySize sizeForScreen(int widthPixels, int heightPixels)
{
    // A width of 1000 or less counts as 800, which no entry of FittingOrder fits, so Smallest is
    // taken even though it is wider than the screen.
    const int width = snap(widthPixels, WidthRules, 800);
    const int height = snap(heightPixels, HeightRules, 600);
    // A screen of 1680 x 1050 snaps to 1600 x 1000 and takes code 10.
    for (const StudySize& size : FittingOrder) {
        if (size.width <= width && size.height <= height)
            return size;
    }
    return Smallest;
}

} // namespace

void AutoPickScreenLayout()
{
    const QSize screen = ui::screenSizeTwips();
    const int width = screen.width() > 0 ? ui::twipsToPixels(screen.width()) : 1920;
    const int height = screen.height() > 0 ? ui::twipsToPixels(screen.height()) : 1080;
    const StudySize size = sizeForScreen(width, height);
    LayoutCode = size.code;
    StudyFormWidth = ui::pixelsToTwips(size.width);
    StudyFormHeight = ui::pixelsToTwips(size.height);
}
