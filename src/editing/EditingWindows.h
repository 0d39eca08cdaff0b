// The windows of this folder, registered with the window launcher by their
// class names so that the main window and the other windows open them by name.
#pragma once

void RegisterEditingWindows();
