/*
 * Turns each sheet request into an entry that holds its arguments and its completion callback, and
 * shows nothing. The code under test asks for a sheet, the test inspects the newest entry, then
 * close() removes that entry and runs its callback. Entries form a stack, so nested sheets are
 * closed in reverse order of opening.
 */
#pragma once
// Sheets that the test answers: each opened sheet is recorded with what it was given and waits
// for the test to close it.

#include "data/dialogs.h"

#include <QList>
#include <QString>
#include <variant>

class FakeDialogs : public Dialogs {
 public:
  struct Opened {
    QString sheet;
    QString text;
    SheetAccent accent = SheetAccent::primary;
    std::optional<qint64> count;
    std::optional<NasModel> nas;
    QString current;
    std::shared_ptr<const TaskModel> task;
    // Holds the one callback type that fits the sheet; close() must be called with the matching
    // value type.
    std::variant<Done<bool>, Done<RemoveChoice>, Done<SpeedLimitChoice>, Done<QString>,
                 Done<LocationChoice>>
        done;
  };

  void confirmCard(const QString& text, SheetAccent accent, Done<bool> done) override {
    opened.append({"ConfirmCard", text, accent, {}, {}, {}, {}, std::move(done)});
  }
  void confirmRemoveCard(const QString& text, SheetAccent accent, std::optional<qint64> count,
                         std::optional<NasModel> nas, Done<RemoveChoice> done) override {
    opened.append({"ConfirmRemoveCard", text, accent, count, nas, {}, {}, std::move(done)});
  }
  void speedLimitCard(Done<SpeedLimitChoice> done) override {
    opened.append({"SpeedLimitCard", {}, {}, {}, {}, {}, {}, std::move(done)});
  }
  void changeCatetgoryCard(std::optional<NasModel> nas, const QString& current,
                           Done<QString> done) override {
    opened.append({"ChangeCatetgoryCard", {}, {}, {}, nas, current, {}, std::move(done)});
  }
  void changeLocationCard(std::shared_ptr<const TaskModel> task, std::optional<NasModel> nas,
                          Done<LocationChoice> done) override {
    opened.append({"ChangeLocationCard", {}, {}, {}, nas, {}, task, std::move(done)});
  }

  /// Closes the last opened sheet with `value`, or with none.
  template <typename Value>
  void close(std::optional<Value> value) {
    // The entry leaves the list before its callback runs, so a callback that opens another sheet
    // appends to a settled list. At least one sheet must be open.
    Opened last = opened.takeLast();
    // A Value that differs from the sheet's own throws std::bad_variant_access, for example
    // closing a ConfirmCard with a QString.
    std::get<Done<Value>>(last.done)(std::move(value));
  }

  QList<Opened> opened;
};
