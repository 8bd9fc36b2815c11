/*
 * Builds message text from overlay entries and shows it: EntryText joins the lines of an entry
 * with line feeds, and ErrorBox shows that text in an error box with OK, captioned with the
 * program title.
 */
#include "model/AppMessages.h"

#include "core/cmcTextSource.h"
#include "model/ConvEnv.h"
#include "platform/MessageBoxService.h"

namespace AppMessages {

std::string EntryText(const ConvEnv& env, std::string_view key)
{
    std::string text;
    for (const auto& line : EntryLines(env, key)) {
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

void ErrorBox(const ConvEnv& env, std::string_view key)
{
    platform::MessageBoxes().Show(env.texts.GetLine("GI_Sys_AppTitle", 0), EntryText(env, key),
                                  platform::MsgIcon::Error, platform::MsgButtons::Ok);
}

}  // namespace AppMessages
