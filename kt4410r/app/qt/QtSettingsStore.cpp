/*
 * Implements the settings store over an INI-format QSettings in user scope, named from the last
 * two parts of a backslash key path. Each value is addressed as "section/name", so a section
 * becomes an INI group. Every write and flush reports success from the QSettings status right
 * after the call.
 */
#include "app/qt/QtSettingsStore.h"

#include <QStringList>

namespace {

// The last two non-empty parts of a backslash-separated path.
std::pair<QString, QString> OrganisationAndApplication(const std::string& keyPath)
{
    // Example: "Software\Maker\Product" splits into three parts; takeLast gives "Product" as the
    // application and then "Maker" as the organisation. A single part gives only an application.
    // An empty path gives application "KT4410R" and no organisation.
    QStringList parts = QString::fromStdString(keyPath).split('\\', Qt::SkipEmptyParts);
    const QString application = parts.isEmpty() ? QStringLiteral("KT4410R") : parts.takeLast();
    const QString organisation = parts.isEmpty() ? QString() : parts.takeLast();
    return {organisation, application};
}

}  // namespace

QtSettingsStore::QtSettingsStore(const std::string& keyPath)
{
    const auto [organisation, application] = OrganisationAndApplication(keyPath);
    settings_ = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, organisation, application);
}

QString QtSettingsStore::Key(const std::string& section, const std::string& name)
{
    return QString::fromStdString(section) + '/' + QString::fromStdString(name);
}

std::optional<int> QtSettingsStore::ReadInt(const std::string& section, const std::string& name)
{
    const QVariant value = settings_->value(Key(section, name));
    if (!value.isValid()) {
        return std::nullopt;
    }
    bool ok = false;
    // The value is read as text and trimmed, so " 42 " gives 42. Text that is not a base-10
    // integer gives nothing, not 0.
    const int number = value.toString().trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

std::optional<std::string> QtSettingsStore::ReadString(const std::string& section, const std::string& name)
{
    const QVariant value = settings_->value(Key(section, name));
    if (!value.isValid()) {
        return std::nullopt;
    }
    // Any stored value comes back as its text form; only a missing key gives nothing.
    return value.toString().toStdString();
}

bool QtSettingsStore::WriteInt(const std::string& section, const std::string& name, int value)
{
    settings_->setValue(Key(section, name), value);
    return settings_->status() == QSettings::NoError;
}

bool QtSettingsStore::WriteString(const std::string& section, const std::string& name, const std::string& value)
{
    settings_->setValue(Key(section, name), QString::fromStdString(value));
    return settings_->status() == QSettings::NoError;
}

bool QtSettingsStore::Flush()
{
    // sync writes pending changes to the INI file; a failure shows up in the status checked next.
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}
