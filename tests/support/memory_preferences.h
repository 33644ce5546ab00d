/*
 * Setters put typed values into one shared hash and getters convert whatever lies under the key,
 * so a test can seed or inspect the hash directly.
 */
#pragma once
// Preferences held in memory, for tests.

#include "platform/preferences.h"

#include <QHash>
#include <QVariant>

class MemoryPreferences : public Preferences {
 public:
  bool contains(const QString& key) const override { return values.contains(key); }
  std::optional<QStringList> stringList(const QString& key) const override {
    // A missing key gives nullopt, while a value stored as another type goes through QVariant's
    // conversion: the string "true" read by boolean() gives true.
    if (!values.contains(key)) return std::nullopt;
    return values.value(key).toStringList();
  }
  std::optional<QString> string(const QString& key) const override {
    if (!values.contains(key)) return std::nullopt;
    return values.value(key).toString();
  }
  std::optional<bool> boolean(const QString& key) const override {
    if (!values.contains(key)) return std::nullopt;
    return values.value(key).toBool();
  }
  void setStringList(const QString& key, const QStringList& value) override {
    values.insert(key, value);
    ++writes;
  }
  void setString(const QString& key, const QString& value) override {
    values.insert(key, value);
    ++writes;
  }
  void setBoolean(const QString& key, bool value) override {
    values.insert(key, value);
    ++writes;
  }
  void remove(const QString& key) override {
    values.remove(key);
    ++writes;
  }

  QHash<QString, QVariant> values;
  // Counts calls of the setters and of remove, even when nothing changed; direct edits of the hash
  // leave it alone.
  int writes = 0;
};
