/*
 * Holds the installed timer host as an unowned pointer; asking for it while none is set ends the
 * program through Fatal.
 */
#include "platform/TimerHost.h"

#include "platform/FatalError.h"

namespace platform {
namespace {
TimerHost* g_host = nullptr;
}

TimerHost& CurrentTimerHost()
{
    if (g_host == nullptr) {
        Fatal("No timer host installed.");
    }
    return *g_host;
}

TimerHost* SetCurrentTimerHost(TimerHost* host)
{
    TimerHost* previous = g_host;
    g_host = host;
    return previous;
}

}  // namespace platform
