/*
 * Answers by passing on what the platform layer reports.
 */
#include "core/VokMyNet.h"

#include "platform/ui/NetworkState.h"

bool IsNetConnected()
{
    return ui::internetConnected();
}
