#pragma once
// The aria2 settings tab: the download's own limits, sent as one torrentSet whose options
// aria2 reads in units of 1024 bytes per second.

#include "task_config_model.h"

class TaskAria2ConfigModel : public TaskConfigModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString dl READ dl WRITE setDl NOTIFY fieldsChanged)
  Q_PROPERTY(QString up READ up WRITE setUp NOTIFY fieldsChanged)

 public:
  explicit TaskAria2ConfigModel(QObject* parent = nullptr);
  TaskAria2ConfigModel(TaskCtlProvider* ctl, QObject* parent);

  QString dl() const { return form_.dl; }
  QString up() const { return form_.up; }
  void setDl(const QString& t) { setText(form_.dl, t); }
  void setUp(const QString& t) { setText(form_.up, t); }
  const TaskConfigFields::Aria2Form& form() const { return form_; }

  /// An arrow of "dl" or "up": 100.
  Q_INVOKABLE void step(const QString& field, bool up);

 private:
  void fill(const std::optional<LimitModel>& limit) override;
  void submit() override;

  TaskConfigFields::Aria2Form form_;
};
