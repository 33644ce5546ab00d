#include "index/state_container.h"

#include "data/taskctl_init.h"
#include "data/taskctl_worker.h"

#include <QCoreApplication>
#include "index/texts.h"

#include <QQmlEngine>

namespace {
StateContainer::ServicesFactory& factory() {
  static StateContainer::ServicesFactory f;
  return f;
}
}  // namespace

void StateContainer::configure(ServicesFactory f) { factory() = std::move(f); }

TaskCtlProvider* StateContainer::instance() {
  static TaskCtlProvider* ctl = [] {
    auto* created = new TaskCtlProvider(factory() ? factory()() : TaskCtlServices{});
    // Worker threads end before the program does.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, created,
                     [created] { Worker::stopAllWorkers(*created); });
    Init::init(*created);
    Texts::instance()->follow(created);
    return created;
  }();
  return ctl;
}

void StateContainer::registerQmlSingleton() {
  qmlRegisterSingletonType<TaskCtlProvider>("Morvik", 1, 0, "Ctl",
                                            [](QQmlEngine*, QJSEngine*) -> QObject* {
                                              TaskCtlProvider* ctl = instance();
                                              QQmlEngine::setObjectOwnership(
                                                  ctl, QQmlEngine::CppOwnership);
                                              return ctl;
                                            });
}
