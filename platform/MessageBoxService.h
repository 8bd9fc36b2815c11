#pragma once
#include <string>

namespace platform {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgResult { Ok, Cancel, Yes, No, Retry };

// Modal message boxes. The programs use the Qt implementation; tests script
// the answers with testsupport's ScriptedMessageBox.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // defaultButton is the 0-based index of the button that has the focus.
    virtual MsgResult Show(const std::string& caption, const std::string& text, MsgIcon icon,
                           MsgButtons buttons, int defaultButton = 0) = 0;
};

// The service the program installed; fatal when none was installed.
MessageBoxService& MessageBoxes();
// Installs a service (not owned) and returns the previous one; null removes it.
MessageBoxService* SetMessageBoxes(MessageBoxService* service);

}  // namespace platform
