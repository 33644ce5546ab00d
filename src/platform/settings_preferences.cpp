#include "platform/settings_preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// QSettings reads back a one-element list as a string and an empty list as an invalid value;
// lists are therefore stored with a marker key that says the key holds a list.
namespace {
QString listMarker(const QString& key) {
  return key + QStringLiteral("@list");
}

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;

// The file can hold passwords (while no credential store takes them): it is the owner's alone,
// from before the first write on. QSettings writes through a save file that keeps the
// permissions of the file it replaces.
void makeOwnerOnly(const QString& path) {
  const QFileInfo info(path);
  QDir().mkpath(info.absolutePath());
  if (!info.exists()) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) file.close();
  }
  QFile::setPermissions(path, ownerOnly);
}
}  // namespace

SettingsPreferences::SettingsPreferences()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QStringLiteral("morvik"), QStringLiteral("morvik"))) {
  makeOwnerOnly(settings_->fileName());
}

SettingsPreferences::SettingsPreferences(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {
  makeOwnerOnly(settings_->fileName());
}

void SettingsPreferences::sync() {
  settings_->sync();
  // Also when something else made the file anew meanwhile.
  if (QFile::permissions(settings_->fileName()) & others) {
    QFile::setPermissions(settings_->fileName(), ownerOnly);
  }
}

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
  sync();
}

void SettingsPreferences::setString(const QString& key, const QString& value) {
  settings_->setValue(key, value);
  sync();
}

void SettingsPreferences::setBoolean(const QString& key, bool value) {
  settings_->setValue(key, value);
  sync();
}

void SettingsPreferences::remove(const QString& key) {
  settings_->remove(key);
  settings_->remove(listMarker(key));
  sync();
}
