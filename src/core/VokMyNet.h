// The network test asked before network work.
#pragma once

// True when the system reports a connection to the internet.
bool IsNetConnected();
