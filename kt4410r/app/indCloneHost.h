#pragma once
#include <memory>

class indCloneMan;

// The clone manager's progress window, as the manager sees it.
class indProgressView {
public:
    virtual ~indProgressView() = default;
    // Draw the bar again from the manager's progress.
    virtual void Repaint() = 0;
};

// What the clone manager needs of the application's windows. The program's
// frame implements it with Qt; tests use a fake.
class indCloneHost {
public:
    virtual ~indCloneHost() = default;
    // Disables the main form while a run is under way; enabling it again also
    // gives it the focus.
    virtual void SetMainFormEnabled(bool enabled) = 0;
    // Makes and shows the progress window over the main form. A window
    // destroyed by other means calls indCloneMan::ProgressWindowGone first.
    virtual std::unique_ptr<indProgressView> OpenProgressWindow(indCloneMan& manager) = 0;
};
