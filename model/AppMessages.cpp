#include "model/AppMessages.h"

#include "core/cmcTextSource.h"
#include "platform/MessageBoxService.h"

namespace AppMessages {

namespace {
std::string Caption(cmcTextSource& texts)
{
    return texts.GetLine("GI_Sys_AppTitle", 0);
}
}  // namespace

std::string WholeEntry(cmcTextSource& texts, std::string_view key)
{
    std::string text;
    for (int n = 0;; ++n) {
        std::string line = texts.GetLine(key, n);
        if (!line.empty() && line[0] == '#') {
            return text;
        }
        if (n > 0) {
            text += '\n';
        }
        text += line;
    }
}

bool Confirm(cmcTextSource& texts, std::string_view key)
{
    const auto answer = platform::MessageBoxes().Show(Caption(texts), WholeEntry(texts, key),
                                                      platform::MsgIcon::Warning, platform::MsgButtons::OkCancel);
    // Any answer other than OK, Cancel included, gives false.
    return answer == platform::MsgResult::Ok;
}

void Error(cmcTextSource& texts, std::string_view key)
{
    platform::MessageBoxes().Show(Caption(texts), WholeEntry(texts, key), platform::MsgIcon::Error,
                                  platform::MsgButtons::Ok);
}

}  // namespace AppMessages
