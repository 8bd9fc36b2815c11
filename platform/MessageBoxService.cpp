/*
 * Holds the installed message box service as an unowned pointer; asking for it before one is
 * installed ends the program through Fatal.
 */
#include "platform/MessageBoxService.h"

#include "platform/FatalError.h"

namespace platform {
namespace {
MessageBoxService* g_service = nullptr;
}

MessageBoxService& MessageBoxes()
{
    if (g_service == nullptr) {
        Fatal("No message box service installed.");
    }
    return *g_service;
}

MessageBoxService* SetMessageBoxes(MessageBoxService* service)
{
    MessageBoxService* previous = g_service;
    g_service = service;
    return previous;
}

}  // namespace platform
