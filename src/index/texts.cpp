/*
 * Keeps one interface language in force and offers its texts to QML as a script object.
 * applyLanguage() is the single place where the language changes: it swaps the catalog and Qt's
 * translators, drops the cached script object and then notifies. s() rebuilds that object when it
 * is next read, with plain texts as strings and messages as functions that call back into msg().
 */
#include "index/texts.h"

#include "data/taskctl.h"
#include "generated/intl/key_info.h"
#include "l10n/locale_choice.h"
#include "platform/log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJSEngine>
#include <QLibraryInfo>
#include <QQmlEngine>

namespace {
QString fromView(std::u16string_view v) {
  return QString(reinterpret_cast<const QChar*>(v.data()), qsizetype(v.size()));
}
}  // namespace

Texts::Texts() : systemLocales_(systemPreferredLocales()) {}

Texts* Texts::instance() {
  static Texts* texts = [] {
    auto* t = new Texts;
    // Run before the pointer is handed out, so a catalog is loaded even if no state object is ever
    // followed.
    t->applyLanguage(std::nullopt);
    return t;
  }();
  return texts;
}

Texts* Texts::create(QQmlEngine* engine, QJSEngine*) {
  Texts* t = instance();
  QJSEngine::setObjectOwnership(t, QJSEngine::CppOwnership);
  if (t->engine_ != engine) {
    t->engine_ = engine;
    // A QJSValue belongs to the engine that made it, so the cached object cannot serve a new one.
    t->scriptTexts_ = QJSValue();
  }
  return t;
}

void Texts::follow(TaskCtlProvider* ctl) {
  // Applied at once, because the signal reports only later changes.
  applyLanguage(ctl->globalConfig.userLang);
  // Connected before any screen binds to the state, so the texts change first.
  connect(ctl, &TaskCtlProvider::changed, this, [this, ctl] {
    // Before the screens read the state: the title a rebuild would make in it.
    if (applyLanguage(ctl->globalConfig.userLang)) ctl->remakeListTitle();
  });
}

bool Texts::applyLanguage(std::optional<UserLang> chosen) {
  const QString name = chooseLocaleName(chosen, systemLocales_);
  // Runs at each state change, so an unchanged language must cost little and send no signal. The
  // catalog check lets the first call load even when the name already matches.
  if (S::current().hasCatalog() && S::current().localeName() == name) return false;
  S::setCurrent(S::load(name));
  setQtTranslations(name);
  // Dropped before the signal: bindings read `s` again during it and would otherwise get the old
  // language.
  scriptTexts_ = QJSValue();
  qCDebug(logTexts) << "interface language" << name;
  emit changed();
  if (auto* qml = qobject_cast<QQmlEngine*>(engine_.data())) qml->retranslate();
  return true;
}

void Texts::setQtTranslations(const QString& localeName) {
  // Taken off the application before clear() destroys them.
  for (const auto& t : qtTranslators_) QCoreApplication::removeTranslator(t.get());
  qtTranslators_.clear();
  if (localeName != QStringLiteral("zh_CN")) return;
  const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const QString& catalog : {QStringLiteral("qtbase"), QStringLiteral("qtdeclarative")}) {
    auto t = std::make_unique<QTranslator>();
    // Looks for names such as qtbase_zh_CN. A catalog that fails to load is skipped and the other
    // is still tried.
    if (!t->load(catalog + u'_' + localeName, dir)) {
      qCDebug(logTexts) << "no Qt translation" << catalog << "in" << dir;
      continue;
    }
    QCoreApplication::installTranslator(t.get());
    qtTranslators_.push_back(std::move(t));
  }
}

QJSValue Texts::s() {
  // Undefined marks the object as not yet built. Without an engine it stays undefined, and the
  // next read tries again.
  if (scriptTexts_.isUndefined() && engine_) scriptTexts_ = buildScriptTexts();
  return scriptTexts_;
}

QJSValue Texts::buildScriptTexts() {
  QJSValue texts = engine_->newObject();
  const QJSValue self = engine_->newQObject(this);
  // The outer function gives each message its own fixed key: editProfile("A") becomes
  // self.msg("editProfile", ["A"]).
  const QJSValue makeMessage = engine_->evaluate(
      QStringLiteral("(function(self, key) { return function() {"
                     " return self.msg(key, Array.prototype.slice.call(arguments)); }; })"));
  const S& current = S::current();
  for (int i = 0; i < texts::keyCount; ++i) {
    const auto key = static_cast<texts::Key>(i);
    const texts::KeyInfo& info = texts::keyInfo(key);
    const QString name = fromView(info.name);
    if (info.args.empty()) {
      // A plain text is copied in the current language, which is why the whole object is rebuilt
      // after a change; a message looks its text up when called.
      texts.setProperty(name, current.text(key));
    } else {
      texts.setProperty(name, makeMessage.call({self, name}));
    }
  }
  return texts;
}

QString Texts::msg(const QString& key, const QVariantList& args) const {
  // The view borrows the characters of `key` and is used only for this lookup.
  const auto found = texts::findKey(
      std::u16string_view(reinterpret_cast<const char16_t*>(key.utf16()), size_t(key.size())));
  if (!found) return {};
  QStringList values;
  for (const QVariant& a : args) values << a.toString();
  return S::current().message(*found, values);
}

QString Texts::formatDate(const QDateTime& time, const QString& pattern) const {
  return S::current().locale().toString(time, pattern);
}
