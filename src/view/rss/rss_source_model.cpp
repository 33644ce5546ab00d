/*
 * Lists the feed sources and supplies the values for their editor. Toggling, removing and saving
 * go to the provider, whose change signal then brings the rows up to date, so these methods leave
 * the rows alone.
 */
#include "view/rss/rss_source_model.h"

#include "data/taskctl.h"
#include "data/taskctl_rss.h"
#include "index/state_container.h"

RssSourceModel::RssSourceModel(QObject* parent)
    : RssSourceModel(StateContainer::instance(), parent) {}

RssSourceModel::RssSourceModel(TaskCtlProvider* ctl, QObject* parent)
    : InPlaceListModel(parent), ctl_(ctl) {
  connect(ctl_, &TaskCtlProvider::changed, this, &RssSourceModel::refresh);
  refresh();
}

int RssSourceModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant RssSourceModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const Rss& r = rows_[index.row()];
  switch (role) {
    case IdRole:
      return r.id;
    case TitleRole:
      return r.title;
    case UrlRole:
      return r.url;
    case EnabledRole:
      return r.enabled;
    default:
      return {};
  }
}

QHash<int, QByteArray> RssSourceModel::roleNames() const {
  return {{IdRole, "sourceId"}, {TitleRole, "title"}, {UrlRole, "url"}, {EnabledRole, "enabled"}};
}

void RssSourceModel::toggle(int row) {
  if (row >= 0 && row < rows_.size()) RSS::changeRssEnable(*ctl_, rows_[row]);
}

// The source is named by id and not by row, so a list that shifts meanwhile cannot redirect the
// removal. The other fields are only filler.
void RssSourceModel::remove(const QString& id) {
  RSS::removeRssSrv(*ctl_, Rss{id, {}, {}, {}, true});
}

QVariantMap RssSourceModel::editorValues(int row) const {
  // A row outside the list, such as -1, means a new source: it gets a fresh uuid and empty texts.
  if (row < 0 || row >= rows_.size()) {
    return {{"id", ctl_->services.newUuid()},
            {"title", {}},
            {"url", {}},
            {"remark", {}},
            {"isNew", true}};
  }
  const Rss& r = rows_[row];
  // The editor's "remark" is the source's reminder field.
  return {
      {"id", r.id}, {"title", r.title}, {"url", r.url}, {"remark", r.reminder}, {"isNew", false}};
}

// Only emptiness is tested, so a single space passes as a title.
bool RssSourceModel::canSave(const QString& title, const QString& url) {
  return !title.isEmpty() && !url.isEmpty();
}

// canSave() is not called here; the caller has to check first. A missing key becomes an empty
// string.
void RssSourceModel::save(const QVariantMap& values) {
  RSS::addRssSrv(*ctl_,
                 Rss{values.value("id").toString(), values.value("title").toString(),
                     values.value("url").toString(), values.value("remark").toString(), true});
}

void RssSourceModel::refresh() {
  // The signal depends on the result of replaceRows, so not every provider change reaches the page
  // as a new count.
  if (replaceRows(rows_, ctl_->rssList)) emit countChanged();
}
