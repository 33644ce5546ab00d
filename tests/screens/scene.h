#pragma once
// One screen in one fixed state, as the screen harness renders it. Each screen's file registers
// its scenes with a static SceneRegistrar; the harness renders every scene in light and dark,
// English and Chinese, into OUT/<scene>-<light|dark>-<en|zh>.png.

#include "data/taskctl.h"
#include "main_window_loader.h"

#include <QList>
#include <QQuickWindow>
#include <functional>

struct ScreenContext {
  QQmlApplicationEngine* engine = nullptr;
  QQuickWindow* window = nullptr;
  TaskCtlProvider* ctl = nullptr;
  WindowServices* services = nullptr;

  /// The object called `name` in the window (items, popups, sheets).
  QObject* find(const QString& name) const;
  /// Calls `close()` on the popup called `name`, when it is there.
  void closePopup(const QString& name) const;
  /// Shows a navigation page: "tasks", "rss" or "more".
  void showPage(const QString& page) const;
};

struct Scene {
  QString name;
  /// Brings the window into the scene's state.
  std::function<void(ScreenContext&)> show;
  /// Takes the window back to its plain state; may be empty.
  std::function<void(ScreenContext&)> hide;
};

QList<Scene>& sceneRegistry();

struct SceneRegistrar {
  explicit SceneRegistrar(std::initializer_list<Scene> scenes) {
    for (const Scene& s : scenes) sceneRegistry().append(s);
  }
};
