/*
 * Holds the lookup and formatting behind S. Loading pairs a canonical locale name with a shared
 * catalog or null; text() reads the catalog first and the English table second, and message()
 * passes that result to fillPattern. The current S lives in one function-local static, which
 * current() exposes by reference and setCurrent() overwrites, so a held reference shows the new
 * language afterwards.
 */
#include "generated/l10n.h"

#include "generated/intl/messages_all.h"
#include "l10n/locale_choice.h"

#include <QCoreApplication>
#include <QThread>

namespace {

QString fromView(std::u16string_view v) {
  return QString(reinterpret_cast<const QChar*>(v.data()), qsizetype(v.size()));
}

S& currentStorage() {
  static S s;
  return s;
}

// Passes while no application object exists. Q_ASSERT_X normally vanishes from release builds, so
// this is a debugging check and gives no locking.
void assertInterfaceThread() {
  Q_ASSERT_X(!QCoreApplication::instance() ||
                 QThread::currentThread() == QCoreApplication::instance()->thread(),
             "S::current", "a worker must use an S of its own");
}

}  // namespace

S S::load(const QString& localeName) {
  const QString canonical = texts::canonicalLocaleName(localeName);
  const std::optional<QString> registered = texts::registeredLocaleName(canonical);
  // The requested locale is kept even when another catalog or none serves it: "fr_FR" shows
  // English texts but still formats dates as French.
  return S(canonical, registered ? texts::registeredCatalog(*registered) : nullptr);
}

S S::forLanguage(std::optional<UserLang> chosen, const QStringList& systemLocales) {
  return load(chooseLocaleName(chosen, systemLocales));
}

S S::forLanguage(std::optional<UserLang> chosen) {
  return forLanguage(chosen, chosen ? QStringList{} : systemPreferredLocales());
}

S S::withCatalog(const QString& localeName, std::shared_ptr<const texts::Catalog> catalog) {
  return S(texts::canonicalLocaleName(localeName), std::move(catalog));
}

const S& S::current() {
  assertInterfaceThread();
  return currentStorage();
}

void S::setCurrent(const S& s) {
  assertInterfaceThread();
  currentStorage() = s;
}

QString S::localeName() const {
  return localeName_.isEmpty() ? QStringLiteral("en_US") : localeName_;
}

QString S::text(texts::Key key) const {
  if (catalog_) {
    const QString& t = catalog_->texts[static_cast<int>(key)];
    // Null marks a slot the catalog never filled; a text that is empty but not null is returned as
    // it is.
    if (!t.isNull()) return t;
  }
  return fromView(texts::keyInfo(key).english);
}

QString S::message(texts::Key key, const QStringList& args) const {
  return texts::fillPattern(text(key), texts::keyInfo(key).args, args);
}

namespace texts {

// One pass from left to right: arguments go straight to the output and are not scanned again. With
// names a and b, "{a} of {b}" filled with "{b}" and "3" gives "{b} of 3".
QString fillPattern(QStringView pattern, std::span<const std::u16string_view> names,
                    const QStringList& args) {
  QString out;
  out.reserve(pattern.size() + 16);
  qsizetype i = 0;
  while (i < pattern.size()) {
    const QChar c = pattern[i];
    if (c == u'{') {
      const qsizetype close = pattern.indexOf(u'}', i + 1);
      if (close > i) {
        const QStringView name = pattern.sliced(i + 1, close - i - 1);
        bool placed = false;
        // Bounded by both lists, so a name without an argument stays in the text as its
        // placeholder.
        for (size_t n = 0; n < names.size() && qsizetype(n) < args.size(); ++n) {
          if (name == QStringView(names[n].data(), qsizetype(names[n].size()))) {
            out += args[qsizetype(n)];
            placed = true;
            break;
          }
        }
        if (placed) {
          i = close + 1;
          continue;
        }
      }
    }
    // After an unmatched brace only that one character is copied, so a placeholder right behind it
    // is still found: "{{n}" with 5 for n gives "{5".
    out += c;
    ++i;
  }
  return out;
}

}  // namespace texts
