// The study window's size, chosen on the main window: automatically from the
// screen's size, or one of the fixed sizes. The chosen values (LayoutCode,
// StudyFormWidth, StudyFormHeight) live with the layout table; the answer
// display time lives here. None of them is stored.
#pragma once

// Seconds the study window keeps the explanation after an answer; 0 at start.
extern int AnswerShowSeconds;

// Measures the screen (its size in twips through the screen service) and
// sets LayoutCode, StudyFormWidth and StudyFormHeight to the largest study
// size that fits it, 1024 x 768 at least. A dimension that cannot be read
// counts as 1920 wide or 1080 high.
void AutoPickScreenLayout();
