#pragma once
// The sheets that operations of the state object open to ask the user for a value. The window
// layer implements them as modal sheets rising from the bottom; tests answer them with fakes.
// Each sheet calls its `done` exactly once: with its value, or with none when it is cancelled or
// dismissed (the caller then does nothing).

#include "model/nas_model.h"
#include "model/task_model.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

/// The accent of a confirmation sheet: red for removals, else the theme's primary colour.
enum class SheetAccent { primary, red };

/// What ConfirmRemoveCard is closed with.
struct RemoveChoice {
  bool remove = true;
  bool deleteLocalData = false;
};

/// What SpeedLimitCard is closed with, in kilobytes per second; none where the field did not
/// hold a whole number.
struct SpeedLimitChoice {
  std::optional<qint64> dlLimit;
  std::optional<qint64> upLimit;
};

/// What ChangeLocationCard is closed with.
struct LocationChoice {
  QString path;
  bool move = true;
  bool recheck = false;
};

class Dialogs {
 public:
  template <typename Value>
  using Done = std::function<void(std::optional<Value>)>;

  virtual ~Dialogs() = default;

  /// ConfirmCard: closed with true on confirmation.
  virtual void confirmCard(const QString& text, SheetAccent accent, Done<bool> done) = 0;
  /// ConfirmRemoveCard; `count` shows the number of tasks of a batch; with an aria2 `nas` the
  /// delete-local-data switch cannot be turned on.
  virtual void confirmRemoveCard(const QString& text, SheetAccent accent,
                                 std::optional<qint64> count, std::optional<NasModel> nas,
                                 Done<RemoveChoice> done) = 0;
  /// SpeedLimitCard.
  virtual void speedLimitCard(Done<SpeedLimitChoice> done) = 0;
  /// ChangeCatetgoryCard: the server's categories to choose from; closed with a category name.
  virtual void changeCatetgoryCard(std::optional<NasModel> nas, const QString& current,
                                   Done<QString> done) = 0;
  /// ChangeLocationCard: the task's current location (none: "EMPTY"); with an aria2 `nas` the
  /// move and recheck switches are disabled.
  virtual void changeLocationCard(std::shared_ptr<const TaskModel> task,
                                  std::optional<NasModel> nas, Done<LocationChoice> done) = 0;
};
