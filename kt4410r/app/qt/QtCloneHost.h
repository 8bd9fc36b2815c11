#pragma once
#include "app/indCloneHost.h"

class QWidget;

// The clone manager's windows on Qt: the main form is disabled during a run
// and the progress window is centred over it.
class QtCloneHost : public indCloneHost {
public:
    explicit QtCloneHost(QWidget& mainForm) : mainForm_(mainForm) {}

    void SetMainFormEnabled(bool enabled) override;
    std::unique_ptr<indProgressView> OpenProgressWindow(indCloneMan& manager) override;

private:
    QWidget& mainForm_;
};
