#include "data/taskctl_rss.h"

#include "data/taskctl.h"
#include "data/taskctl_show_snack.h"
#include "data_model/rss_parser.h"
#include "generated/l10n.h"
#include "isolate/downloader/makeDio/http_client.h"
#include "platform/log.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <QUrl>
#include <memory>

namespace RSS {
namespace {

/// The longest reply text shown as an error detail.
constexpr qsizetype maxDetailChars = 64 * 1024;
/// Feeds move (often to https): a few redirects are followed, never from https to http.
constexpr int maxFeedRedirects = 5;

void showFailure(TaskCtlProvider& ctl, const Rss& rss, const QString& message,
                 const QString& detail) {
  SnackOptions options;
  options.title = errorTitle(rss);
  options.red = true;
  options.detail = detail.size() > maxDetailChars ? detail.left(maxDetailChars) + u'…' : detail;
  ShowSnack::showSnackBar(ctl, message, options);
}

QString failureDetail(const HttpResult& result) {
  if (!result.error) return {};
  return result.error->message.isEmpty() ? result.error->underlying : result.error->message;
}

void appendBatch(TaskCtlProvider& ctl, const Rss& rss, QList<RssItem> items) {
  ctl.rssItems.reserve(ctl.rssItems.size() + items.size());
  for (RssItem& item : items) ctl.rssItems.append(RssItemN{rss.id, std::move(item)});
  ctl.notifyListeners();
}

/// What the user reads of a feed that does not parse: the parser's own error, or why the feed
/// was refused.
QString parseFailureText(const RssParser::Failure& failure) {
  switch (failure.reason) {
    case RssParser::Failure::Reason::tooMuchText:
      return S::current().rssFeedTooLarge();
    case RssParser::Failure::Reason::tooDeep:
      return S::current().rssFeedTooDeep();
    case RssParser::Failure::Reason::tooManyItems:
      return S::current().rssFeedTooManyItems(RssParser::maxItems);
    case RssParser::Failure::Reason::tooMuchMarkup:
      return S::current().rssFeedTooMuchMarkup();
    case RssParser::Failure::Reason::unreadable:
      break;
  }
  return failure.message;
}

/// Feeds are parsed one at a time on a thread of their own. A feed at the bounds of the parser
/// takes up to half a second and a hundred MB: on the global pool it would hold up the
/// submission of tasks and the cleaning of descriptions, and feeds parsed side by side would add
/// up their memory.
class FeedParsePool : public QThreadPool {
 public:
  FeedParsePool() { setMaxThreadCount(1); }
};
Q_GLOBAL_STATIC(FeedParsePool, feedParsePool)

/// Parses on the feed pool; the answer runs on the interface thread unless ctl is gone. A feed
/// whose load was superseded (its client replaced) before its turn is not parsed. The result is
/// handed over in a slot of its own, so that its items move into the list uncopied.
void parseLater(TaskCtlProvider& ctl, const Rss& rss, QByteArray body, quint64 generation) {
  auto promise = std::make_shared<QPromise<void>>();
  auto parsed = std::make_shared<RssParser::Result>();
  QFuture<void> future = promise->future();
  std::weak_ptr<HttpClient> load = ctl.rssClient;
  feedParsePool()->start([promise, parsed, body, load] {
    promise->start();
    if (!load.expired()) *parsed = RssParser::parse(body);
    promise->finish();
  });
  future.then(&ctl, [&ctl, rss, body, generation, parsed] {
    if (generation != ctl.rssLoadGeneration) return;
    if (const auto* failure = std::get_if<RssParser::Failure>(parsed.get())) {
      return showFailure(ctl, rss, parseFailureText(*failure), QString::fromUtf8(body));
    }
    appendBatch(ctl, rss, std::get<QList<RssItem>>(std::move(*parsed)));
  });
}

void fetch(TaskCtlProvider& ctl, const Rss& rss, quint64 generation) {
  // The address is kept as typed; blanks around it are no part of it.
  const QString url = rss.url.trimmed();
  if (!isWebUrl(url)) {
    return showFailure(ctl, rss, S::current().networkError(),
                       QStringLiteral("Only http and https feed addresses are fetched."));
  }
  HttpRequest request;
  request.path = url;
  request.maxBodyBytes = maxBodyBytes;
  request.maxRedirects = maxFeedRedirects;
  ctl.rssClient->send(std::move(request), [&ctl, rss, generation](HttpResult result) {
    if (generation != ctl.rssLoadGeneration) return;
    if (result.failed()) {
      qCDebug(logState) << "feed request failed";
      return showFailure(ctl, rss, S::current().networkError(), failureDetail(result));
    }
    parseLater(ctl, rss, result.response.body, generation);
  });
}

void changed(TaskCtlProvider& ctl) {
  ctl.notifyListeners();
  flushRssSrv(ctl);
}

}  // namespace

QString errorTitle(const Rss& rss) {
  return S::current().rssError().toUpper() + QStringLiteral(" (") + rss.title +
         QStringLiteral("): ");
}

bool isWebUrl(const QString& url) {
  const QUrl parsed(url, QUrl::StrictMode);
  const QString scheme = parsed.scheme().toLower();
  return parsed.isValid() && (scheme == u"http" || scheme == u"https") && !parsed.host().isEmpty();
}

void loadRssItems(TaskCtlProvider& ctl) {
  const bool anyEnabled =
      std::any_of(ctl.rssList.begin(), ctl.rssList.end(), [](const Rss& r) { return r.enabled; });
  if (!anyEnabled) return ShowSnack::showSnackBar(ctl, S::current().rssEmpty());

  const quint64 generation = ++ctl.rssLoadGeneration;
  // A fresh client; dropping the old one drops the earlier load's requests.
  auto client = std::make_shared<HttpClient>();
  HttpOptions options;
  options.timeout = std::chrono::seconds(ctl.globalConfig.httpConf.safeTimeout());
  client->setOptions(options);
  ctl.rssClient = std::move(client);

  ctl.rssItems.clear();
  ctl.notifyListeners();
  const QList<Rss> sources = ctl.rssList;
  for (const Rss& rss : sources) {
    if (rss.enabled) fetch(ctl, rss, generation);
  }
}

void addRssSrv(TaskCtlProvider& ctl, const Rss& rss) {
  auto it = std::find_if(ctl.rssList.begin(), ctl.rssList.end(),
                         [&](const Rss& r) { return r.id == rss.id; });
  if (it != ctl.rssList.end()) {
    *it = rss;
  } else {
    ctl.rssList.append(rss);
  }
  changed(ctl);
}

void removeRssSrv(TaskCtlProvider& ctl, const Rss& rss) {
  ctl.rssList.removeIf([&](const Rss& r) { return r.id == rss.id; });
  changed(ctl);
}

void changeRssEnable(TaskCtlProvider& ctl, const Rss& rss) {
  for (Rss& r : ctl.rssList) {
    if (r.id == rss.id) {
      r.enabled = !r.enabled;
      break;
    }
  }
  changed(ctl);
}

void flushRssSrv(TaskCtlProvider& ctl) {
  if (!ctl.services.preferences) return;
  QStringList texts;
  texts.reserve(ctl.rssList.size());
  for (const Rss& r : ctl.rssList) texts.append(r.toRawJson());
  ctl.services.preferences->setString(PrefKey::rssList, jsonio::joinArrayText(texts));
}

void markRssItemAsRead(TaskCtlProvider& ctl, const QString& guid, bool read) {
  if (read) {
    if (!ctl.readRssItems.contains(guid)) ctl.readRssItems.append(guid);
  } else {
    ctl.readRssItems.removeAll(guid);
  }
  ctl.notifyListeners();
}

}  // namespace RSS
