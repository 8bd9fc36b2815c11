#pragma once
#include "app/indSettingsStore.h"

#include <QSettings>

#include <memory>
#include <string>

// Settings kept by QSettings as an INI file in the user's configuration
// folder. A key path "Software\Maker\Product" becomes the organisation
// "Maker" and the application "Product"; sections are INI groups.
class QtSettingsStore : public indSettingsStore {
public:
    explicit QtSettingsStore(const std::string& keyPath);

    std::optional<int> ReadInt(const std::string& section, const std::string& name) override;
    std::optional<std::string> ReadString(const std::string& section, const std::string& name) override;
    bool WriteInt(const std::string& section, const std::string& name, int value) override;
    bool WriteString(const std::string& section, const std::string& name, const std::string& value) override;
    bool Flush() override;

    QString FileName() const { return settings_->fileName(); }

private:
    static QString Key(const std::string& section, const std::string& name);

    std::unique_ptr<QSettings> settings_;
};
