#include "data/tmdb_search.h"

#include "isolate/downloader/makeDio/http_client.h"
#include "isolate/reply_document.h"
#include "platform/log.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

namespace TmdbSearch {
namespace {

QString toQString(std::string_view v) {
  return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

/// A text member: its value; null counts as absent. Anything else is a wrong shape.
struct ShapeError {
  std::string_view key;
};

std::optional<QString> textOf(simdjson::dom::element value, std::string_view key) {
  if (value.is_null()) return std::nullopt;
  std::string_view text;
  if (value.get_string().get(text)) throw ShapeError{key};
  return toQString(text);
}

std::optional<qint64> idOf(simdjson::dom::element value) {
  if (value.is_null()) return std::nullopt;
  int64_t id = 0;
  if (value.get_int64().get(id)) throw ShapeError{"id"};
  return id;
}

TMDBTask readResult(simdjson::dom::object object, const QString& taskTitle) {
  TMDBTask t;
  t.name = taskTitle;
  std::optional<QString> title, name, releaseDate, firstAirDate;
  // Read in document order; a member given twice keeps its last value.
  for (auto [key, value] : object) {
    if (key == "id")
      t.id = idOf(value);
    else if (key == "title")
      title = textOf(value, key);
    else if (key == "name")
      name = textOf(value, key);
    else if (key == "poster_path")
      t.poster = textOf(value, key).value_or(QString());
    else if (key == "backdrop_path")
      t.backdrop = textOf(value, key).value_or(QString());
    else if (key == "release_date")
      releaseDate = textOf(value, key);
    else if (key == "first_air_date")
      firstAirDate = textOf(value, key);
    else if (key == "media_type")
      t.mediaType = textOf(value, key).value_or(QString());
    else if (key == "overview")
      t.overview = textOf(value, key).value_or(QString());
  }
  t.title = title ? *title : name.value_or(QString());
  t.releaseData = releaseDate ? releaseDate : firstAirDate;
  return t;
}

std::optional<QString> statusMessageOf(simdjson::dom::object object) {
  std::optional<QString> message;
  for (auto [key, value] : object) {
    std::string_view text;
    if (key == "status_message" && !value.get_string().get(text)) message = toQString(text);
  }
  return message;
}

bool isLoopback(const QString& host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

}  // namespace

QStringList titleWords(const QString& title) {
  static const QRegularExpression separators(QStringLiteral("[.| ]"));
  return title.split(separators);
}

QString queryOf(const QStringList& words, const QList<int>& selection) {
  QString query;
  for (int position : selection) {
    if (position >= 0 && position < words.size()) query += u' ' + words[position];
  }
  return query;
}

QList<int> toggled(QList<int> selection, int position) {
  if (!selection.removeOne(position)) selection.append(position);
  return selection;
}

QList<QPair<QString, QString>> searchQuery(const QString& apiKey, const QString& query) {
  return {{QStringLiteral("api_key"), apiKey},
          {QStringLiteral("language"), QStringLiteral("zh-CN")},
          {QStringLiteral("query"), query},
          {QStringLiteral("page"), QStringLiteral("1")},
          {QStringLiteral("include_adult"), QStringLiteral("false")}};
}

std::optional<QString> usableBase(const QString& configured, const QString& fallback) {
  const QString base = configured.trimmed().isEmpty() ? fallback : configured.trimmed();
  const QUrl url(base, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery())
    return std::nullopt;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return base;
  if (scheme == QLatin1String("http") && isLoopback(url.host())) return base;
  return std::nullopt;
}

std::optional<QString> imageUrl(const QString& imageBase, const QString& path) {
  static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9._/-]+$"));
  if (path.isEmpty() || !allowed.match(path).hasMatch() || path.contains(QLatin1String("..")))
    return std::nullopt;
  const std::optional<QString> base = usableBase(imageBase, defaultImageBase);
  if (!base) return std::nullopt;
  QString joined = *base;
  while (joined.endsWith(u'/')) joined.chop(1);
  QString tail = path;
  while (tail.startsWith(u'/')) tail.remove(0, 1);
  return joined + QStringLiteral("/t/p/w500/") + tail;
}

TMDBTask failure(const QString& taskTitle, const QString& message) {
  TMDBTask t;
  t.name = taskTitle;
  t.statusMessage = message;
  return t;
}

QList<TMDBTask> readResults(const QByteArray& body, const QString& taskTitle) {
  QString error;
  const ReplyDocumentPtr doc = ReplyDocument::parse(body, &error);
  simdjson::dom::object root;
  if (!doc || doc->root().get_object().get(root)) return {failure(taskTitle, unknownError)};

  bool failed = false;
  simdjson::dom::array results;
  bool hasResults = false;
  for (auto [key, value] : root) {
    bool flag = true;
    if (key == "success" && !value.get_bool().get(flag)) failed = !flag;
    if (key == "results") hasResults = !value.get_array().get(results);
  }
  if (failed) return {failure(taskTitle, statusMessageOf(root).value_or(unknownError))};
  if (!hasResults) return {};

  QList<TMDBTask> out;
  for (simdjson::dom::element element : results) {
    simdjson::dom::object object;
    if (element.get_object().get(object)) {
      qCDebug(logState) << "movie-database result left out: not an object";
      continue;
    }
    try {
      out.append(readResult(object, taskTitle));
    } catch (const ShapeError& e) {
      qCDebug(logState) << "movie-database result left out: wrong type of" << toQString(e.key);
    }
  }
  return out;
}

QString failureMessage(const HttpResult& result) {
  if (result.replied()) {
    const ReplyDocumentPtr doc = ReplyDocument::parse(result.response.body);
    simdjson::dom::object root;
    if (doc && !doc->root().get_object().get(root)) {
      if (const std::optional<QString> message = statusMessageOf(root))
        return QStringLiteral("TMDB ERROR:\n") + *message;
    }
  }
  if (result.error && !result.error->message.isEmpty()) return result.error->message;
  return unknownError;
}

}  // namespace TmdbSearch
