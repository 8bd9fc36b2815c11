#pragma once
#include <string>

namespace kt4411r {

// A list box as the console and the A/D and D/A panels use it.
class ListView {
public:
    virtual ~ListView() = default;
    virtual void Clear() = 0;
    virtual void AddItem(const std::string& text) = 0;
    virtual int Count() const = 0;
    virtual std::string Line(int index) const = 0;
    virtual void SetLine(int index, const std::string& text) = 0;
    virtual int Selected() const = 0;  // -1 when none
    virtual void SetSelected(int index) = 0;
};

// The main window as the logic sees it; the Qt window implements it, tests
// use MemoryMainView.
class MainView {
public:
    virtual ~MainView() = default;
    virtual ListView& lboConsole() = 0;
    virtual ListView& lbo01(int panel) = 0;  // 0 A/D, 1 D/A
    virtual void SetCaption(const std::string& text) = 0;
    virtual void SetTitle(const std::string& text) = 0;  // lines joined by CR LF
    virtual void SetComBusy(const std::string& text, bool open) = 0;
    virtual void SetCmdCaption(int index, const std::string& text) = 0;
    virtual void SetCmdEnabled(int index, bool enabled) = 0;
    virtual void SetCmdDefault(int index, bool isDefault) = 0;
    virtual void SetFrameVisible(int index, bool visible) = 0;
    virtual bool FrameVisible(int index) const = 0;
    virtual void SetProgress(const std::string& text) = 0;
    virtual void SetDispPara(const std::string& text) = 0;
    virtual void SetMenuChecks(int comPort, int autoRelease) = 0;
    virtual void FocusConsole() = 0;
    virtual void FocusCmd(int index) = 0;
    virtual void Beep() = 0;
};

}  // namespace kt4411r
