/*
 * Turns the words of a task title into a search query and a search reply into TMDBTask records,
 * and checks or builds the addresses involved. A reply body is parsed into a ReplyDocument, its
 * top members are found through one shared field table, and the elements of "results" are then
 * read one by one. A wrong shape inside an element travels as a ShapeError that readResults
 * catches, so it costs that element alone. A failure of the whole reply comes back as a list of
 * one placeholder task that carries the message.
 */
#include "data/tmdb_search.h"

#include "data_model/reply_read.h"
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
  // simdjson's get() returns an error code, so a true condition means the value is not a text.
  if (value.get_string().get(text)) throw ShapeError{key};
  return toQString(text);
}

// Accepts only integers that fit 64 signed bits; 12.0 is a double to simdjson and throws just as
// "12" does.
std::optional<qint64> idOf(simdjson::dom::element value) {
  if (value.is_null()) return std::nullopt;
  int64_t id = 0;
  if (value.get_int64().get(id)) throw ShapeError{"id"};
  return id;
}

TMDBTask readResult(simdjson::dom::object object, const QString& taskTitle) {
  // The enumerators are the indexes into the table below, so both lists must keep the same order.
  enum { id, title, name, poster, backdrop, releaseDate, firstAirDate, mediaType, overview };
  static const replyread::FieldTable table{
      "id",           "title",          "name",       "poster_path", "backdrop_path",
      "release_date", "first_air_date", "media_type", "overview"};
  // A member given twice counts by its last occurrence, whatever the earlier one held.
  const replyread::Members m(object, table);
  // An absent member and a null one both end as nullopt; only a value of another type throws.
  const auto text = [&m](int field) -> std::optional<QString> {
    const std::optional<simdjson::dom::element> v = m.get(field);
    return v ? textOf(*v, table.name(field)) : std::nullopt;
  };
  TMDBTask t;
  t.name = taskTitle;
  if (const auto v = m.get(id)) t.id = idOf(*v);
  // Title and name are both read before one is chosen, so a name of the wrong type rejects the
  // result even when the title is good. The two dates are treated the same way.
  const std::optional<QString> titleText = text(title);
  const std::optional<QString> nameText = text(name);
  t.poster = text(poster).value_or(QString());
  t.backdrop = text(backdrop).value_or(QString());
  const std::optional<QString> release = text(releaseDate);
  const std::optional<QString> firstAir = text(firstAirDate);
  t.mediaType = text(mediaType).value_or(QString());
  t.overview = text(overview).value_or(QString());
  // An empty text still counts as present: title "" with name "X" gives an empty title, while a
  // null title gives "X".
  t.title = titleText ? *titleText : nameText.value_or(QString());
  t.releaseData = release ? release : firstAir;
  return t;
}

/// The members of a reply's top object, each by its last occurrence.
enum { successMember, resultsMember, statusMessageMember };
const replyread::FieldTable& replyTable() {
  static const replyread::FieldTable table{"success", "results", "status_message"};
  return table;
}

/// The last "status_message", when it is a text that says something.
std::optional<QString> statusMessageOf(const replyread::Members& reply) {
  std::string_view text;
  const std::optional<simdjson::dom::element> v = reply.get(statusMessageMember);
  // The view points into the parsed document; toQString copies it, so the message may outlive that
  // document.
  if (!v || v->get_string().get(text) || text.empty()) return std::nullopt;
  return toQString(text);
}

// QHostAddress only parses literal addresses and does no name lookup, so every host name except
// "localhost" gives a null address and false.
bool isLoopback(const QString& host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

}  // namespace

// Empty pieces keep their place because selections count positions: "The.Film||2020" gives The,
// Film, an empty word and 2020, which puts the year at position 3.
QStringList titleWords(const QString& title) {
  static const QRegularExpression separators(QStringLiteral("[.| ]"));
  return title.split(separators);
}

// Positions outside the list are skipped, so a selection made for a longer title cannot index past
// the end. Selection {2, 0} of the words a, b, c gives " c a", leading blank included.
QString queryOf(const QStringList& words, const QList<int>& selection) {
  QString query;
  for (int position : selection) {
    if (position >= 0 && position < words.size()) query += u' ' + words[position];
  }
  return query;
}

// Selection order is query order, so taking a word out and putting it back moves it to the end:
// {0, 2} toggled twice at 0 becomes {2}, then {2, 0}.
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

// The fallback stands in only for a blank setting; a configured address that fails a check gives
// none instead of silently switching to the service's own.
std::optional<QString> usableBase(const QString& configured, const QString& fallback) {
  const QString base = configured.trimmed().isEmpty() ? fallback : configured.trimmed();
  const QUrl url(base, QUrl::StrictMode);
  // A base with a query is refused because a path appended to it would become part of that query.
  if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery())
    return std::nullopt;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return base;
  if (scheme == QLatin1String("http") && isLoopback(url.host())) return base;
  return std::nullopt;
}

std::optional<QString> imageUrl(const QString& imageBase, const QString& path) {
  static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9._/-]+$"));
  // The pattern admits dots and slashes, so ".." needs its own test; it would lead out of the
  // fixed image directory.
  if (path.isEmpty() || !allowed.match(path).hasMatch() || path.contains(QLatin1String("..")))
    return std::nullopt;
  const std::optional<QString> base = usableBase(imageBase, defaultImageBase);
  if (!base) return std::nullopt;
  // Slashes are trimmed on both sides of the joint, so a base ending in "/" and the path
  // "/abc.jpg" still meet the fixed part with single slashes.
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

  const replyread::Members reply(root, replyTable());
  // Only a last "success" that is false marks a failure.
  bool success = true;
  const std::optional<simdjson::dom::element> flag = reply.get(successMember);
  // The order matters: get() has to run before `success` is looked at, and it writes the variable
  // only for a real boolean. A "success" of null or "no" leaves it true, and the reply is read as
  // a normal one.
  const bool failed = flag && !flag->get_bool().get(success) && !success;
  if (failed) return {failure(taskTitle, statusMessageOf(reply).value_or(unknownError))};
  simdjson::dom::array results;
  const std::optional<simdjson::dom::element> list = reply.get(resultsMember);
  // Without a usable "results" list the answer is an empty list, which means no hits and not a
  // failure.
  if (!list || list->get_array().get(results)) return {};

  QList<TMDBTask> out;
  for (simdjson::dom::element element : results) {
    simdjson::dom::object object;
    if (element.get_object().get(object)) {
      qCDebug(logState) << "movie-database result left out: not an object";
      continue;
    }
    try {
      // The record is complete before it is appended, so a throw leaves `out` as it was.
      out.append(readResult(object, taskTitle));
    } catch (const ShapeError& e) {
      qCDebug(logState) << "movie-database result left out: wrong type of" << toQString(e.key);
    }
  }
  return out;
}

// Tries the reply's own message first, then the error of the exchange, then the fixed text, so the
// result is not empty. A body that is not a JSON object is no error here; it just falls through to
// the next source.
QString failureMessage(const HttpResult& result) {
  if (result.replied()) {
    const ReplyDocumentPtr doc = ReplyDocument::parse(result.response.body);
    simdjson::dom::object root;
    if (doc && !doc->root().get_object().get(root)) {
      if (const std::optional<QString> message =
              statusMessageOf(replyread::Members(root, replyTable())))
        return QStringLiteral("TMDB ERROR:\n") + *message;
    }
  }
  if (result.error && !result.error->message.isEmpty()) return result.error->message;
  return unknownError;
}

}  // namespace TmdbSearch
