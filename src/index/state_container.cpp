/*
 * Builds the state object on first use and wires it to the dialogs, texts and theme before anyone
 * receives it. The application object must exist by then, since the workers are stopped on its
 * aboutToQuit signal.
 */
#include "index/state_container.h"

#include "data/taskctl_init.h"
#include "data/taskctl_worker.h"

#include "index/sheet_host.h"
#include "index/texts.h"
#include "index/theme_model.h"

#include <QCoreApplication>

#include <QQmlEngine>

namespace {
StateContainer::ServicesFactory& factory() {
  static StateContainer::ServicesFactory f;
  return f;
}
}  // namespace

void StateContainer::configure(ServicesFactory f) {
  factory() = std::move(f);
}

TaskCtlProvider* StateContainer::instance() {
  // Nothing run from this initialiser may call instance() again: re-entering it is undefined
  // behaviour.
  static TaskCtlProvider* ctl = [] {
    // The factory is read only here, so a later configure() has no effect.
    auto* created = new TaskCtlProvider(factory() ? factory()() : TaskCtlServices{});
    // Worker threads end before the program does.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, created,
                     [created] { Worker::stopAllWorkers(*created); });
    // Set before Init::init, so that whatever it starts can already ask the user.
    created->dialogs = SheetHost::instance();
    Init::init(*created);
    Texts::instance()->follow(created);
    ThemeModel::instance()->follow(created);
    return created;
  }();
  return ctl;
}

void StateContainer::registerQmlSingleton() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  qmlRegisterSingletonType<TaskCtlProvider>(
      "Morvik", 1, 0, "Ctl", [](QQmlEngine*, QJSEngine*) -> QObject* {
        TaskCtlProvider* ctl = instance();
        QQmlEngine::setObjectOwnership(ctl, QQmlEngine::CppOwnership);
        return ctl;
      });
}
