/*
 * Searches the movie database and keeps the chosen matches in step with the preferences. A search
 * first checks the key and the address; a problem there becomes a failure placeholder sent through
 * a zero timer. Otherwise a client made for this one request fetches the results. The search
 * leaves `tmdbList` alone: a result gets there through `addTMDB`, and adding and removing both end
 * by writing the list.
 */
#include "data/taskctl_tmdb.h"

#include "data/taskctl.h"
#include "data/tmdb_search.h"
#include "generated/l10n.h"
#include "isolate/downloader/makeDio/http_client.h"
#include "platform/install_config.h"
#include "platform/log.h"

#include <QTimer>
#include <memory>

namespace TMDB {
namespace {

/// Answers on the next turn of the event loop, so that callers never see a synchronous answer.
void answerLater(TaskCtlProvider& ctl, Results done, QList<TMDBTask> results) {
  // With `ctl` as the timer's context, a pending answer is dropped if `ctl` is destroyed first.
  QTimer::singleShot(0, &ctl,
                     [done = std::move(done), results = std::move(results)] { done(results); });
}

}  // namespace

void getTMDBTask(TaskCtlProvider& ctl, const QString& taskTitle, const QString& query,
                 Results done) {
  if (ctl.tmdbApiKey.isEmpty()) {
    // `value` gives an empty string past the end, so a list of fewer than two places is no
    // out-of-range read.
    const QStringList places = InstallConfig::searchPaths();
    return answerLater(ctl, std::move(done),
                       {TmdbSearch::failure(taskTitle, QStringLiteral("TMDB ERROR:\n") +
                                                           S::current().tmdbNoApiKey(
                                                               places.value(0), places.value(1)))});
  }
  const std::optional<QString> base =
      TmdbSearch::usableBase(ctl.services.install.tmdbApiBase, TmdbSearch::defaultApiBase);
  if (!base) {
    // The key travels in the query: never over plain HTTP to another machine.
    return answerLater(
        ctl, std::move(done),
        {TmdbSearch::failure(
            taskTitle, QStringLiteral("TMDB ERROR:\nThe movie-database address must use https."))});
  }

  auto client = std::make_shared<HttpClient>();
  HttpOptions options;
  options.baseUrl = *base;
  options.timeout = std::chrono::seconds(ctl.globalConfig.httpConf.safeTimeout());
  client->setOptions(options);
  // The callback's own reference keeps the client alive after this function returns.
  client->get(
      QStringLiteral("/3/search/multi"), TmdbSearch::searchQuery(ctl.tmdbApiKey, query),
      [&ctl, client, taskTitle, done = std::move(done)](HttpResult result) mutable {
        QList<TMDBTask> results = result.failed()
                                      ? QList<TMDBTask>{TmdbSearch::failure(
                                            taskTitle, TmdbSearch::failureMessage(result))}
                                      : TmdbSearch::readResults(result.response.body, taskTitle);
        if (result.failed()) qCDebug(logState) << "movie-database search failed";
        // The client is released after its own callback has returned.
        QTimer::singleShot(0, &ctl, [client] {});
        // The timer must hold its copy before this reset, or the client could be destroyed inside
        // its own callback.
        client.reset();
        done(std::move(results));
      },
      statusIs200);
}

void addTMDB(TaskCtlProvider& ctl, const TMDBTask& match) {
  TMDBTask stored = match;
  stored.statusMessage.reset();
  bool replaced = false;
  // A replaced match keeps its place: with A, B, C stored, a new B stays at index 1.
  for (TMDBTask& t : ctl.tmdbList) {
    if (t.name == stored.name) {
      t = stored;
      replaced = true;
      break;
    }
  }
  if (!replaced) ctl.tmdbList.append(stored);
  flushTMDB(ctl);
}

void removeTMDB(TaskCtlProvider& ctl, const QString& taskTitle) {
  for (qsizetype i = 0; i < ctl.tmdbList.size(); ++i) {
    if (ctl.tmdbList[i].name == taskTitle) {
      ctl.tmdbList.removeAt(i);
      break;
    }
  }
  // Runs even when no name matched; listeners see the shortened list before it is stored.
  ctl.notifyListeners();
  flushTMDB(ctl);
}

void flushTMDB(TaskCtlProvider& ctl) {
  if (!ctl.services.preferences) return;
  QStringList texts;
  texts.reserve(ctl.tmdbList.size());
  for (const TMDBTask& t : ctl.tmdbList) texts.append(t.toJson());
  ctl.services.preferences->setString(PrefKey::tmdbs, jsonio::joinArrayText(texts));
}

}  // namespace TMDB
