#pragma once
// The Transmission settings tab: speed limits with their on/off boxes, the peer limit, and the
// seeding ratio and idle limits with their three-way modes, sent as one torrentSet.

#include "task_config_model.h"

class TaskTrConfigModel : public TaskConfigModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString dl READ dl WRITE setDl NOTIFY fieldsChanged)
  Q_PROPERTY(QString up READ up WRITE setUp NOTIFY fieldsChanged)
  Q_PROPERTY(QString connections READ connections WRITE setConnections NOTIFY fieldsChanged)
  Q_PROPERTY(QString ratio READ ratio WRITE setRatio NOTIFY fieldsChanged)
  Q_PROPERTY(QString idle READ idle WRITE setIdle NOTIFY fieldsChanged)
  Q_PROPERTY(
      bool downloadLimited READ downloadLimited WRITE setDownloadLimited NOTIFY fieldsChanged)
  Q_PROPERTY(bool uploadLimited READ uploadLimited WRITE setUploadLimited NOTIFY fieldsChanged)
  Q_PROPERTY(qint64 seedRatioMode READ seedRatioMode NOTIFY fieldsChanged)
  Q_PROPERTY(qint64 seedIdleMode READ seedIdleMode NOTIFY fieldsChanged)
  /// The check states (Qt.Unchecked, Qt.PartiallyChecked, Qt.Checked) of the two mode boxes.
  Q_PROPERTY(int ratioBox READ ratioBox NOTIFY fieldsChanged)
  Q_PROPERTY(int idleBox READ idleBox NOTIFY fieldsChanged)

 public:
  explicit TaskTrConfigModel(QObject* parent = nullptr);
  TaskTrConfigModel(TaskCtlProvider* ctl, QObject* parent);

  QString dl() const { return form_.dl; }
  QString up() const { return form_.up; }
  QString connections() const { return form_.connections; }
  QString ratio() const { return form_.ratio; }
  QString idle() const { return form_.idle; }
  bool downloadLimited() const { return form_.downloadLimited; }
  bool uploadLimited() const { return form_.uploadLimited; }
  qint64 seedRatioMode() const { return form_.seedRatioMode; }
  qint64 seedIdleMode() const { return form_.seedIdleMode; }
  int ratioBox() const { return TaskConfigFields::boxState(form_.seedRatioMode); }
  int idleBox() const { return TaskConfigFields::boxState(form_.seedIdleMode); }
  void setDl(const QString& t) { setText(form_.dl, t); }
  void setUp(const QString& t) { setText(form_.up, t); }
  void setConnections(const QString& t) { setText(form_.connections, t); }
  void setRatio(const QString& t) { setText(form_.ratio, t); }
  void setIdle(const QString& t) { setText(form_.idle, t); }
  /// The on/off boxes: a light tick and the switch set.
  void setDownloadLimited(bool on) { setSwitch(form_.downloadLimited, on); }
  void setUploadLimited(bool on) { setSwitch(form_.uploadLimited, on); }
  const TaskConfigFields::TrForm& form() const { return form_; }

  /// An arrow of "dl", "up" (100), "connections" (10), "ratio" (1) or "idle" (10).
  Q_INVOKABLE void step(const QString& field, bool up);
  /// A tap on the ratio or idle mode box: a light tick, then the next mode (2, 1, 0, 2).
  Q_INVOKABLE void cycleRatioMode();
  Q_INVOKABLE void cycleIdleMode();

 private:
  void fill(const std::optional<LimitModel>& limit) override;
  void submit() override;
  /// The label of a field of the form, as the tab shows it.
  static QString label(QStringView field);
  void setSwitch(bool& flag, bool on);
  void cycle(qint64& mode);

  TaskConfigFields::TrForm form_;
};
