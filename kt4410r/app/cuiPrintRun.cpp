/*
 * Drives one print run from the main window. StartPrint gathers the printer texts, opens a printer
 * and builds the job, the frame's ticks then move the job on through Tick, and the progress
 * window's button reaches Cancel, which only flags the job.
 */
#include "app/cuiPrintRun.h"

#include "app/cuiMainView.h"
#include "core/cmcTextSource.h"

#include <cstdlib>

bool cuiPrintRun::CanPrintCurrent() const
{
    const cuiMainView* view = host_.PrintView();
    return view != nullptr && view->HasOpenSheet() && !Printing();
}

void cuiPrintRun::StartPrint(int all)
{
    // The edit is committed even when no run then starts.
    host_.FlushEdits();
    if (!CanPrintCurrent()) {
        return;
    }
    cuiMainView& view = *host_.PrintView();
    cuiPrintTexts settings;
    settings.margins = texts_.GetLine("GI_Sys_Printer_Margins", 0);
    settings.fontPoints = std::atoi(texts_.GetLine("GI_Sys_Printer_FontPoints", 0).c_str());
    settings.frameFontPoints = std::atoi(texts_.GetLine("GI_Sys_Printer_FrameFont", 0).c_str());
    settings.appTitle = texts_.GetLine("GI_Sys_AppTitleRev", 0);
    settings.maker = texts_.GetLine("GI_Sys_Maker", 0);
    printer_ = view.OpenPrinter(settings);
    // A cancelled printer dialog returns here with the form still enabled and no job, so Printing
    // stays false.
    if (!printer_) {
        return;
    }
    view.SetFormEnabled(false);
    view.ShowPrintProgress(texts_.GetLine("GI_Sys_Printer_PrintingDialog", 0),
                           texts_.GetLine("GI_Sys_Printer_PrintingDialog", 1),
                           texts_.GetLine("GI_Sys_Printer_PrintingDialog", 2), [this] { Cancel(); });
    job_ = all != 0 ? cuiPrintJob::All(*printer_, view.TreeNodeLinks())
                    : cuiPrintJob::Current(*printer_, view.OpenSheetLink());
    host_.PrintStarted();
}

void cuiPrintRun::Tick()
{
    if (!job_ || !job_->Tick()) {
        return;
    }
    // The job goes before the printer it points at.
    job_.reset();
    printer_.reset();
    if (cuiMainView* view = host_.PrintView()) {
        view->ClosePrintProgress();
        view->SetFormEnabled(true);
    }
    host_.PrintEnded();
}

void cuiPrintRun::Cancel()
{
    if (job_) {
        job_->Cancel();
    }
}
