// The windows of this folder, registered with the window launcher by their
// class names so that the main window opens them by name.
#pragma once

void RegisterRemoteWindows();
