/*
 * Disables the main form during a clone run, gives it back focus when it is enabled again, and
 * opens the progress window centred over it.
 */
#include "app/qt/QtCloneHost.h"

#include "app/qt/iuiCloneProgress.h"

void QtCloneHost::SetMainFormEnabled(bool enabled)
{
    mainForm_.setEnabled(enabled);
    if (enabled) {
        mainForm_.activateWindow();
        mainForm_.setFocus();
    }
}

std::unique_ptr<indProgressView> QtCloneHost::OpenProgressWindow(indCloneMan& manager)
{
    // Parented to the form's parent widget, not to the form, which stays disabled while the window
    // is open.
    auto window = std::make_unique<iuiCloneProgress>(manager, mainForm_.parentWidget());
    window->CentreOverWidget(mainForm_);
    window->show();
    return window;
}
