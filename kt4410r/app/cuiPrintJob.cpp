#include "app/cuiPrintJob.h"

cuiPrintJob::cuiPrintJob(Target& target, std::vector<std::string> links, bool all)
    : target_(&target), links_(std::move(links)), all_(all)
{
}

cuiPrintJob cuiPrintJob::All(Target& target, std::vector<std::string> nodeLinks)
{
    return cuiPrintJob(target, std::move(nodeLinks), true);
}

cuiPrintJob cuiPrintJob::Current(Target& target, std::string openLink)
{
    // The open sheet prints whatever the tree's first node holds.
    return cuiPrintJob(target, {std::move(openLink)}, false);
}

bool cuiPrintJob::Tick()
{
    if (finished_) {
        return true;
    }
    if (counter_ == 0) {
        target_->BeginDocument();
    }
    if (counter_ < static_cast<int>(links_.size()) && !cancel_) {
        const std::string& link = links_[static_cast<size_t>(counter_)];
        if (!link.empty()) {
            pages_ += target_->PrintSheet(link, cancel_);
        }
    }
    ++counter_;
    // After a cancel nothing is left to print: the document ends now, not
    // after one idle tick per remaining node.
    if (all_ && counter_ < static_cast<int>(links_.size()) && !cancel_) {
        return false;
    }
    target_->EndDocument();
    finished_ = true;
    return true;
}
