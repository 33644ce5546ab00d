/*
 * Turns one model row into named properties that QML can bind to. The role getters ask value() for
 * their role and convert the result, so the slot itself holds only a model pointer, a row and a
 * key. bind() moves it to another row and, when told to, emits changed(), after which the bindings
 * read their getters again. The two server chip properties have a signal of their own, because a
 * server's health can change while the row's data stays the same; changed() sets that signal off
 * as well.
 */
#pragma once
// One task card's view of its row of the grid's list. The grid keeps a slot per live card and
// points it at another row when the card is reused; every property reads the row anew.
// (Generated property list: one property per role of TaskGridModel.)

#include "task_grid_model.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

// Holds a plain row number, not a persistent index. After rows are inserted, removed or reordered
// the slot has to be bound again, or it reads whatever task now sits at that row.
class TaskCardSlot : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the task grid")
  Q_PROPERTY(int row READ row NOTIFY changed)
  Q_PROPERTY(QString key READ key NOTIFY changed)
  Q_PROPERTY(QString nasUuid READ nasUuid NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(bool hasMatch READ hasMatch NOTIFY changed)
  Q_PROPERTY(QString backdrop READ backdrop NOTIFY changed)
  Q_PROPERTY(QString statusIcon READ statusIcon NOTIFY changed)
  Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
  Q_PROPERTY(QString statusColor READ statusColor NOTIFY changed)
  Q_PROPERTY(QString alertColor READ alertColor NOTIFY changed)
  Q_PROPERTY(QString activityColor READ activityColor NOTIFY changed)
  Q_PROPERTY(QString stripeColor READ stripeColor NOTIFY changed)
  Q_PROPERTY(double progress READ progress NOTIFY changed)
  Q_PROPERTY(bool showProgress READ showProgress NOTIFY changed)
  Q_PROPERTY(QString sizeText READ sizeText NOTIFY changed)
  Q_PROPERTY(bool reseed READ reseed NOTIFY changed)
  Q_PROPERTY(QString dlSpeed READ dlSpeed NOTIFY changed)
  Q_PROPERTY(bool hasUpload READ hasUpload NOTIFY changed)
  Q_PROPERTY(QString uploadText READ uploadText NOTIFY changed)
  Q_PROPERTY(QString upSpeed READ upSpeed NOTIFY changed)
  Q_PROPERTY(QString savePath READ savePath NOTIFY changed)
  Q_PROPERTY(QString serverTitle READ serverTitle NOTIFY changed)
  Q_PROPERTY(QString category READ category NOTIFY changed)
  Q_PROPERTY(QString tags READ tags NOTIFY changed)
  Q_PROPERTY(QString trackers READ trackers NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(QString added READ added NOTIFY changed)
  Q_PROPERTY(QString eta READ eta NOTIFY changed)
  Q_PROPERTY(bool selected READ selected NOTIFY changed)
  /// "start", "pause" or "": what the start-or-pause action offers.
  Q_PROPERTY(QString startOrPause READ startOrPause NOTIFY changed)
  /// The task's server fails to deliver: the card shows what it sent last.
  Q_PROPERTY(bool serverFailing READ serverFailing NOTIFY serverChipChanged)
  Q_PROPERTY(QString serverChipColor READ serverChipColor NOTIFY serverChipChanged)

 public:
  // The model is watched but not owned, and may be null.
  explicit TaskCardSlot(TaskGridModel* model, QObject* parent = nullptr);

  /// Points the slot at `row` of `key`; `notify`: its properties read differently now.
  void bind(int row, const QString& key, bool notify);
  // For new data in the row already bound: the bindings read again while the row and the key stay
  // as they are.
  void notifyChanged() { emit changed(); }
  int row() const { return row_; }
  // The key as it was handed to bind(). key() asks the model instead, so the two differ once
  // another task has moved into the row.
  const QString& boundKey() const { return key_; }

  QString key() const { return value(TaskGridModel::KeyRole).toString(); }
  QString nasUuid() const { return value(TaskGridModel::NasUuidRole).toString(); }
  QString title() const { return value(TaskGridModel::TitleRole).toString(); }
  bool hasMatch() const { return value(TaskGridModel::HasMatchRole).toBool(); }
  QString backdrop() const { return value(TaskGridModel::BackdropRole).toString(); }
  QString statusIcon() const { return value(TaskGridModel::StatusIconRole).toString(); }
  QString statusLabel() const { return value(TaskGridModel::StatusLabelRole).toString(); }
  QString statusColor() const { return value(TaskGridModel::StatusColorRole).toString(); }
  QString alertColor() const { return value(TaskGridModel::AlertColorRole).toString(); }
  QString activityColor() const { return value(TaskGridModel::ActivityColorRole).toString(); }
  QString stripeColor() const { return value(TaskGridModel::StripeColorRole).toString(); }
  // An invalid value converts to 0, so an unbound slot reads as progress 0 with showProgress
  // false.
  double progress() const { return value(TaskGridModel::ProgressRole).toDouble(); }
  bool showProgress() const { return value(TaskGridModel::ShowProgressRole).toBool(); }
  QString sizeText() const { return value(TaskGridModel::SizeTextRole).toString(); }
  bool reseed() const { return value(TaskGridModel::ReseedRole).toBool(); }
  QString dlSpeed() const { return value(TaskGridModel::DlSpeedRole).toString(); }
  bool hasUpload() const { return value(TaskGridModel::HasUploadRole).toBool(); }
  QString uploadText() const { return value(TaskGridModel::UploadTextRole).toString(); }
  QString upSpeed() const { return value(TaskGridModel::UpSpeedRole).toString(); }
  QString savePath() const { return value(TaskGridModel::SavePathRole).toString(); }
  QString serverTitle() const { return value(TaskGridModel::ServerTitleRole).toString(); }
  QString category() const { return value(TaskGridModel::CategoryRole).toString(); }
  QString tags() const { return value(TaskGridModel::TagsRole).toString(); }
  QString trackers() const { return value(TaskGridModel::TrackersRole).toString(); }
  QString error() const { return value(TaskGridModel::ErrorRole).toString(); }
  QString added() const { return value(TaskGridModel::AddedRole).toString(); }
  QString eta() const { return value(TaskGridModel::EtaRole).toString(); }
  bool selected() const { return value(TaskGridModel::SelectedRole).toBool(); }
  QString startOrPause() const { return value(TaskGridModel::StartOrPauseRole).toString(); }
  // Asked of the model by the server's uuid and not by a role, so it can change without any change
  // to the row; false without a model.
  bool serverFailing() const;
  // Empty when the model is gone or has no task at the row.
  QString serverChipColor() const;

 signals:
  // One signal serves all role properties, so a single emission refreshes the whole card,
  // whichever role changed.
  void changed();
  /// The card's task or its server's health changed.
  void serverChipChanged();

 private:
  // The common path of the role getters. Without a model or with a negative row it returns an
  // invalid QVariant, which Qt's conversions turn into an empty text, 0 or false.
  QVariant value(int role) const;

  // Becomes null when the model is destroyed, so a slot that outlives its model reads empty values
  // and not a dangling pointer.
  QPointer<TaskGridModel> model_;
  // Negative means unbound; value() checks this before it asks the model for an index.
  int row_ = -1;
  QString key_;
};
