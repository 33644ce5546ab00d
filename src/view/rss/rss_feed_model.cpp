/*
 * Mirrors the provider's feed items as list rows, together with copies of the read marks and
 * sources. Each change signal leads to a refresh, which keeps the unchanged leading rows, replaces
 * the rest and then recounts. The read-mark actions do not touch the rows themselves: they go to
 * the provider, and the copies follow at the next refresh.
 */
#include "view/rss/rss_feed_model.h"

#include "data/taskctl.h"
#include "data/taskctl_rss.h"
#include "data/taskctl_show_snack.h"
#include "func/readable.h"
#include "generated/l10n.h"
#include "index/state_container.h"

namespace {

// Equality covers the source id and the whole item, so an item whose content was edited counts as
// a different row.
bool sameItem(const RssItemN& a, const RssItemN& b) {
  return a.rssId == b.rssId && a.item == b.item;
}

}  // namespace

RssFeedModel::RssFeedModel(QObject* parent) : RssFeedModel(StateContainer::instance(), parent) {}

RssFeedModel::RssFeedModel(TaskCtlProvider* ctl, QObject* parent)
    : QAbstractListModel(parent), ctl_(ctl) {
  connect(ctl_, &TaskCtlProvider::changed, this, &RssFeedModel::refresh);
  refresh();
}

QString RssFeedModel::barTitle() const {
  return QStringLiteral("RSS (%1/%2)").arg(unread_).arg(rows_.size());
}

int RssFeedModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

bool RssFeedModel::isUnread(const RssItemN& item) const {
  // Marks are stored by guid, so an item without one has nothing to be marked by and stays unread.
  return !item.item.guid || !read_.contains(*item.item.guid);
}

// The pointer leads into sources_ and is valid only until the next refresh replaces that list. It
// is null when the item's source is no longer listed.
const Rss* RssFeedModel::sourceOf(const RssItemN& item) const {
  for (const Rss& r : sources_) {
    if (r.id == item.rssId) return &r;
  }
  return nullptr;
}

QVariant RssFeedModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const RssItemN& row = rows_[index.row()];
  const RssItem& item = row.item;
  switch (role) {
    case TitleRole:
      return item.title.value_or(QStringLiteral("NO NAME"));
    case HasTitleRole:
      return item.title.has_value();
    case LinkRole:
      return item.link.value_or(QString());
    case UnreadRole:
      return isUnread(row);
    case HasGuidRole:
      return item.guid.has_value();
    case SourcePresentRole:
      return sourceOf(row) != nullptr;
    case SourceTitleRole: {
      const Rss* source = sourceOf(row);
      return source ? source->title : QString();
    }
    case SizeRole:
      // An item without an enclosure shows the formatted size of 0 bytes.
      return Readable::byteFormat(item.enclosure ? item.enclosure->length : 0);
    case CategoriesRole:
      // Categories "tv" and "hd" become "[tv, hd]"; none gives an empty text, not a pair of empty
      // brackets.
      return item.categories.isEmpty() ? QString()
                                       : u'[' + item.categories.join(QStringLiteral(", ")) + u']';
    case PubDateRole:
      return item.pubDate.value_or(QString());
    case EnclosureUrlRole:
      return item.enclosure ? item.enclosure->url.value_or(QString()) : QString();
    case GuidRole:
      // The invalid variant for a missing guid is what markRead() later recognises and ignores.
      return item.guid ? QVariant(*item.guid) : QVariant();
    default:
      return {};
  }
}

QHash<int, QByteArray> RssFeedModel::roleNames() const {
  return {{TitleRole, "title"},
          {HasTitleRole, "hasTitle"},
          {LinkRole, "link"},
          {UnreadRole, "unread"},
          {HasGuidRole, "hasGuid"},
          {SourcePresentRole, "sourcePresent"},
          {SourceTitleRole, "sourceTitle"},
          {SizeRole, "size"},
          {CategoriesRole, "categories"},
          {PubDateRole, "pubDate"},
          {EnclosureUrlRole, "enclosureUrl"},
          {GuidRole, "guid"}};
}

void RssFeedModel::load() {
  RSS::loadRssItems(*ctl_);
}

void RssFeedModel::toggleRead(int row) {
  if (row < 0 || row >= rows_.size() || !rows_[row].item.guid) return;
  // The state is read before the call, because marking can trigger a refresh, and the message must
  // describe the change just made. An unread row passes true and is reported as read.
  const bool wasUnread = isUnread(rows_[row]);
  RSS::markRssItemAsRead(*ctl_, *rows_[row].item.guid, wasUnread);
  SnackOptions options;
  options.duration = 4;
  ShowSnack::showSnackBar(
      *ctl_, wasUnread ? S::current().markAsRead() : S::current().markAsUnread(), options);
}

void RssFeedModel::markRead(const QVariant& guid) {
  if (guid.isNull() || !guid.isValid()) return;
  RSS::markRssItemAsRead(*ctl_, guid.toString());
}

RssDescription* RssFeedModel::description(int row) const {
  // A row out of range still yields an object, one with an empty description that is ready at
  // once, so the caller need not test for null.
  const bool valid = row >= 0 && row < rows_.size();
  return new RssDescription(valid ? rows_[row].item.description.value_or(QString()) : QString());
}

QString RssFeedModel::fullTitle(int row) const {
  return row < 0 || row >= rows_.size() ? QString() : rows_[row].item.title.value_or(QString());
}

QString RssFeedModel::link(int row) const {
  return row < 0 || row >= rows_.size() ? QString() : rows_[row].item.link.value_or(QString());
}

void RssFeedModel::refresh() {
  const QList<RssItemN>& fresh = ctl_->rssItems;
  // kept is the length of the common start. With rows A, B, C and fresh items A, C, D it is 1: B
  // and C are removed, then C and D are inserted, even though C was already there.
  qsizetype kept = 0;
  while (kept < rows_.size() && kept < fresh.size() && sameItem(rows_[kept], fresh[kept])) ++kept;
  if (kept < rows_.size()) {
    beginRemoveRows({}, int(kept), int(rows_.size() - 1));
    rows_.resize(kept);
    endRemoveRows();
  }
  const QSet<QString> read(ctl_->readRssItems.begin(), ctl_->readRssItems.end());
  // This has to be compared before the copies below are overwritten.
  const bool marksOrSourcesChanged = read != read_ || sources_ != ctl_->rssList;
  // Both copies are updated before the signals that follow, since data() uses them to answer for
  // the unread mark and the source.
  read_ = read;
  sources_ = ctl_->rssList;
  // Only kept rows need this signal; views read the inserted ones afresh anyway.
  if (marksOrSourcesChanged && kept > 0) emit dataChanged(index(0), index(int(kept) - 1));
  if (fresh.size() > kept) {
    beginInsertRows({}, int(kept), int(fresh.size() - 1));
    rows_.append(fresh.mid(kept));
    endInsertRows();
  }
  recount();
}

void RssFeedModel::recount() {
  const int unread = int(
      std::count_if(rows_.begin(), rows_.end(), [this](const RssItemN& r) { return isUnread(r); }));
  // The total is compared too: when an already read item is appended, the unread count stays at 3
  // while the total goes from 10 to 11, and the title must follow.
  if (unread == unread_ && countedTotal_ == rows_.size()) return;
  unread_ = unread;
  countedTotal_ = rows_.size();
  emit countsChanged();
}
