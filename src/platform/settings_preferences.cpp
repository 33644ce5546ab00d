#include "platform/settings_preferences.h"

// QSettings reads back a one-element list as a string and an empty list as an invalid value;
// lists are therefore stored with a marker key that says the key holds a list.
namespace {
QString listMarker(const QString& key) { return key + QStringLiteral("@list"); }
}  // namespace

SettingsPreferences::SettingsPreferences()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QStringLiteral("morvik"), QStringLiteral("morvik"))) {}

SettingsPreferences::SettingsPreferences(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

bool SettingsPreferences::contains(const QString& key) const {
  return settings_->contains(key) || settings_->contains(listMarker(key));
}

std::optional<QStringList> SettingsPreferences::stringList(const QString& key) const {
  if (!contains(key)) return std::nullopt;
  return settings_->value(key).toStringList();
}

std::optional<QString> SettingsPreferences::string(const QString& key) const {
  if (!settings_->contains(key)) return std::nullopt;
  return settings_->value(key).toString();
}

std::optional<bool> SettingsPreferences::boolean(const QString& key) const {
  if (!settings_->contains(key)) return std::nullopt;
  return settings_->value(key).toBool();
}

void SettingsPreferences::setStringList(const QString& key, const QStringList& value) {
  settings_->setValue(listMarker(key), true);
  settings_->setValue(key, value);
  settings_->sync();
}

void SettingsPreferences::setString(const QString& key, const QString& value) {
  settings_->setValue(key, value);
  settings_->sync();
}

void SettingsPreferences::setBoolean(const QString& key, bool value) {
  settings_->setValue(key, value);
  settings_->sync();
}

void SettingsPreferences::remove(const QString& key) {
  settings_->remove(key);
  settings_->remove(listMarker(key));
  settings_->sync();
}
