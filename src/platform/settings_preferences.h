#pragma once
// Preferences kept by QSettings under the organisation and application name "morvik", in
// $XDG_CONFIG_HOME/morvik/morvik.ini, readable and writable by the owner only.

#include "platform/preferences.h"

#include <QSettings>
#include <memory>

class SettingsPreferences : public Preferences {
 public:
  /// The user's preference file.
  SettingsPreferences();
  /// An INI file at the given path (tests).
  explicit SettingsPreferences(const QString& iniPath);

  bool contains(const QString& key) const override;
  std::optional<QStringList> stringList(const QString& key) const override;
  std::optional<QString> string(const QString& key) const override;
  std::optional<bool> boolean(const QString& key) const override;
  void setStringList(const QString& key, const QStringList& value) override;
  void setString(const QString& key, const QString& value) override;
  void setBoolean(const QString& key, bool value) override;
  void remove(const QString& key) override;

  QString fileName() const { return settings_->fileName(); }

 private:
  void sync();

  std::unique_ptr<QSettings> settings_;
};
