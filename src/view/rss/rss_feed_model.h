#pragma once
// The rows of the feed list: one per loaded item, in the state object's order, with the read
// mark and the chips of its source. Rows are appended, changed and removed in place as the state
// object notifies. The read-mark actions and the counts of the top bar live here too.

#include "data_model/rss.h"
#include "view/rss/rss_description.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>
#include <QSet>

class TaskCtlProvider;

class RssFeedModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int unreadCount READ unreadCount NOTIFY countsChanged)
  Q_PROPERTY(int totalCount READ totalCount NOTIFY countsChanged)
  /// "RSS (unread/all)".
  Q_PROPERTY(QString barTitle READ barTitle NOTIFY countsChanged)

 public:
  enum Role {
    TitleRole = Qt::UserRole + 1,
    HasTitleRole,
    LinkRole,
    UnreadRole,
    HasGuidRole,
    SourcePresentRole,
    SourceTitleRole,
    SizeRole,
    CategoriesRole,
    PubDateRole,
    EnclosureUrlRole,
    /// The guid, or null for an item without one.
    GuidRole,
  };

  explicit RssFeedModel(QObject* parent = nullptr);
  RssFeedModel(TaskCtlProvider* ctl, QObject* parent);

  int unreadCount() const { return unread_; }
  int totalCount() const { return int(rows_.size()); }
  QString barTitle() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  /// Loads every enabled feed.
  Q_INVOKABLE void load();
  /// The row's action: flips its mark and says so; nothing for an item without a guid.
  Q_INVOKABLE void toggleRead(int row);
  /// After the detail page or the add-task sheet closed: marks the item with this guid read (the
  /// guid the row had when it was opened: the list may have been loaded again meanwhile); nothing
  /// for null (an item without a guid).
  Q_INVOKABLE void markRead(const QVariant& guid);
  /// The row's description as its page shows it, cleaned off the interface thread (owned by
  /// the caller); empty when it has none.
  Q_INVOKABLE RssDescription* description(int row) const;
  /// The row's title as the feed wrote it, and its link; empty when absent.
  Q_INVOKABLE QString fullTitle(int row) const;
  Q_INVOKABLE QString link(int row) const;

 signals:
  void countsChanged();

 private:
  bool isUnread(const RssItemN& item) const;
  const Rss* sourceOf(const RssItemN& item) const;
  void refresh();
  void recount();

  TaskCtlProvider* ctl_;
  QList<RssItemN> rows_;
  QSet<QString> read_;
  QList<Rss> sources_;
  int unread_ = 0;
  qsizetype countedTotal_ = 0;
};
