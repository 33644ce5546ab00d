#pragma once
// The display and filter option pages: the four allow options (the feed page, and the tracker,
// tag and category lines of task cards) and the two ways to the filter sheet.

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>

class TaskCtlProvider;

class DisplayOptionsModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// One map per allow option, in page order: text, reminder, allowed, state (ALLOW or
  /// DISALLOW).
  Q_PROPERTY(QVariantList options READ options NOTIFY optionsChanged)
  Q_PROPERTY(bool showTopFilterBtn READ showTopFilterBtn NOTIFY filterChanged)
  Q_PROPERTY(bool useNavFilterBtn READ useNavFilterBtn NOTIFY filterChanged)

 public:
  explicit DisplayOptionsModel(QObject* parent = nullptr);
  DisplayOptionsModel(TaskCtlProvider* ctl, QObject* parent);

  QVariantList options() const { return options_; }
  bool showTopFilterBtn() const;
  bool useNavFilterBtn() const;

  /// The allow sheet of option `index` answered `allowed`.
  Q_INVOKABLE void setOption(int index, bool allowed);
  Q_INVOKABLE void setShowTopFilterBtn(bool on);
  Q_INVOKABLE void setUseNavFilterBtn(bool on);

 signals:
  void optionsChanged();
  void filterChanged();

 private:
  void update();
  QVariantList makeOptions() const;

  TaskCtlProvider* ctl_;
  QVariantList options_;
  bool top_ = false;
  bool nav_ = false;
};
