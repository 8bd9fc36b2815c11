/*
 * Builds a test fixture for the program frame. It creates the real program context on in-memory
 * settings, with a lock file in a temporary folder, an in-memory line to a simulated radio, and
 * scripted message boxes. The constructor only prepares the radio. Open stores valid settings and
 * builds the context. Start calls Open if needed and then runs the main object's Setup against
 * FakeMainView, so a test can change settings between Open and Start. ShippedImage and PutInRadio
 * load shipped image files into the radio, and RunUntilIdle advances virtual time until the clone
 * manager is idle.
 */
#pragma once
#include "MemorySettingsStore.h"
#include "app/cuiMainView.h"
#include "app/indCloneHost.h"
#include "app/indProgramContext.h"
#include "app/indRadioLayout.h"
#include "core/cmcZqfFile.h"
#include "testsupport/ManualTimerHost.h"
#include "testsupport/MemoryLine.h"
#include "testsupport/ScriptedMessageBox.h"
#include "testsupport/SimulatedRadio.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The main window as the frame sees it: records what it was asked and
// answers the file dialogs from a script (nothing: cancelled).
class FakeMainView : public cuiMainView {
public:
    void SetCaption(const std::string& c) override { caption = c; }
    void SetFormEnabled(bool e) override { enabled = e; }
    bool FormEnabled() const override { return enabled; }
    void ShowForm() override { shown = true; }
    void CloseForm() override { closeRequests++; }
    platform::Rect Placement() const override { return placement; }
    int TreePanelWidth() const override { return treeWidth; }
    // Counts only the calls that turn the busy cursor on; calls with false are not counted.
    void SetBusyCursor(bool busy) override { busyCalls += busy ? 1 : 0; }
    void BuildMenusAndToolBar() override { menusBuilt++; }
    void ShowToolBar(bool v) override { toolBar = v; }
    void RepaintStatusBar() override { statusRepaints++; }
    void ShowMakerPanel(const std::string& text) override { makerPanel = text; }
    // Resets the first node to "Radio", so AppendToFirstNode texts pile up on it only until the
    // next rebuild.
    void BuildTree() override
    {
        treesBuilt++;
        firstNode = "Radio";
    }
    void AppendToFirstNode(const std::string& text) override { firstNode += text; }
    int MenuSubItemCount(int) const override { return -1; }
    void* MainMenu() override { return nullptr; }
    void SelectFirstNode() override {}
    void MarkTree(const std::vector<std::string>& e, const std::vector<std::string>& w) override
    {
        errorLinks = e;
        warningLinks = w;
        marks++;
    }
    bool HasOpenSheet() const override { return !sheet.empty(); }
    std::string OpenSheetLink() const override { return sheet; }
    void OpenSheet(const std::string& link) override { sheet = link; }
    void CloseSheet() override
    {
        sheet.clear();
        sheetCloses++;
    }
    void ReopenSelection() override { reopens++; }
    std::optional<std::string> AskOpenPath(const std::string& ext, const std::string& filter,
                                           const std::string& folder) override
    {
        // Logs each request as one text of kind, extension, filter and folder, so a test can
        // compare the exact arguments.
        dialogs.push_back("open " + ext + " " + filter + " " + folder);
        return Next();
    }
    std::optional<std::string> AskSavePath(const std::string& ext, const std::string&, const std::string& name,
                                           const std::string& folder) override
    {
        // The save log holds the suggested name in place of the filter, which this fake ignores.
        dialogs.push_back("save " + ext + " " + name + " " + folder);
        return Next();
    }
    void ShowPortDialog() override { dialogs.push_back("port"); }
    void ShowAbout() override { dialogs.push_back("about"); }
    void ShowCompare(const std::vector<std::string>& lines) override { compared = lines; }
    void ShowCloneInfo() override { dialogs.push_back("cloneinfo"); }
    void OpenDebugWindow(int which) override { dialogs.push_back("debug " + std::to_string(which)); }
    void ShowHelp(const std::string&, int, int) override {}
    std::unique_ptr<indProgressView> OpenProgressWindow(indCloneMan&) override
    {
        struct View : indProgressView {
            void Repaint() override {}
        };
        progressWindows++;
        return std::make_unique<View>();
    }

    // Hands out scripted answers front first. An empty queue reads as a cancelled dialog, and so
    // does a queued nullopt.
    std::optional<std::string> Next()
    {
        if (paths.empty()) {
            return std::nullopt;
        }
        auto p = paths.front();
        paths.pop_front();
        return p;
    }

    // Open and save dialogs share this one queue in call order.
    std::deque<std::optional<std::string>> paths;
    std::vector<std::string> dialogs;
    std::string caption;
    std::string sheet;
    std::string makerPanel;
    std::string firstNode;
    std::vector<std::string> errorLinks, warningLinks, compared;
    platform::Rect placement{5, 6, 700, 500};
    int treeWidth = 180;
    bool enabled = true, shown = false, toolBar = false;
    int closeRequests = 0, busyCalls = 0, menusBuilt = 0, statusRepaints = 0, treesBuilt = 0, marks = 0,
        sheetCloses = 0, reopens = 0, progressWindows = 0;
};

// The program's objects over settings in memory, a lock in a temporary
// folder and an in-memory line to a simulated radio, on virtual time.
class FrameTest : public ::testing::Test {
protected:
    static constexpr int kModel = 0x2926;

    FrameTest()
    {
        radio.SetModel(kModel, 0);
        // The memory size is set before the line is attached, so the radio answers with its full
        // size from the first byte.
        radio.SetMemorySize(indRadioLayout::kRadioSize);
        line.Attach(&radio);
    }

    // The program's objects, before the main form's set-up.
    void Open()
    {
        StoreValidSettings();
        context = std::make_unique<indProgramContext>(dir.File("kt.lock"),
                                                      std::make_unique<MemorySettingsStore>(values),
                                                      platform::Size{1280, 1024}, line.NewPort());
        // The lock file in a fresh temporary folder must make this the first instance.
        ASSERT_TRUE(context->Environ().IsFirstInstance());
    }

    void Start(const std::vector<std::string>& arguments = {})
    {
        // Open is skipped when a test already called it, so settings changed after Open survive
        // into Setup.
        if (!context) {
            Open();
        }
        Main().Setup(view, arguments);
    }

    // A complete set, so that the settings load: the default folder is the
    // test's own.
    void StoreValidSettings() { ::StoreValidSettings(*values, dir.Path().string() + "/"); }

    indMain& Main() { return context->Main(); }
    indEnviron& Env() { return context->Environ(); }

    // The shipped initial image of a model type, as the radio holds it.
    static cmcEeprom ShippedImage(int modelType)
    {
        static const char* const kFiles[] = {"KT4410R_Lmr.zqf", "KT4410R_Pmr.zqf", "KT4410R_QrosPmr.zqf",
                                             "KT4410R_DPmr446.zqf"};
        cmcEeprom image;
        // The callbacks accept any map revision and header, so the file is read into the image
        // without questions.
        image.Resize(indRadioLayout::kImageSize);
        cmcZqfFile file;
        file.AttachImage(image);
        file.SetModelId(kModel);
        file.SetSubId(0);
        file.SetMapRevCallback([](void*, int) { return true; }, nullptr);
        file.SetHeaderCallback([](void*, int, int, int&) { return true; }, nullptr);
        // EXPECT_EQ, not ASSERT_EQ, is used, so a failed read is reported but the image is still
        // returned.
        EXPECT_EQ(file.Read(std::string(RS_BIN_DIR) + "/" + kFiles[modelType], nullptr), 0);
        return image;
    }

    void PutInRadio(const cmcEeprom& image)
    {
        // Copies only addresses 0 to kRadioSize - 1 into the radio's memory.
        for (int a = 0; a < indRadioLayout::kRadioSize; ++a) {
            radio.Memory()[static_cast<size_t>(a)] = image.GetByte(a);
        }
    }

    void RunUntilIdle()
    {
        // Allows up to 600000 ms of virtual time, then runs 200 ms more so that timers set at the
        // end can fire.
        ASSERT_TRUE(timers.RunUntil([this] { return !Main().Clone().Manager().IsBusy(); }, 600000));
        timers.Advance(200);
    }

    // The texts of every box shown so far.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : boxes.History()) {
            texts.push_back(shown.text);
        }
        return texts;
    }
    bool BoxShown(const std::string& text) const
    {
        // Matches the whole text exactly; a partial match does not count.
        for (const auto& t : BoxTexts()) {
            if (t == text) {
                return true;
            }
        }
        return false;
    }

    testsupport::VirtualClock clock;
    testsupport::ManualTimerHost timers{clock};
    testsupport::ScriptedMessageBox boxes;
    testsupport::TempDir dir;
    testsupport::MemoryLine line;
    testsupport::SimulatedRadio radio;
    // Shared with the settings store, so the test sees and edits the same values the program
    // reads.
    std::shared_ptr<MemorySettingsStore::Values> values = std::make_shared<MemorySettingsStore::Values>();
    FakeMainView view;
    // Declared last so it is destroyed first, before the view, line and radio it was given.
    std::unique_ptr<indProgramContext> context;
};
