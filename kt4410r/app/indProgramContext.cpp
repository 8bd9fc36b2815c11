/*
 * Builds the environment, then installs the context's text stores as the program-wide ones while
 * keeping the previous ones. The main logic is created only in the first instance, so Main() needs
 * main_ to be set.
 */
#include "app/indProgramContext.h"

#include "core/TextStores.h"

indProgramContext::indProgramContext(const std::string& lockPath, std::unique_ptr<indSettingsStore> store,
                                     platform::Size screen, std::unique_ptr<platform::SerialPort> port)
    : environ_(lockPath, std::move(store), screen)
{
    previousTexts_ = texts::SetTexts(&texts_);
    previousHelp_ = texts::SetHelpTexts(&help_);
    // A second copy ends at once; it needs nothing more.
    if (environ_.IsFirstInstance()) {
        main_ = std::make_unique<indMain>(environ_, texts_, help_, events_, std::move(port));
    }
}

indProgramContext::~indProgramContext()
{
    // The main logic goes first, while the stores it was given are still installed.
    main_.reset();
    texts::SetHelpTexts(previousHelp_);
    texts::SetTexts(previousTexts_);
}
