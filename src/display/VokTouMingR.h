// Transparent rich-text boxes: the question windows place their question and
// option boxes on a painted background that must show through them.
#pragma once

class QWidget;

// Lets whatever lies beneath the control (the window's background and the
// controls under it) show wherever the control paints nothing of its own.
// For a scroll area such as a rich-text box this covers its viewport too.
// Only the background changes; text colours, fonts and every other setting
// stay. Running it again changes nothing. A null control is ignored.
void MakeWindowTransparent(QWidget* control);
