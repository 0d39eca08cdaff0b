// The help window: the program's help document BRX帮助.RTF from the program
// folder, with buttons to the home page and to a web search for a newer
// version.
#pragma once

#include "platform/ui/FormBase.h"

class QLabel;
class RichTextBox;

namespace ui {
class DcButton;
}

class FrmHelp : public ui::FormBase {
    Q_OBJECT
public:
    explicit FrmHelp(QWidget* parent = nullptr);

    // The text shown while the help document is missing or unreadable.
    static QString missingFileText();

private:
    void buildControls();
    void loadDocument();
    void dcButton1_Click();
    void dcButton2_Click();

    QLabel* LabelTop = nullptr;
    ui::DcButton* dcButton1 = nullptr;
    ui::DcButton* dcButton2 = nullptr;
    RichTextBox* RichTextBox1 = nullptr;
};
