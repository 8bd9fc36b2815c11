#pragma once
#include "platform/MessageBoxService.h"

#include <deque>
#include <string>
#include <vector>

namespace testsupport {

// Records every message box and answers from a script; with the script empty
// it answers the first button (Ok or Yes). Installs itself for its lifetime.
class ScriptedMessageBox : public platform::MessageBoxService {
public:
    struct Shown {
        std::string caption;
        std::string text;
        platform::MsgIcon icon;
        platform::MsgButtons buttons;
        int defaultButton;
    };

    ScriptedMessageBox();
    ~ScriptedMessageBox() override;

    void Answer(platform::MsgResult result) { script_.push_back(result); }
    platform::MsgResult Show(const std::string& caption, const std::string& text, platform::MsgIcon icon,
                             platform::MsgButtons buttons, int defaultButton = 0) override;

    const std::vector<Shown>& History() const { return shown_; }
    void ClearHistory() { shown_.clear(); }

private:
    std::deque<platform::MsgResult> script_;
    std::vector<Shown> shown_;
    platform::MessageBoxService* previous_;
};

}  // namespace testsupport
