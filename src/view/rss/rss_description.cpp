/*
 * Cleans a feed description on a pool thread and publishes the result through a future watcher; an
 * empty description skips the thread.
 */
#include "view/rss/rss_description.h"

#include "func/html_clean.h"

#include <QPromise>
#include <QThreadPool>
#include <memory>

RssDescription::RssDescription(const QString& description, QObject* parent) : QObject(parent) {
  if (description.isEmpty()) {
    ready_ = true;
    return;
  }
  connect(&watcher_, &QFutureWatcher<QString>::finished, this, [this] {
    html_ = watcher_.result();
    ready_ = true;
    emit cleaned();
  });
  // QPromise is move-only; sharing it keeps the lambda copyable and lets the task outlive this
  // object.
  auto promise = std::make_shared<QPromise<QString>>();
  watcher_.setFuture(promise->future());
  QThreadPool::globalInstance()->start([promise, description] {
    promise->start();
    promise->addResult(HtmlClean::clean(description, HtmlClean::maxShownChars));
    promise->finish();
  });
}
