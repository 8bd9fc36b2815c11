/*
 * Keeps the program's settings in a store of named sections and keys. Construction loads them only
 * for the first running copy, and it falls back to defaults when any value is missing or the
 * stored marker is wrong. Destruction writes them back only when that copy holds a valid marker.
 * Loading and saving walk the same sections and keys, and saving always writes every recent-file
 * slot.
 */
#include "app/indEnviron.h"

#include <algorithm>
#include <optional>

namespace {

constexpr const char* kGlobal = "Global";
constexpr const char* kRecent = "Recent File List";
constexpr const char* kView = "View Option";
constexpr const char* kWindow = "Window Position";
constexpr const char* kSetup = "Setup";

// The slot names run from Recent0 to Recent9 across the ten slots.
std::string RecentName(int i)
{
    return "Recent" + std::to_string(i);
}

}  // namespace

indEnviron::indEnviron(const std::string& lockPath, std::unique_ptr<indSettingsStore> store, platform::Size screen)
    : store_(std::move(store)), screen_(screen), lock_(lockPath)
{
    // This is set before the lock check, so a copy that loads nothing still has a defined speed.
    highSpeed = 1;
    if (!IsFirstInstance()) {
        return;
    }
    Load();
    if (marker != kValidMarker) {
        SetDefaults();
    }
}

indEnviron::~indEnviron()
{
    if (IsFirstInstance() && marker == kValidMarker) {
        Save();
    }
}

void indEnviron::SetDefaults()
{
    recent.Clear();
    marker = kValidMarker;
    fontSizePercent = 100;
    toolbarVisible = 1;
    comPort = 1;
    highSpeed = 1;
    currentDirectory.clear();
    // Example: on a 1024x768 screen, width is min(800, 921) = 800 and height is min(600, 691) =
    // 600, which gives left (1024-800)/2 = 112 and top (768-600)*0.3 = 50.
    width = std::min(kDefaultWidth, static_cast<int>(screen_.width * 0.9));
    height = std::min(kDefaultHeight, static_cast<int>(screen_.height * 0.9));
    left = (screen_.width - width) / 2;
    top = static_cast<int>((screen_.height - height) * 0.3);
    splitterV = kDefaultSplitter;
    modelType = 0;
}

void indEnviron::Load()
{
    // A partial read may already have changed some members or appended recent entries; SetDefaults
    // overwrites or clears all of them.
    if (!TryLoad()) {
        SetDefaults();
    }
}

bool indEnviron::TryLoad()
{
    if (!store_) {
        return false;
    }
    indSettingsStore& s = *store_;
    const auto bbt = s.ReadInt(kGlobal, "BBT");
    const auto port = s.ReadInt(kGlobal, "ComPort");
    const auto speed = s.ReadInt(kGlobal, "ComSpeedHigh");
    const auto folder = s.ReadString(kGlobal, "Current Directory");
    if (!bbt || !port || !speed || !folder) {
        return false;
    }
    marker = *bbt;
    // Out-of-range values move to the nearest limit, so a stored port 0 becomes 1 and a stored
    // speed 5 becomes 1.
    comPort = std::clamp(*port, 1, 256);
    highSpeed = std::clamp(*speed, 0, 1);
    currentDirectory = *folder;
    for (int i = 0; i < kRecentCapacity; ++i) {
        const auto entry = s.ReadString(kRecent, RecentName(i));
        if (!entry) {
            return false;
        }
        // Saving writes an empty text past the list's end.
        if (!entry->empty()) {
            recent.Append(*entry);
        }
    }
    const auto font = s.ReadInt(kView, "FontSize Percentage");
    const auto toolbar = s.ReadInt(kView, "Toolbar Visible");
    if (!font || !toolbar) {
        return false;
    }
    fontSizePercent = std::clamp(*font, 25, 1000);
    toolbarVisible = *toolbar != 0 ? 1 : 0;
    const auto l = s.ReadInt(kWindow, "Left");
    const auto t = s.ReadInt(kWindow, "Top");
    const auto w = s.ReadInt(kWindow, "Width");
    const auto h = s.ReadInt(kWindow, "Height");
    const auto split = s.ReadInt(kWindow, "SplitterV");
    const auto model = s.ReadInt(kSetup, "ModelType");
    if (!l || !t || !w || !h || !split || !model) {
        return false;
    }
    left = *l;
    top = *t;
    width = *w;
    height = *h;
    splitterV = *split;
    // Only the low byte is kept, so a stored 257 gives model type 1.
    modelType = static_cast<uint8_t>(*model & 0xFF);
    return true;
}

void indEnviron::Save()
{
    (void)TrySave();
}

bool indEnviron::TrySave()
{
    if (!store_) {
        return false;
    }
    indSettingsStore& s = *store_;
    // The && chain stops at the first failed write, and any later keys keep whatever the store
    // already held.
    bool ok = s.WriteInt(kGlobal, "BBT", marker) && s.WriteInt(kGlobal, "ComPort", comPort) &&
              s.WriteInt(kGlobal, "ComSpeedHigh", highSpeed) &&
              s.WriteString(kGlobal, "Current Directory", currentDirectory);
    const int count = recent.Count();
    for (int i = 0; ok && i < kRecentCapacity; ++i) {
        // Every slot is written, so an entry left from a longer earlier list is replaced rather
        // than kept.
        ok = s.WriteString(kRecent, RecentName(i), i < count ? recent.Entry(i) : std::string());
    }
    ok = ok && s.WriteInt(kView, "FontSize Percentage", fontSizePercent) &&
         s.WriteInt(kView, "Toolbar Visible", toolbarVisible) && s.WriteInt(kWindow, "Left", left) &&
         s.WriteInt(kWindow, "Top", top) && s.WriteInt(kWindow, "Width", width) &&
         s.WriteInt(kWindow, "Height", height) && s.WriteInt(kWindow, "SplitterV", splitterV) &&
         s.WriteInt(kSetup, "ModelType", modelType);
    // Flush runs only when every write succeeded.
    return ok && s.Flush();
}
