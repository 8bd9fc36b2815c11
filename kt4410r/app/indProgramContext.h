#pragma once
#include "app/indEnviron.h"
#include "app/indMain.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"

#include <memory>
#include <string>

// KT4410R's program-wide objects, built in this order and destroyed in the
// reverse: the settings and single-instance guard, the overlay text store,
// the help text store, the event bus, the main logic. The stores are
// installed as the program's texts for the context's life. The timer host
// and message boxes must be installed before.
class indProgramContext {
public:
    static constexpr const char* kLockName = "Tyvo QS-L7410 APP Exclusive Mutex";
    static constexpr const char* kKeyPath = "Software\\Tyvo\\QS-L7410";

    indProgramContext(const std::string& lockPath, std::unique_ptr<indSettingsStore> store, platform::Size screen,
                      std::unique_ptr<platform::SerialPort> port = nullptr);
    ~indProgramContext();
    indProgramContext(const indProgramContext&) = delete;
    indProgramContext& operator=(const indProgramContext&) = delete;

    indEnviron& Environ() { return environ_; }
    cmcGTex& Texts() { return texts_; }
    cmcHelpGTex& HelpTexts() { return help_; }
    cmcEvMan& Events() { return events_; }
    indMain& Main() { return *main_; }

private:
    indEnviron environ_;
    cmcGTex texts_;
    cmcHelpGTex help_;
    cmcEvMan events_;
    std::unique_ptr<indMain> main_;
    cmcGTex* previousTexts_ = nullptr;
    cmcHelpGTex* previousHelp_ = nullptr;
};
