/*
 * Links the match sheet to the task controller. openFor() supplies the real sheet opener,
 * openMatchSheet() opens the sheet with any opener it is given, and the sheet's answer comes back
 * later to apply().
 */
#include "widget/tmdb_bridge.h"

#include "data/taskctl.h"
#include "data/taskctl_tmdb.h"
#include "data/tmdb_search.h"
#include "index/sheet_host.h"
#include "index/state_container.h"
#include "platform/log.h"

#include <QPointer>

TmdbBridge::TmdbBridge(TaskCtlProvider* ctl, QObject* parent) : QObject(parent), ctl_(ctl) {}

// The QML engine calls this factory for the singleton and owns what it returns, hence no parent.
TmdbBridge* TmdbBridge::create(QQmlEngine*, QJSEngine*) {
  return new TmdbBridge(StateContainer::instance());
}

void TmdbBridge::openFor(const QString& taskTitle) {
  openMatchSheet(*ctl_, taskTitle,
                 [](const QString& sheet, const QVariantMap& props, SheetHost::Answer answer) {
                   SheetHost::instance()->open(sheet, props, std::move(answer));
                 });
}

QString TmdbBridge::imageUrl(const QString& path) const {
  return TmdbSearch::imageUrl(ctl_->services.install.tmdbImageBase, path).value_or(QString());
}

void TmdbBridge::openMatchSheet(TaskCtlProvider& ctl, const QString& taskTitle,
                                const SheetOpener& open) {
  open(QStringLiteral("TmdbCardView"), {{QStringLiteral("taskTitle"), taskTitle}},
       [ctl = QPointer<TaskCtlProvider>(&ctl)](std::optional<QVariant> value) {
         if (ctl) apply(*ctl, value);
       });
}

void TmdbBridge::apply(TaskCtlProvider& ctl, const std::optional<QVariant>& value) {
  // A sheet closed without a value and one closed with an empty text both skip the storing, but
  // not the rebuild below.
  const QString matchText = value ? value->toString() : QString();
  if (!matchText.isEmpty()) {
    try {
      TMDB::addTMDB(ctl, TMDBTask::fromMap(jsonio::parseObject(matchText)));
    } catch (const JsonReadError&) {
      qCDebug(logState) << "movie match not stored: unreadable";
    }
  }
  ctl.buildTaskList();
}
