#pragma once
#include <optional>
#include <string>

// The user's settings as named values in sections. The program keeps them
// with QSettings (app/qt/QtSettingsStore); tests keep them in memory.
class indSettingsStore {
public:
    virtual ~indSettingsStore() = default;
    // Nothing when the value is missing or is not what was asked for.
    virtual std::optional<int> ReadInt(const std::string& section, const std::string& name) = 0;
    virtual std::optional<std::string> ReadString(const std::string& section, const std::string& name) = 0;
    // False when the value could not be stored.
    virtual bool WriteInt(const std::string& section, const std::string& name, int value) = 0;
    virtual bool WriteString(const std::string& section, const std::string& name, const std::string& value) = 0;
    // Makes what was written permanent; false on failure.
    virtual bool Flush() = 0;
};
