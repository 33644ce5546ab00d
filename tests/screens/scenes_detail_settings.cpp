// The task settings tabs of the detail screen, one per kind of server, filled as a detail reply
// would fill them: qBittorrent with its own share limits and following the global ones,
// Transmission with its boxes and modes, aria2; and a tab still reading its values.
#include "scene.h"
#include "view/task/task_detail/task_config_model.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

namespace {

QPointer<QQuickItem> shown;

/// Puts the tab `type` over the window on the page background and fills it from `limit`, or
/// leaves it reading without one.
void showTab(ScreenContext& c, const QString& type, const std::optional<LimitModel>& limit) {
  QQmlComponent component(c.engine);
  component.setData(QStringLiteral("import QtQuick\nimport Morvik\n"
                                   "Rectangle { color: Theme.background; %1 { objectName: \"tab\"; "
                                   "anchors.fill: parent } }")
                        .arg(type)
                        .toUtf8(),
                    QUrl(QStringLiteral("qrc:/Morvik/scene.qml")));
  auto* page = qobject_cast<QQuickItem*>(component.create());
  if (!page) {
    qWarning() << component.errors();
    return;
  }
  page->setParentItem(c.window->contentItem());
  page->setSize(c.window->contentItem()->size());
  page->setZ(100);
  shown = page;
  auto* tab = page->findChild<QObject*>(QStringLiteral("tab"));
  auto* form = qobject_cast<TaskConfigModel*>(tab->property("form").value<QObject*>());
  if (limit) {
    TaskModel task;
    task.nasUUID = QStringLiteral("screens-none");
    task.limitModel = limit;
    form->setTask(task);
  }
  QTest::qWait(100);
}

void hideTab(ScreenContext&) {
  delete shown.data();
}

LimitModel qbOwn() {
  LimitModel l;
  l.dlSpeed = 10485760;
  l.upSpeed = 0;
  l.ratio = 1.5;
  l.time = 30;
  return l;
}

LimitModel qbGlobal() {
  LimitModel l;
  l.dlSpeed = 0;
  l.upSpeed = 524288;
  l.ratio = -2;
  l.time = -2;
  return l;
}

LimitModel trLimits() {
  LimitModel l;
  l.dlSpeed = 500;
  l.upSpeed = 100;
  l.downloadLimited = true;
  l.uploadLimited = false;
  l.connections = 50;
  l.ratio = 1.5;
  l.seedRatioMode = 1;
  l.time = 30;
  l.seedIdleMode = 0;
  return l;
}

LimitModel ariaLimits() {
  LimitModel l;
  l.dlSpeed = 200;
  l.upSpeed = 50;
  return l;
}

const SceneRegistrar scenes{
    {QStringLiteral("detail-config-qb"),
     [](ScreenContext& c) { showTab(c, QStringLiteral("TaskQbConfigView"), qbOwn()); }, hideTab},
    {QStringLiteral("detail-config-qb-global"),
     [](ScreenContext& c) { showTab(c, QStringLiteral("TaskQbConfigView"), qbGlobal()); }, hideTab},
    {QStringLiteral("detail-config-tr"),
     [](ScreenContext& c) { showTab(c, QStringLiteral("TaskTrConfigView"), trLimits()); }, hideTab},
    // Before the first detail reply: the tab says it reads the values.
    {QStringLiteral("detail-config-reading"),
     [](ScreenContext& c) { showTab(c, QStringLiteral("TaskQbConfigView"), std::nullopt); },
     hideTab},
    {QStringLiteral("detail-config-aria2"),
     [](ScreenContext& c) { showTab(c, QStringLiteral("TaskAria2ConfigView"), ariaLimits()); },
     hideTab},
};

}  // namespace
