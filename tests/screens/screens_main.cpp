// The screen harness: renders every registered scene of the window in fixed states into PNG
// files. Needs no daemon and no network: the state object runs on in-memory preferences with no
// enabled server.
//   morvik_screens OUT [NAME-FILTER]
#include "index/theme_model.h"
#include "scene.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QDir>
#include <QTest>

Q_IMPORT_QML_PLUGIN(MorvikPlugin)

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QDir out(args.value(1, QStringLiteral("build/screens")));
  const QString only = args.value(2);
  if (!QDir().mkpath(out.path())) qFatal("cannot create %s", qPrintable(out.path()));

  static WindowServices services;
  const auto engine = loadMainWindow(services);
  if (engine->rootObjects().isEmpty()) return 1;
  auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
  window->resize(1100, 760);
  if (!QTest::qWaitForWindowExposed(window)) return 1;
  ScreenContext context{engine.get(), window, StateContainer::instance(), &services};

  int written = 0;
  for (const auto& [lang, langName] : {std::pair{UserLang::en, "en"}, {UserLang::zh, "zh"}}) {
    context.ctl->setLanguage(lang);
    // Texts kept in the state (the list title) are made again in the new language, as the
    // next poll of a running server would.
    context.ctl->buildTaskList();
    for (const bool dark : {false, true}) {
      ThemeModel::instance()->setSystemDark(dark);
      for (const Scene& scene : sceneRegistry()) {
        if (!only.isEmpty() && !scene.name.contains(only)) continue;
        scene.show(context);
        waitForPopupsOpened(window);
        QTest::qWait(450);  // sheets and theme changes finish their animations
        const QString file = out.filePath(
            QStringLiteral("%1-%2-%3.png").arg(scene.name, dark ? "dark" : "light", langName));
        if (!window->grabWindow().save(file)) qFatal("cannot write %s", qPrintable(file));
        ++written;
        if (scene.hide) scene.hide(context);
        QTest::qWait(300);
      }
    }
  }
  qInfo("screens: %d pictures in %s", written, qPrintable(out.absolutePath()));
  return written > 0 ? 0 : 1;
}
