/*
 * Builds the whole adjust application headless, around a simulated radio, a manual timer host on a
 * virtual clock and a scripted message box, and gives the tests short helpers to drive it. The
 * constructor gives each test its own temporary profile folder, seeds it with profile text when
 * some is given, and starts the app. The destructor shuts the app down before deleting that
 * folder.
 */
#pragma once
// The whole adjust utility, headless, against the simulated radio.
#include "model/AdjustApp.h"
#include "model/MemoryMainView.h"
#include "testsupport/AdjustSimPort.h"
#include "testsupport/ManualTimerHost.h"
#include "testsupport/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace adjusttest {

using testsupport::AdjustRadioSim;

struct AdjustRig {
    testsupport::VirtualClock clock{1000};
    testsupport::ManualTimerHost host{clock};
    testsupport::ScriptedMessageBox boxes;
    AdjustRadioSim radio;
    testsupport::AdjustSimPort port{radio};
    kt4411r::MemoryMainView view;
    std::filesystem::path folder;
    // Declared last because members are built in declaration order and the app takes port and view
    // by reference.
    kt4411r::AdjustApp app{port, view};

    // The folder name joins the running test's suite and name, so each test gets a distinct
    // folder. The first remove_all drops leftovers from an earlier run. The profile file is
    // written before Start, so the app reads it at start-up.
    explicit AdjustRig(const std::string& profileText = "")
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 (std::string("kt4411r_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        app.com.profMain().SetPath(folder.string() + "/");
        if (!profileText.empty()) {
            std::ofstream(folder / "KT4411R.rs", std::ios::binary) << profileText;
        }
        app.Start();
    }
    ~AdjustRig()
    {
        app.Shutdown();
        std::filesystem::remove_all(folder);
    }

    kt4411r::clsIndOp_RigL71G& op() { return app.rigOp; }
    kt4411r::clsConsole& console() { return app.console; }
    int Item(const std::string& name) const { return app.rigOp.ItemIndex(name); }
    int Value(const std::string& name) const { return app.console.item(Item(name)).Value; }
    std::string Line(const std::string& name) const { return view.console.Line(Item(name)); }

    // The result tells whether done became true within limitMs of host time.
    bool Run(const std::function<bool()>& done, uint32_t limitMs = 30000) { return host.RunUntil(done, limitMs); }
    // Runs whole main cycles until the task has looked at every item again.
    void Settle(uint32_t ms = 3000) { host.Advance(ms); }

    // Connect, read and the first full cycle (every panel polled).
    bool Connect()
    {
        // Button 0 starts the connect. Edit mode being enabled marks the end of the read and
        // set-up, and the following 5 s let the first full polling cycle run.
        app.main.ClickCmd(0);
        if (!Run([this] { return op().RigL71GProp_EditEnabled(); }, 120000)) return false;
        Settle(5000);
        return op().RigL71GProp_EditEnabled();
    }
    void Key(const std::string& item, int key, bool shift = false)
    {
        // The selection is set first so that the console key acts on this item.
        view.console.selected = Item(item);
        app.main.ConsoleKey(key, shift);
    }
    // Commands the radio received since the last clear, as (command, value).
    std::vector<AdjustRadioSim::Adjust> Adjusts() const { return radio.Adjusts(); }
    // Command 3 is the A/D and D/A poll that the cycle sends over and over, so dropping it leaves
    // only the adjust commands.
    std::vector<AdjustRadioSim::Adjust> AdjustsExceptPolls() const
    {
        std::vector<AdjustRadioSim::Adjust> out;
        for (const auto& a : radio.Adjusts()) {
            if (a.command != 3) out.push_back(a);
        }
        return out;
    }
};

}  // namespace adjusttest
