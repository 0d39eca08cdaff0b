// The windows of this folder, registered with the window launcher by their
// class names so that start-up and the other windows open them by name.
#pragma once

void RegisterMainWindows();
