#pragma once

namespace plmb204 {

// What the link engine needs from the window side while it waits: the window
// stays alive because every wait pumps its pending events, and the transfer
// dialog's cancel button and progress bar are reached through here.
class BoardLinkHost {
public:
    virtual ~BoardLinkHost() = default;
    // Runs the pending window events once.
    virtual void ProcessEvents() = 0;
    // True once the user has cancelled the running transfer.
    virtual bool CancelRequested() = 0;
    // One more word has been transferred.
    virtual void StepProgress() = 0;
};

}  // namespace plmb204
