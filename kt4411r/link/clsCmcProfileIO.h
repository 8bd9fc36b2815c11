#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kt4411r {

// A calendar time as profiles store it ("yyyy.mm.dd-hh:mm:ss").
struct ProfileDate {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool operator==(const ProfileDate&) const = default;
};

// Typed values in a profile file of "[section]" and "key=value" lines.
// Writing keeps every other section, key and line of the file as it was, and
// replaces the file through a temporary one in the same folder.
class clsCmcProfileIO {
public:
    const std::string& Name() const { return name_; }
    void SetName(const std::string& v) { name_ = v; }
    const std::string& Path() const { return path_; }
    void SetPath(const std::string& v) { path_ = v; }
    const std::string& Section() const { return section_; }
    void SetSection(const std::string& v) { section_ = v; }

    void SetCurrentPath();
    std::string GetMyProfile() const { return path_ + name_; }
    std::string FullPath() const { return GetMyProfile(); }
    void SetFullPath(const std::string& file);

    bool saveData(const std::string& key, int32_t value);
    bool saveData(const std::string& key, double value);
    bool saveData(const std::string& key, bool value);
    bool saveData(const std::string& key, const std::string& value);
    bool saveData(const std::string& key, const char* value) { return saveData(key, std::string(value)); }
    bool saveData(const std::string& key, const ProfileDate& value);

    // True when a value was read and converted; otherwise the variable keeps its value.
    bool loadData(const std::string& key, int16_t& value, std::optional<int16_t> def = std::nullopt);
    bool loadData(const std::string& key, int32_t& value, std::optional<int32_t> def = std::nullopt);
    bool loadData(const std::string& key, double& value, std::optional<double> def = std::nullopt);
    bool loadData(const std::string& key, bool& value, std::optional<bool> def = std::nullopt);
    bool loadData(const std::string& key, std::string& value, std::optional<std::string> def = std::nullopt);
    bool loadData(const std::string& key, ProfileDate& value, std::optional<ProfileDate> def = std::nullopt);

    static std::string StripTerminator(const std::string& text);
    static std::string GetFileName(const std::string& path);
    static std::string GetPathName(const std::string& file);
    static std::string UCase16(const std::string& text) { return text; }
    static std::string FormatDate(const ProfileDate& d);

    // The private-profile primitives over any file.
    static std::optional<std::string> ReadValue(const std::string& file, const std::string& section,
                                                const std::string& key);
    static bool WriteValue(const std::string& file, const std::string& section, const std::string& key,
                           const std::string& value);

private:
    // Reads the key's text (the default when missing); nothing when empty.
    std::optional<std::string> ReadText(const std::string& key, const std::string& def) const;

    std::string name_ = "Profile.INI";
    std::string path_;
    std::string section_;
};

}  // namespace kt4411r
