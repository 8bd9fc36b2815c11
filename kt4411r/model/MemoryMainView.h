/*
 * Records every view call in public fields, so the logic can run and be inspected without a
 * window. List boxes keep their lines and selection, the three buttons and four frames sit in
 * fixed arrays, focus is kept as a text tag and beeps are counted.
 */
#pragma once
#include "model/MainView.h"

#include <array>
#include <vector>

namespace kt4411r {

class MemoryListView : public ListView {
public:
    void Clear() override
    {
        lines.clear();
        selected = -1;
    }
    void AddItem(const std::string& text) override { lines.push_back(text); }
    int Count() const override { return static_cast<int>(lines.size()); }
    // An index outside the list reads as an empty string.
    std::string Line(int i) const override { return i >= 0 && i < Count() ? lines[static_cast<size_t>(i)] : ""; }
    void SetLine(int i, const std::string& text) override
    {
        // Writes to a line that does not exist are dropped; lines are only added by AddItem.
        if (i >= 0 && i < Count()) lines[static_cast<size_t>(i)] = text;
    }
    int Selected() const override { return selected; }
    // Any index is stored unchecked, even one past Count or below -1.
    void SetSelected(int i) override { selected = i; }

    std::vector<std::string> lines;
    int selected = -1;
};

// The main window kept in memory, for running the program headless.
class MemoryMainView : public MainView {
public:
    ListView& lboConsole() override { return console; }
    // Every panel number other than 1 falls back to panel 0.
    ListView& lbo01(int panel) override { return panels[panel == 1 ? 1 : 0]; }
    void SetCaption(const std::string& text) override { caption = text; }
    void SetTitle(const std::string& text) override { title = text; }
    void SetComBusy(const std::string& text, bool open) override
    {
        comBusy = text;
        comOpen = open;
    }
    // at() throws std::out_of_range for a button index outside 0..2; the frame calls below do the
    // same outside 0..3.
    void SetCmdCaption(int i, const std::string& text) override { cmd.at(static_cast<size_t>(i)).caption = text; }
    void SetCmdEnabled(int i, bool on) override { cmd.at(static_cast<size_t>(i)).enabled = on; }
    void SetCmdDefault(int i, bool on) override { cmd.at(static_cast<size_t>(i)).isDefault = on; }
    void SetFrameVisible(int i, bool on) override { frames.at(static_cast<size_t>(i)) = on; }
    bool FrameVisible(int i) const override { return frames.at(static_cast<size_t>(i)); }
    void SetProgress(const std::string& text) override { progress = text; }
    void SetDispPara(const std::string& text) override { dispPara = text; }
    void SetMenuChecks(int port, int release) override
    {
        checkedPort = port;
        checkedRelease = release;
    }
    void FocusConsole() override { focus = "console"; }
    // For example, FocusCmd(2) leaves the tag "cmd2".
    void FocusCmd(int i) override { focus = "cmd" + std::to_string(i); }
    void Beep() override { ++beeps; }

    struct Button {
        std::string caption;
        bool enabled = true;
        bool isDefault = false;
    };
    MemoryListView console;
    std::array<MemoryListView, 2> panels;
    std::array<Button, 3> cmd;
    // Value-initialised, so every frame starts hidden.
    std::array<bool, 4> frames{};
    std::string caption, title, comBusy, progress, dispPara, focus;
    bool comOpen = false;
    // checkedRelease stays -1 until SetMenuChecks is called.
    int checkedPort = 0, checkedRelease = -1, beeps = 0;
};

}  // namespace kt4411r
