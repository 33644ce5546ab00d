#pragma once
// The open-file dialog's view of one folder: its folders, then its files that pass the chosen
// name filter, each in name order; and a selection of several files, made as desktop file dialogs
// make it: a click picks one file, Ctrl+click adds or drops one, Shift+click picks the run from
// the last clicked row. The dialog opens in the user's home folder and then, while the program
// runs, in the folder of the last files taken.

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QSet>
#include <QStringList>

class FilePickerModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString folder READ folder NOTIFY folderChanged)
  Q_PROPERTY(bool atTop READ atTop NOTIFY folderChanged)
  /// 0: ".torrent" files only; 1: every file.
  Q_PROPERTY(int filterIndex READ filterIndex WRITE setFilterIndex NOTIFY filterIndexChanged)
  Q_PROPERTY(int currentRow READ currentRow NOTIFY currentRowChanged)
  /// The chosen files' paths, in row order.
  Q_PROPERTY(QStringList selectedFiles READ selectedFiles NOTIFY selectionChanged)

 public:
  enum Role { NameRole = Qt::UserRole + 1, IsFolderRole, SizeRole, SelectedRole };

  explicit FilePickerModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  const QString& folder() const { return folder_; }
  bool atTop() const;
  int filterIndex() const { return filterIndex_; }
  void setFilterIndex(int index);
  int currentRow() const { return current_; }
  QStringList selectedFiles() const;

  /// Shows the folder the dialog opens in, with nothing chosen.
  Q_INVOKABLE void restart();
  /// Shows `path` when it is a folder that can be read; otherwise changes nothing.
  Q_INVOKABLE bool openFolder(const QString& path);
  Q_INVOKABLE void goUp();
  Q_INVOKABLE void goHome();
  /// A click on `row` with the keyboard `modifiers` held (Qt::KeyboardModifiers).
  Q_INVOKABLE void press(int row, int modifiers);
  /// A double click: a folder is opened, a file is taken (with the others chosen, when it is one
  /// of them).
  Q_INVOKABLE void activate(int row);
  /// The arrow keys: moves the current row by `delta`, choosing as a click there would; with
  /// Shift the run from the last clicked row, with Ctrl only the current row moves.
  Q_INVOKABLE void moveCurrent(int delta, int modifiers);
  /// Enter: opens the current folder, or takes the chosen files.
  Q_INVOKABLE void enter();
  /// Ctrl+A: every file of the folder.
  Q_INVOKABLE void selectAll();
  /// Takes the chosen files: the dialog opens in this folder next time. False with none chosen.
  Q_INVOKABLE bool accept();

  /// The folder the dialog opens in: the last one files were taken from, else the home folder.
  static QString startFolder();

 signals:
  void folderChanged();
  void filterIndexChanged();
  void currentRowChanged();
  void selectionChanged();
  /// The chosen files were taken.
  void accepted(const QStringList& paths);

 private:
  struct Entry {
    QString name;
    bool folder = false;
    qint64 size = 0;
  };

  void read(const QString& folder);
  QString pathOf(int row) const;
  void setCurrent(int row);
  /// Chooses the files from the anchor to `row`; `add` keeps what was chosen before.
  void chooseRun(int row, bool add);
  void setChosen(QSet<QString> chosen);

  QString folder_;
  QList<Entry> entries_;
  int filterIndex_ = 0;
  int current_ = -1;
  int anchor_ = -1;
  QSet<QString> chosen_;  // names of files in `folder_`
};
