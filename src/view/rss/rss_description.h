#pragma once
// The description of one feed item as its page shows it: cleaned and cut to
// HtmlClean::maxShownChars on the thread pool, so that a long one never holds up the window.

#include <QtQml/qqmlregistration.h>
#include <QFutureWatcher>
#include <QObject>
#include <QString>

class RssDescription : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by RssFeedModel.description.")
  /// The cleaned rich text; empty until ready.
  Q_PROPERTY(QString html READ html NOTIFY cleaned)
  Q_PROPERTY(bool ready READ ready NOTIFY cleaned)

 public:
  /// Starts cleaning `description` at once; an empty one is ready at once.
  explicit RssDescription(const QString& description, QObject* parent = nullptr);

  QString html() const { return html_; }
  bool ready() const { return ready_; }

 signals:
  void cleaned();

 private:
  // Delivers the result on this object's thread, and not at all once it is gone.
  QFutureWatcher<QString> watcher_;
  QString html_;
  bool ready_ = false;
};
