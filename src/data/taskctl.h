#pragma once
// The one observable application state. Screens read its fields and change them through its
// operations; each group of operations lives in a taskctl_<concern> file of its own.

#include "data/dialogs.h"
#include "data/poll_health.h"
#include "data/snack_presenter.h"
#include "data/taskctl_services.h"
#include "data/worker_model.h"
#include "data_model/global_config.h"
#include "data_model/rss.h"
#include "data_model/selected_task.h"
#include "data_model/tmdb_task.h"
#include "data_model/tracker_alias.h"
#include "isolate/client_factory.h"
#include "isolate/downloader_msg.h"
#include "isolate/worker_enums.h"
#include "model/nas_credentials.h"
#include "model/nas_model.h"
#include "model/ordered_map.h"
#include "model/task_model.h"
#include "platform/haptics.h"

#include <QEasingCurve>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class HttpClient;
class TaskPlaces;

namespace TorrentList {
struct ListUpdate;
}

namespace PrefKey {
inline const QString nasList = QStringLiteral("nasList");
inline const QString configureList = QStringLiteral("configureList");
inline const QString globalConf = QStringLiteral("globalConf");
inline const QString trackerAlias = QStringLiteral("trackerAlias");
inline const QString tmdbs = QStringLiteral("tmdbs");
inline const QString rssList = QStringLiteral("rssList");
inline const QString agree = QStringLiteral("agree");
}  // namespace PrefKey

class TaskCtlProvider : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool editMode MEMBER editMode NOTIFY changed)
  Q_PROPERTY(QString searchKeyword MEMBER searchKeyword NOTIFY changed)
  Q_PROPERTY(QString listTitle MEMBER listTitle NOTIFY changed)
  Q_PROPERTY(int pageIndex MEMBER pageIndex NOTIFY changed)
  Q_PROPERTY(QEasingCurve curve READ curve CONSTANT)
  Q_PROPERTY(int spaceSmall READ spaceSmall CONSTANT)
  Q_PROPERTY(int spaceLarge READ spaceLarge CONSTANT)
  Q_PROPERTY(int hintTextSize READ hintTextSize CONSTANT)

 public:
  explicit TaskCtlProvider(TaskCtlServices services, QObject* parent = nullptr);
  /// Stops the workers and closes the ports that deliver to this object.
  ~TaskCtlProvider() override;

  /// Tells every listener that the state changed.
  void notifyListeners() { emit changed(); }

  // Settings setters: each sets one value as given, notifies, then sends the settings to the
  // workers and stores them (SaveConf::configSave). Values are not checked here; where a value
  // is used it is held to a safe range (Refresh::safeDuration and the like).
  /// None follows the system's language.
  void setLanguage(std::optional<UserLang> lang);
  Q_INVOKABLE void setThemeColor(qint64 index);
  Q_INVOKABLE void setTimeout(qint64 seconds);
  Q_INVOKABLE void setRefreshInterval(qint64 seconds, bool isDetailView = false);
  Q_INVOKABLE void setFileThreshold(qint64 value, bool fileThresholdRatio = false);
  Q_INVOKABLE void setAllowShowCategories(bool on);
  Q_INVOKABLE void setAllowShowTags(bool on);
  Q_INVOKABLE void setAllowShowTracker(bool on);
  /// Shows or hides the feed page; moves pageIndex so that the same page stays selected.
  Q_INVOKABLE void changeRssViewEnable(bool on);

  /// Adds, replaces, enables, disables or deletes one server (matched by its uuid): the list,
  /// the server's tasks and worker follow, listeners are notified, the list is stored and the
  /// result is shown for 2 s. A password the credential store refuses stays in memory for the
  /// session, and a red snack bar says so.
  void nasEdit(NasModel nas);

  // Tracker aliases. Positions outside the list change nothing.
  /// Appends `alias`, or replaces the alias at `index`; notifies; stores.
  void addTrackerAlias(const TrackerAlias& alias, std::optional<qsizetype> index = {});
  Q_INVOKABLE void removeTrackerAlias(qsizetype index);
  /// Writes "trackerAlias".
  void flushTrackerAlias();

  // The shown task list (taskctl_shownlist.cpp).
  /// Merges the enabled servers' lists, fills the status buckets, filters, sets the title, sorts,
  /// attaches movie matches and notifies.
  void buildTaskList();
  /// New records of tasks already listed, each beside the record it replaces: when none of them
  /// differs from its old record in what the rebuild reads (status bucket, activity, error,
  /// cross-seeding, title, folder, category, tags, trackers while they filter, the sort key),
  /// each takes the old record's places in the merged list, the buckets and the shown list;
  /// shownTasksReplaced and a notification follow. Returns false, changing
  /// nothing, when a rebuild is needed instead.
  bool replaceTasksInPlace(const QList<std::pair<TaskPtr, TaskPtr>>& replaced);
  /// Makes the list title again in the current language from the lists as they are, as the
  /// rebuild does, once a rebuild has made one; does not notify. Lists that do not change are
  /// not rebuilt, so a new language reaches the title through this.
  void remakeListTitle();
  /// Stores the lower-cased search text, computes its results and notifies.
  void searchTasks(const QString& text);
  /// Toggles edit mode with an empty selection and no search, and notifies. Ending edit mode asks
  /// every server whose list was dropped meanwhile for a full reload.
  void setEditMode();
  /// Selects or deselects `tasks`; with `all`, selects every task or clears the selection.
  void editModeSelect(const QList<SelectedTask>& tasks, bool all = false);
  /// Stores a new filter, notifies and saves the settings; the list is not rebuilt.
  void changeFilterConf(const Filter& filter);
  /// The filter sheet's tracker tab was opened or left: the workers are told, and while it is
  /// open the Transmission lists carry their trackers (a whole list is asked for at once).
  void setTrackersInView(bool inView);

  /// Routes the data of a worker's `dioData` by its kind, then notifies. `prepared` is a task
  /// list the worker has already converted, if any.
  void dioDataReceived(DownloaderAction action, const ReplyData& data, const NasModel& nas,
                       const std::shared_ptr<const TorrentList::ListUpdate>& prepared = nullptr);
  /// Makes the runtime record of `nas` that of the server's entry in nasList, and notifies.
  void updateNasTmpInfo(const NasModel& nas);

  // Presentation constants screens may use; hint texts are grey.
  QEasingCurve curve() const { return QEasingCurve(QEasingCurve::InOutCubic); }
  int spaceSmall() const { return 16; }
  int spaceLarge() const { return 56; }
  int hintTextSize() const { return 10; }

  TaskCtlServices services;
  /// The sheets operations ask the user with (batch actions); set by the window layer.
  Dialogs* dialogs = nullptr;
  // Set by the window layer (and by tests) right after construction.
  /// Where result messages are shown; none: the debug log only.
  SnackPresenter* snackPresenter = nullptr;
  /// The light tick of commands; none: no tick.
  Haptics* haptics = nullptr;
  /// The workers' protocol clients, made in their threads; empty: Downloader::setType.
  ClientFactory makeClient;

  bool editMode = false;
  QString searchKeyword;
  QString listTitle = QStringLiteral("MORVIK");
  int pageIndex = 0;
  QString tmdbApiKey;
  QList<NasModel> nasList;
  QList<WorkerModel> workers;
  /// Per server uuid with a worker: how its polls are faring (for its error text and the log).
  QHash<QString, PollHealth> pollHealth;
  /// Reply ports of commands still waiting for their first answer.
  QSet<quint64> replyPorts;
  QHash<QString, QList<TaskPtr>> tasksByNas;
  QList<TaskPtr> allTasks;
  QList<TaskPtr> searchResults;
  QList<TaskPtr> shownTasks;
  QList<TaskPtr> pausedTasks;
  QList<TaskPtr> queuedTasks;
  QList<TaskPtr> checkingTasks;
  QList<TaskPtr> downloadingTasks;
  QList<TaskPtr> seedingTasks;
  QList<TaskPtr> activeTasks;
  QList<TaskPtr> errorTasks;
  QList<TaskPtr> crossSeedTasks;
  /// Bumped whenever the merged, shown or searched list is made anew, so that a view can tell a
  /// notification that left them as they were.
  quint64 shownRevision = 0;
  /// Whether the shown list has been built (the title is the state's first one until then).
  bool listBuilt = false;
  /// The filter the shown list was last built with.
  Filter shownFilter;
  /// Where each task stands in the lists above, made when a first record is replaced in place
  /// after a rebuild; dropped by the next rebuild.
  std::shared_ptr<TaskPlaces> taskPlaces;
  QList<Rss> rssList;
  QList<RssItemN> rssItems;
  QStringList readRssItems;
  /// The feed client of the current load, and that load's number (replies of older loads are
  /// dropped).
  std::shared_ptr<HttpClient> rssClient;
  quint64 rssLoadGeneration = 0;
  /// Server uuid to the hashes of its selected tasks, in selection order.
  OrderedMap<QString, QStringList> selection;
  GlobalConfig globalConfig;
  QList<TMDBTask> tmdbList;
  /// The movie match shown with the tasks of each title, made from tmdbList by the rebuild.
  /// Kept beside the task records, which are shared with the workers and never changed.
  QHash<QString, std::shared_ptr<const TMDBTask>> movieMatches;
  /// The movie match shown with `task`, if any.
  std::shared_ptr<const TMDBTask> movieMatchOf(const TaskModel& task) const;
  QList<TrackerAlias> trackerAliases;

  /// Asks the worker of a server for an immediate task-list poll, a full one with `fullUpdate`.
  /// Set by the worker bridge; unset, nothing is asked.
  std::function<void(const QString& nasUuid, bool fullUpdate)> reloadTaskListHook;
  /// Servers whose task lists were dropped while edit mode was on.
  QSet<QString> listsDroppedInEditMode;

  // Bookkeeping of the stored server list.
  /// What the credential store holds per server uuid, as far as this session knows.
  QHash<QString, NasCredentials> storedCredentials;
  /// Servers whose stored entry still holds its secrets in clear, with that entry's text.
  /// The text is kept until the credential store has confirmed the secrets.
  QHash<QString, QString> clearTextEntries;
  /// Servers whose secrets are still being asked of the credential store at start-up. Like
  /// those of secretsUnread, they get no worker and their empty secrets are never written.
  QSet<QString> secretsPending;
  /// Servers whose secrets the credential store did not give at start-up, with the error they
  /// show. They get no worker, so no login with empty credentials, and their secrets in the
  /// store are not overwritten, until the store gives them or the user types them in.
  QHash<QString, QString> secretsUnread;
  /// The credential store's unlock: one at a time, joined by every caller (Secrets).
  struct StoreAccess {
    bool unlocking = false;
    /// Numbers the unlocks; the answer of one given up is dropped.
    quint64 attempt = 0;
    QList<std::function<void(CredentialStore::Failure)>> waiting;
    /// Why the last unlock failed; until one succeeds, only a user's request asks again.
    std::optional<CredentialStore::Failure> refused;
  } storeAccess;
  /// Stored entries that could not be read; written back unchanged.
  QStringList unreadableNasEntries;
  /// Deleted servers whose secrets the credential store still holds; the next server-list save
  /// removes them (again, when the store refused).
  QSet<QString> credentialRemovals;
  /// Server-list saves run one at a time (SaveConf::nasSave).
  struct NasSaveQueue {
    bool running = false;
    bool pending = false;
    QList<std::function<void(QStringList)>> waiting;
  } nasSaveQueue;

 signals:
  void changed();
  /// Shown tasks got new records in their places (replaceTasksInPlace), before the
  /// notification; `tasks` are the new records.
  void shownTasksReplaced(const QList<TaskPtr>& tasks);
};
