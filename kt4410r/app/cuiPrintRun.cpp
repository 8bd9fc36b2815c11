#include "app/cuiPrintRun.h"

#include "app/cuiMainView.h"
#include "core/cmcTextSource.h"

#include <cstdlib>

bool cuiPrintRun::Start(cuiMainView& view, cmcTextSource& texts, int all)
{
    cuiPrintTexts settings;
    settings.margins = texts.GetLine("GI_Sys_Printer_Margins", 0);
    settings.fontPoints = std::atoi(texts.GetLine("GI_Sys_Printer_FontPoints", 0).c_str());
    settings.frameFontPoints = std::atoi(texts.GetLine("GI_Sys_Printer_FrameFont", 0).c_str());
    settings.appTitle = texts.GetLine("GI_Sys_AppTitleRev", 0);
    settings.maker = texts.GetLine("GI_Sys_Maker", 0);
    printer_ = view.OpenPrinter(settings);
    if (!printer_) {
        return false;
    }
    view.SetFormEnabled(false);
    view.ShowPrintProgress(texts.GetLine("GI_Sys_Printer_PrintingDialog", 0),
                           texts.GetLine("GI_Sys_Printer_PrintingDialog", 1),
                           texts.GetLine("GI_Sys_Printer_PrintingDialog", 2), [this] { Cancel(); });
    job_ = all != 0 ? cuiPrintJob::All(*printer_, view.TreeNodeLinks())
                    : cuiPrintJob::Current(*printer_, view.OpenSheetLink());
    return true;
}

void cuiPrintRun::Tick(cuiMainView* view)
{
    if (!job_ || !job_->Tick()) {
        return;
    }
    job_.reset();
    printer_.reset();
    if (view != nullptr) {
        view->ClosePrintProgress();
        view->SetFormEnabled(true);
    }
}

void cuiPrintRun::Cancel()
{
    if (job_) {
        job_->Cancel();
    }
}
