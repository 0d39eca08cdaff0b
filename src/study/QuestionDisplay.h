// The question area of the study windows lives in the display layer, which
// the exam window shares.
#pragma once

#include "display/QuestionDisplay.h"
