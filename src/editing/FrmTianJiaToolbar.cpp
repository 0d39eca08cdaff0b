// The toolbar panel Frame8: sixteen formatting buttons, 53 symbol buttons
// and three symbol pickers, all acting on TargetRichBox.
#include "editing/FrmTianJia.h"

#include "editing/EditorSymbols.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Palette.h"

#include <QComboBox>
#include <QGroupBox>

using namespace ui::colour;

namespace {

// Shared by the size buttons and insertSymbol, so text formatted by either ends up in the same
// font.
const QString RegularFont = QStringLiteral("Times New Roman");

// A formatting button: its row and caption, and the face of a colour button
// (&HBBGGRR) with the caption drawn on it.
struct FormatRow {
    // Besides naming the button, it is compared in buildFormatButtons to find the one whose
    // caption is drawn in italics.
    const char* name;
    const char* caption;
    // Takes one of two values, 240 for the upper row of buttons and 600 for the lower.
    int top;
    const char* tip;
    // Set only for the colour buttons; for the others the empty value is passed on to ui::Look as
    // it is.
    std::optional<unsigned> face = {};
    std::optional<unsigned> fore = {};
};

// The left edges of the eight columns, 360 apart, used by both rows. A row with more than eight
// buttons would need more entries here.
constexpr int FormatLefts[] = {120, 480, 840, 1200, 1560, 1920, 2280, 2640};

// The order is binding: entry i is paired with actions[i] in buildFormatButtons, and the first
// eight entries form the upper row. Moving an entry means moving its action too.
const FormatRow FormatRows[] = {
    {"Comman04", "特", 240, "特大字号28 -- 选中文本的RTF格式"},
    {"Comman05", "大", 240, "大字号24 -- 选中文本的RTF格式"},
    {"Comman06", "常", 240, "常规字号20 -- 选中文本的RTF格式"},
    {"Comman06b", "中", 240, "中等字号17 -- 选中文本的RTF格式"},
    {"Comman06a", "小", 240, "小字号14 -- 选中文本的RTF格式"},
    {"Comman08", "B", 240, "粗体 -- RTF格式按钮"},
    {"Comman09", "I", 240, "斜体 -- RTF格式按钮"},
    {"Comman07", "__", 240, "下划线 -- RTF格式按钮"},
    {"Comman01", "↑", 600, "上标 -- 选中文本的RTF格式"},
    {"Comman02", "⊕", 600, "字体居中 -- 选中文本的RTF格式"},
    {"Comman03", "↓", 600, "下标 -- 选中文本的RTF格式"},
    {"Comman10", "红", 600, "红色--RTF格式按钮", Red},
    {"Command10a", "绿", 600, "绿色--RTF格式按钮", Green192},
    {"Command10b", "蓝", 600, "蓝色--RTF格式按钮", Cyan},
    {"Command10c", "紫", 600, "紫色--RTF格式按钮", Magenta192},
    {"Command10d", "黑", 600, "黑色--RTF格式按钮", Black, White},
};

} // namespace

void FrmTianJia::buildToolbar()
{
    buildFormatButtons();
    buildSymbols();
}

void FrmTianJia::buildFormatButtons()
{
    const std::function<void()> actions[] = {
        [this] { fontSize(28); },    [this] { fontSize(24); },  [this] { fontSize(20); },
        [this] { fontSize(17); },    [this] { fontSize(14); },  [this] { toggleBold(); },
        [this] { toggleItalic(); },  [this] { toggleUnderline(); },
        [this] { superscript(); },   [this] { regularSize(); }, [this] { subscript(); },
        [this] { colour(0xFF0000); }, [this] { colour(0x00FF00); }, [this] { colour(0x0000FF); },
        [this] { colour(0xFF00FF); }, [this] { colour(0x000000); },
    };
    // Catches an entry added on one side only. It compares the counts, not the pairing, so two
    // swapped entries still compile.
    static_assert(std::size(actions) == std::size(FormatRows));
    int column = 0;
    for (std::size_t i = 0; i < std::size(FormatRows); ++i) {
        const FormatRow& row = FormatRows[i];
        // Entry 8, Comman01, opens the lower row at the left edge 120 again. Without the reset
        // column would reach 8, one past the end of FormatLefts.
        if (i == 8)
            column = 0;
        const ui::Look look{.size = 10.5, .bold = true, .family = QStringLiteral("宋体"), .fore = row.fore,
                            .back = row.face, .italic = QByteArray(row.name) == "Comman09"};
        ui::addClickable<ui::DcButton>(this, Frame8,
                                       {QString::fromUtf8(row.name), QString::fromUtf8(row.caption),
                                        {FormatLefts[column++], row.top, SymbolButtonWidth, SymbolButtonHeight},
                                        QString::fromUtf8(row.tip), look},
                                       actions[i]);
    }
}

void FrmTianJia::buildSymbols()
{
    for (const SymbolButtonRow& row : SymbolButtons()) {
        // Captured by value below, so each button keeps its own symbol after the loop has moved
        // on.
        const QString symbol(QChar(row.symbol));
        ui::addClickable<ui::DcButton>(this, Frame8,
                                       {QString::fromUtf8(row.name), symbol,
                                        {row.left, row.top, SymbolButtonWidth, SymbolButtonHeight},
                                        QString::fromUtf8(row.tip)},
                                       [this, symbol] { insertSymbol(symbol); });
    }
    for (const SymbolPickerRow& row : SymbolPickers()) {
        auto* picker = ui::addControl<QComboBox>(
            Frame8, {QString::fromUtf8(row.name), {}, {row.left, SymbolPickerTop, SymbolPickerWidth, SymbolPickerHeight},
                     QString::fromUtf8(row.tip), {.size = SymbolPickerFontSize, .family = QString::fromUtf8(row.font)}});
        picker->addItems(SymbolEntries(row));
        // Filling an empty combo box selects its first entry; -1 takes that back, so the picker
        // starts with nothing chosen.
        picker->setCurrentIndex(-1);
        // activated comes only from the user and also when the entry already shown is picked
        // again, so the same symbol can be inserted twice running. Setting the index in code does
        // not fire it.
        connect(picker, &QComboBox::activated, this, [this, picker](int i) { insertSymbol(picker->itemText(i)); });
    }
}

// ---- formatting -----------------------------------------------------------------------------
// Each acts on the target's selection and leaves the focus on the button.

void FrmTianJia::superscript()
{
    // Size and offset are both read before either is set, because the new pair is worked out from
    // the old pair.
    const CharStep step = SuperscriptStep(m_target->SelFontSize(), m_target->SelCharOffset());
    m_target->setSelFontSize(step.size);
    m_target->setSelCharOffset(step.offset);
}

void FrmTianJia::subscript()
{
    const CharStep step = SubscriptStep(m_target->SelFontSize(), m_target->SelCharOffset());
    m_target->setSelFontSize(step.size);
    m_target->setSelCharOffset(step.offset);
}

// Brings raised or lowered text back to the base line at size 20. Bold, italic, underline and
// colour are not touched.
void FrmTianJia::regularSize()
{
    m_target->setSelFontSize(20);
    m_target->setSelCharOffset(0);
    m_target->setSelFontName(RegularFont);
}

// Unlike regularSize this leaves the offset alone, so a superscript stays raised at its new size.
void FrmTianJia::fontSize(int points)
{
    m_target->setSelFontName(RegularFont);
    m_target->setSelFontSize(points);
}

void FrmTianJia::toggleBold()
{
    // Anything SelBold reports other than true turns bold on; only true turns it off. Italic and
    // underline work the same way.
    m_target->setSelBold(m_target->SelBold() != true);
}

void FrmTianJia::toggleItalic()
{
    m_target->setSelItalic(m_target->SelItalic() != true);
}

void FrmTianJia::toggleUnderline()
{
    m_target->setSelUnderline(m_target->SelUnderline() != true);
}

void FrmTianJia::colour(unsigned rgb)
{
    // The value is read as 0xRRGGBB, so 0xFF0000 is red. This is the reverse of the byte order of
    // the button faces in FormatRows.
    m_target->setSelColor(QColor::fromRgb(rgb));
}

// ---- symbols --------------------------------------------------------------------------------

void FrmTianJia::insertSymbol(const QString& symbol)
{
    // Held in a local so that all the steps below act on one box, even if m_target changes
    // meanwhile.
    RichTextBox* target = m_target;
    // The length before the insertion decides: a full box refuses even over a selection.
    if (target->MaxLength() > 0 && target->Text().size() >= target->MaxLength()) {
        // With a MaxLength of 100, a text of 99 characters still takes a symbol and one of 100 is
        // refused. A MaxLength of 0 skips the test.
        ui::MsgBox(QStringLiteral("插入的字符，将超出输入控件的最大长度限制！"));
        return;
    }
    // Replaces the selection if there is one, otherwise inserts at the caret.
    target->setSelText(symbol);
    // Measured after the insertion so that the selection covers the new symbol too. The font is
    // then set on the whole text, not on the symbol alone.
    const int length = int(target->Text().size());
    target->setSelStart(0);
    target->setSelLength(length);
    target->setSelFontName(RegularFont);
    // Drops the selection, so the next key typed does not overwrite the text. The caret ends up
    // behind the last character, wherever the symbol went in.
    target->setSelStart(length);
    target->setSelLength(0);
    // A hidden or disabled box cannot take the focus; that step is skipped.
    if (target->isVisible() && target->isEnabled())
        target->SetFocus();
}
