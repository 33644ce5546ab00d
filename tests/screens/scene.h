#pragma once
// One screen in one fixed state, as the screen harness renders it. Each screen's file registers
// its scenes with a static SceneRegistrar; the harness renders every scene in light and dark,
// English and Chinese, into OUT/<scene>-<light|dark>-<en|zh>.png. The outside-text check
// (screens_outside_text) shows the same scenes with markup in every text from outside.

#include "data/taskctl.h"
#include "main_window_loader.h"

#include <QList>
#include <QQuickWindow>
#include <QStringList>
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

/// A text that reaches the screen from outside the program: a daemon's or a feed's, the movie
/// database's, the clipboard's, a stored preference, a name the user typed. Every such text of
/// a scene goes through it. The harness shows it as given; the outside-text check gives each
/// its markup (the same text always the same markup, so names that key each other still match).
QString outside(const QString& text);
/// outside() of each text.
QStringList outsideEach(const QStringList& texts);
/// Sets what outside() makes of a text.
void setOutsideText(std::function<QString(const QString&)> marked);

/// Loads the main window into `engine` at the harness's size and shows it, in English with the
/// task list built, as the checks that walk every scene start; a context without a window when
/// the window does not come up.
ScreenContext showSceneWindow(WindowServices& services,
                              std::unique_ptr<QQmlApplicationEngine>& engine);

/// Waits (at most 3 s) until every shown popup, sheet and drawer has finished its entry.
void waitForPopupsOpened(QQuickWindow* window);

struct SceneRegistrar {
  explicit SceneRegistrar(std::initializer_list<Scene> scenes) {
    for (const Scene& s : scenes) sceneRegistry().append(s);
  }
};
