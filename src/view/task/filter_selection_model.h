#pragma once
// The filter and sort sheet: its six pages of entries, the header marks, and what each tap
// stores. Every tap installs its filter at once (changeFilterConf); the shown list takes it when
// the sheet closes, however it closes, and "Refresh Task List" also asks every server for its
// whole list. The directory, tag and category pages offer the tasks of the moment the sheet was
// opened; the counts and the tracker page follow the state object.

#include "model/task_model.h"
#include "view/task/filter_entry_model.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <memory>

class TaskCtlProvider;

class FilterSelectionModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// Icons of the criteria whose list is not empty, in the order status, directory, tag,
  /// category, tracker.
  Q_PROPERTY(QStringList marks READ marks NOTIFY changed)
  /// One map per tab, in order: {"icon", "label"}.
  Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)
  Q_PROPERTY(FilterEntryModel* statusEntries READ statusEntries CONSTANT)
  Q_PROPERTY(FilterEntryModel* directoryEntries READ directoryEntries CONSTANT)
  Q_PROPERTY(FilterEntryModel* directoryFixed READ directoryFixed CONSTANT)
  Q_PROPERTY(FilterEntryModel* tagEntries READ tagEntries CONSTANT)
  Q_PROPERTY(FilterEntryModel* tagFixed READ tagFixed CONSTANT)
  Q_PROPERTY(FilterEntryModel* categoryEntries READ categoryEntries CONSTANT)
  Q_PROPERTY(FilterEntryModel* categoryFixed READ categoryFixed CONSTANT)
  Q_PROPERTY(FilterEntryModel* trackerEntries READ trackerEntries CONSTANT)
  Q_PROPERTY(FilterEntryModel* trackerFixed READ trackerFixed CONSTANT)
  Q_PROPERTY(FilterEntryModel* sortEntries READ sortEntries CONSTANT)

 public:
  explicit FilterSelectionModel(QObject* parent = nullptr);
  FilterSelectionModel(TaskCtlProvider* ctl, QObject* parent);
  ~FilterSelectionModel() override;

  QStringList marks() const;
  QVariantList tabs() const;
  FilterEntryModel* statusEntries() { return &pages_[0].entries; }
  FilterEntryModel* directoryEntries() { return &pages_[1].entries; }
  FilterEntryModel* directoryFixed() { return &pages_[1].fixed; }
  FilterEntryModel* tagEntries() { return &pages_[2].entries; }
  FilterEntryModel* tagFixed() { return &pages_[2].fixed; }
  FilterEntryModel* categoryEntries() { return &pages_[3].entries; }
  FilterEntryModel* categoryFixed() { return &pages_[3].fixed; }
  FilterEntryModel* trackerEntries() { return &pages_[4].entries; }
  FilterEntryModel* trackerFixed() { return &pages_[4].fixed; }
  FilterEntryModel* sortEntries() { return &pages_[5].entries; }

  /// A tap on the entry `key` of page `tab` (0 to 5); `fixed` for the entries below the list
  /// ("all", "reserved").
  Q_INVOKABLE void tap(int tab, const QString& key, bool fixed = false);
  /// Stores the filter without restrictions, sorted by date added, newest first.
  Q_INVOKABLE void resetFilters();
  /// Rebuilds the shown list with the stored filter, and asks every worker for a whole list.
  Q_INVOKABLE void refreshTaskList();
  /// The page shown (0 to 5): while it is the tracker page, the task lists carry trackers.
  Q_INVOKABLE void showTab(int tab);
  /// The sheet has closed: the shown list is rebuilt with the stored filter, unless it was
  /// built with it already. A server's next list may read as its last and rebuild nothing.
  Q_INVOKABLE void sheetClosed();

 signals:
  void changed();

 private:
  struct Page {
    FilterEntryModel entries;
    FilterEntryModel fixed;
  };
  void refresh();
  QStringList offered(int tab) const;

  QPointer<TaskCtlProvider> ctl_;
  bool trackerTab_ = false;
  QList<TaskPtr> tasks_;
  Page pages_[6];
};
