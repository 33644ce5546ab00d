// What every scene uses: the registry, the window's items and the outside texts.
#include "scene.h"

#include "window_items.h"

#include <QHash>
#include <QTest>
#include <algorithm>

// A static inside the function is built on the first call, so registrars in other files can append
// during static initialization, whichever file is initialized first.
QList<Scene>& sceneRegistry() {
  static QList<Scene> scenes;
  return scenes;
}

namespace {
std::function<QString(const QString&)>& outsideText() {
  static std::function<QString(const QString&)> marked;
  return marked;
}
}  // namespace

// Each distinct text is converted once and its result kept, so a category name used as a list key
// and again as the current choice stays equal even if the function marks every call differently.
// With no function set, the text passes through and nothing is stored; results stored once outlive
// a later setOutsideText().
QString outside(const QString& text) {
  static QHash<QString, QString> given;
  if (!outsideText()) return text;
  auto found = given.find(text);
  if (found == given.end()) found = given.insert(text, outsideText()(text));
  return *found;
}

QStringList outsideEach(const QStringList& texts) {
  QStringList out;
  for (const QString& text : texts) out.append(outside(text));
  return out;
}

void setOutsideText(std::function<QString(const QString&)> marked) {
  outsideText() = std::move(marked);
}

// Popups and models are QObjects but not visual items, so the search of the item tree is followed
// by one through the QObject children. Null when neither has the name.
QObject* ScreenContext::find(const QString& name) const {
  if (window->objectName() == name) return window;
  if (QQuickItem* item = findItem(window->contentItem(), name)) return item;
  return window->findChild<QObject*>(name);
}

void ScreenContext::closePopup(const QString& name) const {
  if (QObject* popup = find(name)) QMetaObject::invokeMethod(popup, "close");
}

// Needs a loaded indexView with a model. The page is reached by tapping the index of its
// navigation entry; an unknown name taps nothing.
void ScreenContext::showPage(const QString& page) const {
  QObject* home = find(QStringLiteral("indexView"));
  auto* model = home->property("model").value<QObject*>();
  const QVariantList items = model->property("navigationItems").toList();
  for (int i = 0; i < items.size(); ++i) {
    if (items[i].toMap().value(QStringLiteral("page")).toString() == page)
      QMetaObject::invokeMethod(model, "tap", Q_ARG(int, i));
  }
}

ScreenContext showSceneWindow(WindowServices& services,
                              std::unique_ptr<QQmlApplicationEngine>& engine) {
  engine = loadMainWindow(services);
  // On each early return the engine stays with the caller, and the empty context's null window
  // tells of the failure.
  if (engine->rootObjects().size() != 1) return {};
  auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
  if (!window) return {};
  window->resize(1100, 760);
  if (!QTest::qWaitForWindowExposed(window)) return {};
  ScreenContext context{engine.get(), window, StateContainer::instance(), &services};
  context.ctl->setLanguage(UserLang::en);
  context.ctl->buildTaskList();
  return context;
}

// The first showing of a sheet can take longer than its animation's nominal 250 ms.
void waitForPopupsOpened(QQuickWindow* window) {
  // A popup is visible from the start of its entry but opened only once no transition runs, so one
  // that is still closing counts here as well.
  const auto entering = [window] {
    const QList<QObject*> all = window->findChildren<QObject*>();
    return std::any_of(all.begin(), all.end(), [](QObject* o) {
      return o->inherits("QQuickPopup") && o->property("visible").toBool() &&
             !o->property("opened").toBool();
    });
  };
  // Polls in 50 ms steps, at most 60 of them, and returns without a sign when the time runs out. A
  // popup that is not visible yet is not waited for.
  for (int waited = 0; waited < 3000 && entering(); waited += 50) QTest::qWait(50);
}
