#pragma once
// The tag card's lists: the tags typed into its field, the task's tags as the user picks and
// drops them among the server's known tags, and the result it shows and is closed with.

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>

class TaskCtlProvider;

class TagEditor : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The task's tags when the card opens; setting them starts the selected list afresh.
  Q_PROPERTY(QStringList tags READ tags WRITE setTags NOTIFY changed)
  /// The server whose known tags are offered.
  Q_PROPERTY(QString nasUuid READ nasUuid WRITE setNasUuid NOTIFY changed)
  /// The field's whole text; every change works the typed list out again.
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
  Q_PROPERTY(QStringList typed READ typed NOTIFY changed)
  Q_PROPERTY(QStringList selected READ selected NOTIFY changed)
  Q_PROPERTY(QStringList result READ result NOTIFY changed)
  /// The server's known tags, in its order.
  Q_PROPERTY(QStringList knownTags READ knownTags NOTIFY changed)
  /// The task had tags and the result has none: they are all about to be removed.
  Q_PROPERTY(bool removesAll READ removesAll NOTIFY changed)

 public:
  explicit TagEditor(QObject* parent = nullptr);
  TagEditor(TaskCtlProvider* ctl, QObject* parent);

  QStringList tags() const { return tags_; }
  void setTags(const QStringList& tags);
  QString nasUuid() const { return nasUuid_; }
  void setNasUuid(const QString& uuid);
  QString text() const { return text_; }
  void setText(const QString& text);
  QStringList typed() const { return typed_; }
  QStringList selected() const { return selected_; }
  QStringList result() const { return result_; }
  QStringList knownTags() const { return knownTags_; }
  bool removesAll() const { return result_.isEmpty() && !tags_.isEmpty(); }

  /// A tap on the offered `tag`: picks or drops it, and the result keeps each tag once.
  Q_INVOKABLE void toggle(const QString& tag);
  Q_INVOKABLE bool isSelected(const QString& tag) const { return selected_.contains(tag); }

 signals:
  void changed();

 private:
  TaskCtlProvider* ctl_;
  QStringList tags_;
  QString nasUuid_;
  QString text_;
  QStringList typed_;
  QStringList selected_;
  QStringList result_;
  QStringList knownTags_;
};
