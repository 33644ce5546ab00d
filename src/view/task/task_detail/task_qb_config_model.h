#pragma once
// The qBittorrent settings tab: the task's speed limits and share limits, sent as three
// missions whose answers are reported together.

#include "task_config_model.h"

class TaskQbConfigModel : public TaskConfigModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString up READ up WRITE setUp NOTIFY fieldsChanged)
  Q_PROPERTY(QString dl READ dl WRITE setDl NOTIFY fieldsChanged)
  Q_PROPERTY(QString ratio READ ratio WRITE setRatio NOTIFY fieldsChanged)
  Q_PROPERTY(QString time READ time WRITE setTime NOTIFY fieldsChanged)
  /// -2 by global, -1 unlimited, 0 limit to; the two share fields are editable only at 0.
  Q_PROPERTY(int shareLimitMode READ shareLimitMode WRITE setShareLimitMode NOTIFY fieldsChanged)

 public:
  explicit TaskQbConfigModel(QObject* parent = nullptr);
  TaskQbConfigModel(TaskCtlProvider* ctl, QObject* parent);

  QString up() const { return form_.up; }
  QString dl() const { return form_.dl; }
  QString ratio() const { return form_.ratio; }
  QString time() const { return form_.time; }
  int shareLimitMode() const { return form_.shareLimitMode; }
  void setUp(const QString& t) { setText(form_.up, t); }
  void setDl(const QString& t) { setText(form_.dl, t); }
  void setRatio(const QString& t) { setText(form_.ratio, t); }
  void setTime(const QString& t) { setText(form_.time, t); }
  void setShareLimitMode(int mode);
  const TaskConfigFields::QbForm& form() const { return form_; }

  /// An arrow of "dl", "up" (100), "ratio" (1) or "time" (10); works in every share mode.
  Q_INVOKABLE void step(const QString& field, bool up);

 private:
  void fill(const std::optional<LimitModel>& limit) override;
  void submit() override;

  TaskConfigFields::QbForm form_;
};
