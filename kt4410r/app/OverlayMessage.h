#pragma once
#include "core/TextStores.h"
#include "core/cmcGTex.h"
#include "platform/MessageBoxService.h"

// A message box over the whole overlay entry key, captioned with the program's
// title: the frame's errors, notices and OK/Cancel questions.
inline platform::MsgResult ShowOverlayMessage(cmcGTex& texts, const char* key, platform::MsgIcon icon,
                                              platform::MsgButtons buttons = platform::MsgButtons::Ok)
{
    return platform::MessageBoxes().Show(texts::AppTitle(), texts.GetMessage(key), icon, buttons);
}
