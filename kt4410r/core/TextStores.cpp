/*
 * Program-wide text stores are reached through two function-local pointers. Texts and HelpTexts
 * return the installed store when one is set; otherwise they return a store opened lazily over the
 * overlay file in the program folder. SetTexts and SetHelpTexts swap the installed pointer and
 * return the old one, so a caller can restore it afterwards.
 */
#include "core/TextStores.h"

#include "platform/FatalError.h"

namespace texts {
namespace {

cmcGTex*& Installed()
{
    // A function-local static is initialised on first call, so it does not depend on the order in
    // which other files' statics are initialised.
    static cmcGTex* store = nullptr;
    return store;
}

cmcHelpGTex*& InstalledHelp()
{
    static cmcHelpGTex* store = nullptr;
    return store;
}

}  // namespace

std::string OverlayPath(const std::string& folder, const std::string& dataId)
{
    return folder + dataId + ".OVL";
}

std::string HelpOverlayPath(const std::string& folder, const std::string& dataId)
{
    return folder + dataId + "H.OVL";
}

cmcGTex& Texts()
{
    if (Installed() != nullptr) {
        return *Installed();
    }
    static cmcGTex fallback;
    // The open runs once, on the first call that finds no installed store. Its result is not
    // checked, so a failed open still returns the fallback.
    static const bool opened = fallback.Open(OverlayPath(platform::ProgramFolder(), kDataId));
    (void)opened;
    return fallback;
}

cmcHelpGTex& HelpTexts()
{
    if (InstalledHelp() != nullptr) {
        return *InstalledHelp();
    }
    static cmcHelpGTex fallback;
    static const bool opened = fallback.Open(HelpOverlayPath(platform::ProgramFolder(), kDataId));
    (void)opened;
    return fallback;
}

cmcGTex* SetTexts(cmcGTex* store)
{
    cmcGTex* previous = Installed();
    Installed() = store;
    return previous;
}

cmcHelpGTex* SetHelpTexts(cmcHelpGTex* store)
{
    cmcHelpGTex* previous = InstalledHelp();
    InstalledHelp() = store;
    return previous;
}

std::string AppTitle()
{
    return Texts().Get("GI_Sys_AppTitle");
}

std::string FillFirst(std::string text, const char* placeholder, const std::string& value)
{
    const size_t at = text.find(placeholder);
    if (at != std::string::npos) {
        // Exactly two characters are replaced, the length of "%s" or "%d". Text without the
        // placeholder comes back unchanged.
        text.replace(at, 2, value);
    }
    return text;
}

}  // namespace texts
