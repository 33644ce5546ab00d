/*
 * An interface for settings kept by key as a text, a flag or a list of texts.
 */
#pragma once
// The persistent key-value preference store.

#include <QString>
#include <QStringList>
#include <optional>

class Preferences {
 public:
  virtual ~Preferences() = default;
  virtual bool contains(const QString& key) const = 0;
  // The getters return an optional, so that a key with nothing stored can be told from an empty
  // text or false.
  virtual std::optional<QStringList> stringList(const QString& key) const = 0;
  virtual std::optional<QString> string(const QString& key) const = 0;
  virtual std::optional<bool> boolean(const QString& key) const = 0;
  virtual void setStringList(const QString& key, const QStringList& value) = 0;
  virtual void setString(const QString& key, const QString& value) = 0;
  virtual void setBoolean(const QString& key, bool value) = 0;
  virtual void remove(const QString& key) = 0;
};
