#pragma once
#include "app/cuiPrintJob.h"

#include <memory>
#include <optional>

class cmcTextSource;
class cuiMainView;

// What a print run asks of the main window's frame.
class cuiPrintHost {
public:
    virtual ~cuiPrintHost() = default;
    // The main window; null while it is not shown.
    virtual cuiMainView* PrintView() = 0;
    // Commits the cell being edited, so that what is printed is what is shown.
    virtual void FlushEdits() = 0;
    // The run began: the frame ticks as soon as the window has had its turn.
    virtual void PrintStarted() = 0;
    // The run is over: the commands that follow the open sheet (Print Sheet,
    // refused while the run went on) follow it again.
    virtual void PrintEnded() = 0;
};

// Printing from the main window: the printer the user chose, the job that the
// frame's tick moves on one tree node at a time, and the disabled form with
// its progress window (whose button cancels) while the job runs.
class cuiPrintRun {
public:
    cuiPrintRun(cuiPrintHost& host, cmcTextSource& texts) : host_(host), texts_(texts) {}
    cuiPrintRun(const cuiPrintRun&) = delete;
    cuiPrintRun& operator=(const cuiPrintRun&) = delete;

    // all != 0 every tree node's sheet, else the open one. The open edit is
    // committed first; then, when a sheet is open and no run goes on, the
    // "GI_Sys_Printer_*" texts are read and the view asked for a printer.
    // Nothing starts when none was chosen.
    void StartPrint(int all);
    // A sheet is open and no run goes on.
    bool CanPrintCurrent() const;
    bool Printing() const { return job_.has_value(); }
    // One step of the job, from the frame's tick; after the last the form is
    // given back.
    void Tick();
    void Cancel();

private:
    cuiPrintHost& host_;
    cmcTextSource& texts_;
    std::unique_ptr<cuiPrintTarget> printer_;
    std::optional<cuiPrintJob> job_;
};
