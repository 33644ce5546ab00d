#pragma once
// The server drawer: one tile per configured server, with its live state, and what a tap, a long
// press, a swipe and the footer's buttons do. Every change of the list goes through nasEdit.

#include "view/task/keyed_list_model.h"

#include <QtQml/qqmlregistration.h>
#include <QVariant>

class Clipboard;
class TaskCtlProvider;
struct NasModel;

struct DrawerTile {
  QString uuid;
  QString title;
  QString url;
  bool enabled = false;
  /// "info" (error), "check_circle" (enabled), "radio_button_unchecked" (disabled).
  QString statusIcon;
  /// "red" (error), "green" (logged in) or "neutral".
  QString tone;
  /// The status line of an enabled server: "error", "waiting" (for the credential store),
  /// "speeds" or "fetching"; none when disabled.
  QString line;
  /// The text of an "error" or "waiting" line.
  QString errorText;
  QString dlText;
  QString upText;
  /// Empty when the server tells no free space: the line then has no folder entry.
  QString freeText;
  bool altSpeed = false;

  bool operator==(const DrawerTile&) const = default;
};

class TaskListDrawerModel : public KeyedListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)

 public:
  enum Role {
    UuidRole = Qt::UserRole + 1,
    TitleRole,
    UrlRole,
    EnabledRole,
    StatusIconRole,
    ToneRole,
    LineRole,
    ErrorTextRole,
    DlTextRole,
    UpTextRole,
    FreeTextRole,
    AltSpeedRole,
  };

  explicit TaskListDrawerModel(QObject* parent = nullptr);
  TaskListDrawerModel(TaskCtlProvider* ctl, Clipboard* clipboard, QObject* parent);

  static DrawerTile tileOf(const NasModel& nas);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  bool empty() const { return tiles_.isEmpty(); }
  const QList<DrawerTile>& tiles() const { return tiles_; }

  /// Enables a disabled server, disables an enabled one.
  Q_INVOKABLE void tap(const QString& uuid);
  /// Switches the alternative speed limits of an enabled, logged-in server; aria2 has none.
  Q_INVOKABLE void longPress(const QString& uuid);
  /// The tile was swiped away: asks, and deletes the server on confirmation; otherwise
  /// deleteKept tells the tile to come back.
  Q_INVOKABLE void askDelete(const QString& uuid);
  /// Opens the server editor for this server, or for a new one with an empty uuid; the record
  /// it closes with goes to nasEdit.
  Q_INVOKABLE void edit(const QString& uuid = {});
  Q_INVOKABLE void exportList();
  Q_INVOKABLE void importList();

 signals:
  void emptyChanged();
  void deleteKept(const QString& uuid);

 private:
  void refresh();
  const NasModel* find(const QString& uuid) const;

  TaskCtlProvider* ctl_;
  Clipboard* clipboard_;
  QList<DrawerTile> tiles_;
};
