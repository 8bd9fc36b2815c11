#pragma once
#include "platform/MessageBoxService.h"

class QWidget;

namespace platform {

// Message boxes as QMessageBox, owned by the given main window when set.
class QtMessageBox : public MessageBoxService {
public:
    void SetOwner(QWidget* owner) { owner_ = owner; }
    MsgResult Show(const std::string& caption, const std::string& text, MsgIcon icon, MsgButtons buttons,
                   int defaultButton = 0) override;

private:
    QWidget* owner_ = nullptr;
};

// Installs a fatal handler that shows the error box (caption: program file
// name, error icon) owned by the given window, then lets the process end.
void InstallQtFatalHandler(QWidget* owner);

}  // namespace platform
