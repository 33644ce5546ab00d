#pragma once
// The add-task sheet (TaskAddView): the server menu, the folder with its known paths, the
// per-kind options, links and picked files, and the submission. The sheet's state lives here
// while it is open; nothing of it is stored.

#include "view/task/task_add_submission.h"

#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>
#include <QVariantList>

class TaskCtlProvider;
struct NasModel;

class TaskAddViewModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  /// The links the sheet opens with; read once, when the model is complete.
  Q_PROPERTY(QString text MEMBER initialText_ NOTIFY changed)
  /// Every server, in the list's order: {"uuid", "title", "kind" ("TR", "QB", "ARIA2"),
  /// "free" (the free space, as a byte count text), "note" (the kind, " · " and the free space;
  /// the kind alone when the server tells no free space), "enabled"}.
  Q_PROPERTY(QVariantList servers READ servers NOTIFY serversChanged)
  /// The chosen server's position in `servers`; -1 while none is chosen.
  Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
  /// What the server menu reads: the chosen server's title, or the prompt to choose one.
  Q_PROPERTY(QString serverMenuText READ serverMenuText NOTIFY changed)
  Q_PROPERTY(bool hasServer READ hasServer NOTIFY changed)
  /// The chosen server's kind as its index (tr 0, qb 1, aria2 2); -1 without a server.
  Q_PROPERTY(int kind READ kind NOTIFY changed)
  Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY changed)
  /// The folders of the chosen server's tasks, in order of first occurrence.
  Q_PROPERTY(QStringList savePaths READ savePaths NOTIFY serversChanged)
  Q_PROPERTY(QString links READ links WRITE setLinks NOTIFY changed)
  Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY changed)
  Q_PROPERTY(bool skipChecking READ skipChecking WRITE setSkipChecking NOTIFY changed)
  Q_PROPERTY(bool rememberDir READ rememberDir WRITE setRememberDir NOTIFY changed)
  Q_PROPERTY(
      bool sequentialDownload READ sequentialDownload WRITE setSequentialDownload NOTIFY changed)
  Q_PROPERTY(
      bool firstLastPiecePrio READ firstLastPiecePrio WRITE setFirstLastPiecePrio NOTIFY changed)
  /// The chosen category's name; empty while none is chosen.
  Q_PROPERTY(QString category READ category NOTIFY changed)
  /// The chosen server's categories: {"name", "savePath"}.
  Q_PROPERTY(QVariantList categories READ categories NOTIFY serversChanged)
  Q_PROPERTY(QStringList files READ files NOTIFY changed)
  /// The base names of `files`.
  Q_PROPERTY(QStringList fileNames READ fileNames NOTIFY changed)
  /// Why the last picked files were not all taken; empty when they were.
  Q_PROPERTY(QString pickNotice READ pickNotice NOTIFY changed)
  Q_PROPERTY(double splitNum READ splitNum NOTIFY changed)
  Q_PROPERTY(double maxConnectionsPerServer READ maxConnectionsPerServer NOTIFY changed)
  /// The two aria2 numbers as shown: rounded to whole numbers.
  Q_PROPERTY(QString splitShown READ splitShown NOTIFY changed)
  Q_PROPERTY(QString connectionsShown READ connectionsShown NOTIFY changed)
  Q_PROPERTY(bool showRememberDir READ showRememberDir NOTIFY changed)
  Q_PROPERTY(bool showCategory READ showCategory NOTIFY changed)
  Q_PROPERTY(bool showQbOptions READ showQbOptions NOTIFY changed)
  Q_PROPERTY(bool showAria2Options READ showAria2Options NOTIFY changed)
  /// A server is chosen and the folder holds text, and no submission runs.
  Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
  /// The picked files are being read.
  Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
  /// A field was changed since the sheet opened (choosing the server alone changes none): a tap
  /// outside the sheet then no longer throws the input away.
  Q_PROPERTY(bool dirty READ dirty NOTIFY changed)

 public:
  explicit TaskAddViewModel(QObject* parent = nullptr);
  TaskAddViewModel(TaskCtlProvider* ctl, QObject* parent);

  /// The opening state: the only enabled server chosen (with its default folder), `text` as
  /// the links.
  void load(const QString& text);

  QVariantList servers() const;
  int selectedIndex() const;
  QString serverMenuText() const;
  bool hasServer() const { return selectedIndex() >= 0; }
  int kind() const;
  QString folder() const { return input_.folder; }
  void setFolder(const QString& folder);
  QStringList savePaths() const;
  QString links() const { return input_.linksText; }
  void setLinks(const QString& links);
  bool paused() const { return input_.paused; }
  void setPaused(bool on) { setFlag(&TaskAddInput::paused, on); }
  bool skipChecking() const { return input_.skipChecking; }
  void setSkipChecking(bool on) { setFlag(&TaskAddInput::skipChecking, on); }
  bool rememberDir() const { return input_.rememberDir; }
  void setRememberDir(bool on) { setFlag(&TaskAddInput::rememberDir, on); }
  bool sequentialDownload() const { return input_.sequentialDownload; }
  void setSequentialDownload(bool on) { setFlag(&TaskAddInput::sequentialDownload, on); }
  bool firstLastPiecePrio() const { return input_.firstLastPiecePrio; }
  void setFirstLastPiecePrio(bool on) { setFlag(&TaskAddInput::firstLastPiecePrio, on); }
  QString category() const { return input_.category.value_or(QString()); }
  QVariantList categories() const;
  QStringList files() const { return input_.files; }
  QStringList fileNames() const;
  QString pickNotice() const { return pickNotice_; }
  double splitNum() const { return input_.splitNum; }
  double maxConnectionsPerServer() const { return input_.maxConnectionsPerServer; }
  QString splitShown() const { return TaskAddSubmission::roundedText(input_.splitNum); }
  QString connectionsShown() const {
    return TaskAddSubmission::roundedText(input_.maxConnectionsPerServer);
  }
  bool showRememberDir() const { return kind() == int(NasType::tr) || kind() == int(NasType::qb); }
  bool showCategory() const { return kind() == int(NasType::qb); }
  bool showQbOptions() const { return kind() == int(NasType::qb); }
  bool showAria2Options() const { return kind() == int(NasType::aria2); }
  bool canSubmit() const;
  bool submitting() const { return submitting_; }
  bool dirty() const { return dirty_; }

  /// The submission's input as it stands.
  const TaskAddInput& input() const { return input_; }

  /// Chooses the server at `index` of `servers`; a disabled one cannot be chosen. The folder
  /// becomes its default folder ("" without one); everything else stays.
  Q_INVOKABLE void chooseServer(int index);
  Q_INVOKABLE void chooseSavePath(const QString& path);
  /// Sets the category; a category of that name with a save path puts it into the folder (the
  /// last such one).
  Q_INVOKABLE void chooseCategory(const QString& name);
  /// Appends the clipboard's text to the links.
  Q_INVOKABLE void paste();
  /// Appends `clip` to the links: taken as it is by an empty field, after a line break by a
  /// filled one; an empty clip changes nothing.
  Q_INVOKABLE void pasteText(const QString& clip);
  /// Adds picked files (local file URLs or paths) that are not listed yet; files too large for
  /// a torrent file are refused with a notice.
  Q_INVOKABLE void addFiles(const QVariantList& picked);
  Q_INVOKABLE void removeFile(int index);
  /// One movement of a horizontal drag on the pieces or connections card, in logical pixels.
  Q_INVOKABLE void dragSplit(double dx) { drag(&TaskAddInput::splitNum, dx); }
  Q_INVOKABLE void dragConnections(double dx) { drag(&TaskAddInput::maxConnectionsPerServer, dx); }
  /// Runs the submission once; `submitted` follows with the count.
  Q_INVOKABLE void submit();

  void classBegin() override {}
  void componentComplete() override { load(initialText_); }

 signals:
  void changed();
  void serversChanged();
  /// Close the sheet with this count.
  void submitted(int count);

 private:
  /// What a notification of the state object may change.
  struct Shown {
    QVariantList servers;
    QStringList savePaths;
    QVariantList categories;
    int selectedIndex = -1;
    int kind = -1;
    QString serverMenuText;
  };
  Shown shown() const;
  const NasModel* selected() const;
  void setFlag(bool TaskAddInput::*flag, bool on);
  void drag(double TaskAddInput::*value, double dx);
  void tick();
  /// The user changed a field: emits `changed`.
  void userEdit();

  TaskCtlProvider* ctl_;
  QString initialText_;
  TaskAddInput input_;
  QString pickNotice_;
  Shown shown_;
  bool submitting_ = false;
  bool dirty_ = false;
};
