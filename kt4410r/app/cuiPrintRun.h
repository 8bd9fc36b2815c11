#pragma once
#include "app/cuiPrintJob.h"

#include <memory>
#include <optional>

class cmcTextSource;
class cuiMainView;

// A print run of the main window: the printer the user chose, the job that
// the frame's tick moves on, and the disabled form with its progress window
// (whose button cancels) while the job runs.
class cuiPrintRun {
public:
    // Reads the "GI_Sys_Printer_*" texts and asks the view for a printer;
    // then prints every tree node's sheet (all != 0) or the open one. False
    // when no printer was chosen.
    bool Start(cuiMainView& view, cmcTextSource& texts, int all);
    // One step of the job; after the last the form is given back.
    void Tick(cuiMainView* view);
    void Cancel();
    bool Running() const { return job_.has_value(); }

private:
    std::unique_ptr<cuiPrintTarget> printer_;
    std::optional<cuiPrintJob> job_;
};
