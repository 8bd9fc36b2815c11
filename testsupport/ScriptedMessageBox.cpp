/*
 * Replaces the message box service for a test: the constructor installs this object and keeps the
 * one it replaced, the destructor restores that one, and Show records every call before answering
 * from the script.
 */
#include "testsupport/ScriptedMessageBox.h"

namespace testsupport {

ScriptedMessageBox::ScriptedMessageBox() : previous_(platform::SetMessageBoxes(this)) {}

ScriptedMessageBox::~ScriptedMessageBox()
{
    platform::SetMessageBoxes(previous_);
}

platform::MsgResult ScriptedMessageBox::Show(const std::string& caption, const std::string& text,
                                             platform::MsgIcon icon, platform::MsgButtons buttons,
                                             int defaultButton)
{
    shown_.push_back({caption, text, icon, buttons, defaultButton});
    if (!script_.empty()) {
        auto answer = script_.front();
        script_.pop_front();
        return answer;
    }
    // With the script empty: Yes for yes/no boxes, Retry for retry/cancel, Ok otherwise.
    return buttons == platform::MsgButtons::YesNo || buttons == platform::MsgButtons::YesNoCancel
               ? platform::MsgResult::Yes
               : (buttons == platform::MsgButtons::RetryCancel ? platform::MsgResult::Retry : platform::MsgResult::Ok);
}

}  // namespace testsupport
