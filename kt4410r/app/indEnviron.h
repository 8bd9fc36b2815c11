#pragma once
#include "app/indSettingsStore.h"
#include "core/cmcRecent.h"
#include "model/indFrameCommands.h"
#include "platform/Desktop.h"
#include "platform/InstanceLock.h"

#include <cstdint>
#include <memory>
#include <string>

// The program-wide settings and the single-instance guard. Only the first
// running copy loads the settings (at construction) and saves them again (at
// destruction, when they are valid); a second copy leaves them alone and is
// told to end. Other parts read and write the members directly; the port,
// speed and font size are the menu cells' settings (the base class).
class indEnviron : public indCellSettings {
public:
    static constexpr int kValidMarker = 753951;
    static constexpr int kRecentCapacity = 10;
    static constexpr int kDefaultWidth = 800;
    static constexpr int kDefaultHeight = 600;
    static constexpr int kDefaultSplitter = 200;

    // lockPath: the file that stands for the program's single-instance lock;
    // store: the settings, opened over their key; screen: the size the
    // default window position is worked out from.
    indEnviron(const std::string& lockPath, std::unique_ptr<indSettingsStore> store, platform::Size screen);
    ~indEnviron();
    indEnviron(const indEnviron&) = delete;
    indEnviron& operator=(const indEnviron&) = delete;

    // False only while another copy holds the lock; without a usable lock
    // file the program runs unguarded rather than not at all.
    bool IsFirstInstance() const { return !lock_.HeldElsewhere(); }
    void SetDefaults();
    // Any missing value gives the defaults for everything.
    void Load();
    // Silent on failure.
    void Save();

    cmcRecent recent{kRecentCapacity};
    int marker = 0;
    int toolbarVisible = 1;
    std::string currentDirectory;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int splitterV = 0;
    uint8_t modelType = 0;

private:
    bool TryLoad();
    bool TrySave();

    std::unique_ptr<indSettingsStore> store_;
    platform::Size screen_;
    platform::InstanceLock lock_;
};
