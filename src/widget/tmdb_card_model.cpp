/*
 * Holds the state behind the match sheet and announces changes through a single changed() signal.
 * A title is split into words, tapped words form the query, and search() hands the query to the
 * service and keeps what comes back. Rows, match texts and details are all worked out on demand
 * from that one result list, so an index means the same match in each of them.
 */
#include "widget/tmdb_card_model.h"

#include "data/taskctl.h"
#include "data/taskctl_tmdb.h"
#include "data/tmdb_search.h"
#include "index/state_container.h"

#include <QPointer>

TmdbCardModel::TmdbCardModel(QObject* parent) : TmdbCardModel(StateContainer::instance(), parent) {}

TmdbCardModel::TmdbCardModel(TaskCtlProvider* ctl, QObject* parent) : QObject(parent), ctl_(ctl) {}

void TmdbCardModel::setTaskTitle(const QString& title) {
  taskTitle_ = title;
  words_ = TmdbSearch::titleWords(title);
  // The selection holds positions in words_, which would point at the wrong words once the title
  // changes.
  selection_.clear();
  emit changed();
}

QVariantList TmdbCardModel::selection() const {
  QVariantList out;
  for (int p : selection_) out.append(p);
  return out;
}

void TmdbCardModel::setQuery(const QString& query) {
  if (query == query_) return;
  query_ = query;
  emit changed();
}

void TmdbCardModel::tapWord(int position) {
  if (position < 0 || position >= words_.size()) return;
  selection_ = TmdbSearch::toggled(selection_, position);
  // The query is built from the selection alone, so text typed by hand is lost on a tap.
  query_ = TmdbSearch::queryOf(words_, selection_);
  emit changed();
}

void TmdbCardModel::search() {
  // Set and announced before the call, so that a completion cannot be overwritten by the busy
  // state.
  busy_ = true;
  emit changed();
  // The sheet may close while the search runs; the completion then finds null and touches nothing.
  QPointer<TmdbCardModel> self(this);
  // Each completion replaces the results and clears busy, so the search that completes last is
  // what shows.
  TMDB::getTMDBTask(*ctl_, taskTitle_, query_, [self](QList<TMDBTask> found) {
    if (!self) return;
    self->busy_ = false;
    self->results_ = std::move(found);
    emit self->changed();
  });
}

void TmdbCardModel::removeMatch() {
  TMDB::removeTMDB(*ctl_, taskTitle_);
}

QString TmdbCardModel::failureText() const {
  // A failure arrives as a single result that carries a status message; a longer list is never
  // taken for one.
  if (results_.size() == 1 && results_.first().statusMessage)
    return *results_.first().statusMessage;
  return {};
}

QString TmdbCardModel::posterUrl(const TMDBTask& t) const {
  return TmdbSearch::imageUrl(ctl_->services.install.tmdbImageBase, t.poster).value_or(QString());
}

QVariantList TmdbCardModel::results() const {
  QVariantList out;
  // The failure entry is no match, so it must not appear as a row.
  if (!failureText().isEmpty()) return out;
  for (const TMDBTask& t : results_) {
    QString subtitle;
    // A media type "tv" with release data "2011" gives "[tv] 2011"; without release data the
    // bracketed part stands alone.
    if (!t.mediaType.isEmpty()) subtitle = u'[' + t.mediaType + QStringLiteral("] ");
    subtitle += t.releaseData.value_or(QString());
    out.append(QVariantMap{{QStringLiteral("title"), t.title},
                           {QStringLiteral("subtitle"), subtitle},
                           {QStringLiteral("posterUrl"), posterUrl(t)}});
  }
  return out;
}

QString TmdbCardModel::matchText(int index) const {
  if (index < 0 || index >= results_.size()) return {};
  return results_[index].toJson();
}

QVariantMap TmdbCardModel::details(int index) const {
  if (index < 0 || index >= results_.size()) return {};
  const TMDBTask& t = results_[index];
  return {{QStringLiteral("title"), t.title},
          {QStringLiteral("overview"), t.overview},
          {QStringLiteral("posterUrl"), posterUrl(t)}};
}
