#pragma once
#include "app/indEnviron.h"
#include "app/indSettingsStore.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>

// Settings in memory. The values live in a shared map, so a test can look at
// them after the settings object that owns the store has gone.
class MemorySettingsStore : public indSettingsStore {
public:
    using Key = std::pair<std::string, std::string>;
    using Value = std::variant<int, std::string>;
    using Values = std::map<Key, Value>;

    explicit MemorySettingsStore(std::shared_ptr<Values> values) : values_(std::move(values)) {}

    std::optional<int> ReadInt(const std::string& section, const std::string& name) override
    {
        const auto it = values_->find({section, name});
        if (it == values_->end() || !std::holds_alternative<int>(it->second)) {
            return std::nullopt;
        }
        return std::get<int>(it->second);
    }
    std::optional<std::string> ReadString(const std::string& section, const std::string& name) override
    {
        const auto it = values_->find({section, name});
        if (it == values_->end() || !std::holds_alternative<std::string>(it->second)) {
            return std::nullopt;
        }
        return std::get<std::string>(it->second);
    }
    bool WriteInt(const std::string& section, const std::string& name, int value) override
    {
        (*values_)[{section, name}] = value;
        return true;
    }
    bool WriteString(const std::string& section, const std::string& name, const std::string& value) override
    {
        (*values_)[{section, name}] = value;
        return true;
    }
    bool Flush() override { return true; }

private:
    std::shared_ptr<Values> values_;
};

// A complete saved set, so that the settings load: port 1 at the low speed,
// no recent files, the window at 200,200, model type 0, and folder as the
// current folder. Tests change single values after it.
inline void StoreValidSettings(MemorySettingsStore::Values& v, const std::string& folder)
{
    v[{"Global", "BBT"}] = indEnviron::kValidMarker;
    v[{"Global", "ComPort"}] = 1;
    v[{"Global", "ComSpeedHigh"}] = 0;
    v[{"Global", "Current Directory"}] = folder;
    for (int i = 0; i < 10; ++i) {
        v[{"Recent File List", "Recent" + std::to_string(i)}] = std::string();
    }
    v[{"View Option", "FontSize Percentage"}] = 100;
    v[{"View Option", "Toolbar Visible"}] = 1;
    for (const char* name : {"Left", "Top", "Width", "Height", "SplitterV"}) {
        v[{"Window Position", name}] = 200;
    }
    v[{"Setup", "ModelType"}] = 0;
}
