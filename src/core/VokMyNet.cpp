#include "VokMyNet.h"

#include "NetworkState.h"

bool IsNetConnected()
{
    return ui::internetConnected();
}
