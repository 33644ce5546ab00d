#pragma once
// The interface thread's texts for QML, as the singleton "Texts" of the module Morvik:
//   Texts.s.cancel              a plain text
//   Texts.s.editProfile(title)  a message with its arguments
// Bindings that read Texts.s are re-evaluated when the language changes. It also keeps
// S::current() and Qt's own translations (dialog buttons, context menus) in the language in force.

#include "generated/l10n.h"

#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QTranslator>

#include <memory>
#include <vector>

class QQmlEngine;
class QJSEngine;
class TaskCtlProvider;

class Texts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QJSValue s READ s NOTIFY changed)
  Q_PROPERTY(QString localeName READ localeName NOTIFY changed)

 public:
  /// The one instance; it starts in the system's language.
  static Texts* instance();
  static Texts* create(QQmlEngine* engine, QJSEngine* js);

  /// Follows the language of the state object's settings from now on.
  void follow(TaskCtlProvider* ctl);
  /// Puts the language in force (none: the system's) when it differs from the current one.
  /// Returns whether the language changed.
  bool applyLanguage(std::optional<UserLang> chosen);
  /// The system's preferred locales used when no language is chosen (replaceable in tests).
  void setSystemLocales(const QStringList& locales) { systemLocales_ = locales; }

  QJSValue s();
  QString localeName() const { return S::current().localeName(); }

  /// A message by key with its arguments; an unknown key gives an empty text.
  Q_INVOKABLE QString msg(const QString& key, const QVariantList& args) const;
  /// A date in the locale in force, by pattern ("yyyy-MM-dd HH:mm").
  Q_INVOKABLE QString formatDate(const QDateTime& time, const QString& pattern) const;

 signals:
  void changed();

 private:
  Texts();
  void setQtTranslations(const QString& localeName);
  QJSValue buildScriptTexts();

  QStringList systemLocales_;
  QPointer<QJSEngine> engine_;
  QJSValue scriptTexts_;
  std::vector<std::unique_ptr<QTranslator>> qtTranslators_;
};
