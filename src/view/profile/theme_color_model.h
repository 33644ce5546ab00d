#pragma once
// The theme colour page: one row per colour of the theme list, with the name's pinyin, and the
// choice of one.

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>

class TaskCtlProvider;

class ThemeColorModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  /// The name of the chosen colour: the page's title.
  Q_PROPERTY(QString title READ title NOTIFY chosenChanged)
  Q_PROPERTY(int chosen READ chosen NOTIFY chosenChanged)

 public:
  enum Role { nameRole = Qt::UserRole, colorRole, subtitleRole, chosenRole };

  explicit ThemeColorModel(QObject* parent = nullptr);
  ThemeColorModel(TaskCtlProvider* ctl, QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  QString title() const;
  /// The row of the chosen colour (an index outside the list shows the first one).
  int chosen() const;
  /// Chooses row `index` and gives a light tick; the chosen row changes nothing.
  Q_INVOKABLE void choose(int index);

 signals:
  void chosenChanged();

 private:
  void update();

  TaskCtlProvider* ctl_;
  QStringList subtitles_;
  int shown_ = 0;
};
