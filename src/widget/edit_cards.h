#pragma once
// What the editing cards compute, as the singleton "EditCards" of the module Morvik: the arrow
// steppers of the number fields, the save paths of the location menu and the values the cards
// are closed with (see card_results.h).

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class QQmlEngine;
class QJSEngine;

class EditCards : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static EditCards* instance();
  static EditCards* create(QQmlEngine* engine, QJSEngine* js);

  /// An arrow press on a number field: a light tick, then the field's new text.
  Q_INVOKABLE QString step(const QString& text, int delta) const;
  /// The save paths of all tasks of the enabled servers, each once, read when the menu opens.
  Q_INVOKABLE QStringList savePaths() const;

  Q_INVOKABLE QVariantMap location(const QString& path, bool move, bool recheck) const;
  Q_INVOKABLE QVariantMap addTrackers(const QString& text) const;
  Q_INVOKABLE QVariantMap editedTracker(const QString& text) const;
  /// The tracker field's one line in edit mode: the text without its line breaks.
  Q_INVOKABLE QString oneLine(const QString& text) const;
  Q_INVOKABLE QVariantMap removeTracker() const;
  /// Closes the speed-limit sheet `sheetId` with its fields read as whole numbers. Done here, not
  /// through a script value, so that numbers beyond 2^53 arrive exactly.
  Q_INVOKABLE void finishSpeedLimit(int sheetId, const QString& downloadText,
                                    const QString& uploadText) const;

 private:
  EditCards() = default;
};
