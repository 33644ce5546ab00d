#include "isolate/downloader/login/dio_aria2.h"

#include "data_model/reply_read.h"
#include "isolate/downloader/aria2.h"
#include "platform/log.h"

namespace Login {

namespace {

QString textOf(std::string_view s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

/// The "message" of the "error" of an answer object, when it has one.
std::optional<QString> errorMessage(simdjson::dom::element answer) {
  const auto error = replyread::lastMember(answer, "error");
  if (!error || error->is_null()) return std::nullopt;
  const auto member = replyread::lastMember(*error, "message");
  std::string_view message;
  if (!member || member->get(message)) return QString::fromStdString(simdjson::minify(*error));
  return textOf(message);
}

/// The id an answer gives for its call, as text; none when it gives none.
std::optional<QString> answerId(simdjson::dom::element answer) {
  const auto id = replyread::lastMember(answer, "id");
  if (!id || id->is_null()) return std::nullopt;
  std::string_view text;
  if (!id->get(text)) return textOf(text);
  return QString::fromStdString(simdjson::minify(*id));
}

// `callIds`: the id of each call of the batch, in order; an answer that names no call of its own
// is taken for the call in its place.
DownloaderMsg readBatch(const HttpResponse& response, const QStringList& callIds) {
  DownloaderMsg msg;
  msg.statusCode = response.statusCode;
  ReplyDocumentPtr doc = response.jsonDocument();
  simdjson::dom::array answers;
  if (!doc || doc->root().get_array().get(answers)) {
    msg.err = response.body.isEmpty() ? QStringLiteral("Empty response.") : response.bodyText();
    return msg;
  }
  msg.data = doc;
  msg.calls = callIds.size();
  qCDebug(logHttp) << "aria2 batch answer:" << doc->toText().left(2000);
  QStringList messages;
  qsizetype place = 0;
  for (simdjson::dom::element answer : answers) {
    if (auto m = errorMessage(answer)) {
      messages.append(*m);
      msg.failedCalls.append({answerId(answer).value_or(callIds.value(place)), *m});
    }
    ++place;
  }
  if (messages.isEmpty()) return msg;
  const QString list = jsonio::joinArrayText(messages);
  if (messages.size() >= callIds.size()) {
    msg.err = list;
  } else {
    msg.ok = QString::fromUtf8(kPartialFailureNote) + list;
  }
  return msg;
}

DownloaderMsg readSingle(const HttpResponse& response) {
  DownloaderMsg msg;
  msg.statusCode = response.statusCode;
  msg.bodyPrint = response.bodyPrint;
  // The very body that a list was made from before: it says what it said then.
  msg.repeated = response.repeated;
  if (msg.repeated) return msg;
  ReplyDocumentPtr doc = response.jsonDocument();
  if (!doc) {
    // Nothing that says the call was carried out: a failure, never a silent success.
    msg.err = response.body.isEmpty() ? QStringLiteral("Empty response.") : response.bodyText();
    return msg;
  }
  if (replyread::lastMember(doc->root(), "result")) {
    msg.data = doc;
    return msg;
  }
  msg.err = errorMessage(doc->root()).value_or(doc->toText());
  return msg;
}

DownloaderMsg readFailure(const HttpResult& r) {
  if (r.response.body.isEmpty()) return failureMsg(r);
  DownloaderMsg msg;
  msg.statusCode = r.response.statusCode;
  ReplyDocumentPtr doc = r.response.jsonDocument();
  std::optional<QString> message = doc ? errorMessage(doc->root()) : std::nullopt;
  msg.err = message.value_or(r.response.bodyText());
  return msg;
}

}  // namespace

Json callObject(const QString& id, const QString& method, Json params) {
  return Json{{"jsonrpc", "2.0"},
              {"id", id.toStdString()},
              {"method", method.toStdString()},
              {"params", std::move(params)}};
}

void dioAria2(Aria2& client, const Json& map, const QString& method, Downloader::Done done,
              std::optional<Json> batch, std::optional<RepeatCheck> repeatCheck) {
  if (!client.httpClient) {
    done(DownloaderMsg::error(QStringLiteral("Not logged in.")));
    return;
  }
  Json params = Json::array();
  QString id = QStringLiteral("noid");
  if (map.is_object()) {
    if (auto it = map.find("params"); it != map.end() && it->is_array()) params = *it;
    if (auto it = map.find("id"); it != map.end() && it->is_string()) {
      id = QString::fromStdString(it->get<std::string>());
    }
  }
  Json body;
  QStringList callIds;
  if (batch) {
    body = *batch;
    for (const Json& call : body) {
      const auto it = call.find("id");
      callIds.append(it != call.end() && it->is_string()
                         ? QString::fromStdString(it->get<std::string>())
                         : QString());
    }
  } else if (method == QLatin1String("system.multicall")) {
    body = callObject(id, method, params);
  } else {
    params.insert(params.begin(), client.secretParam());
    body = callObject(id, method, params);
  }
  const bool isBatch = batch.has_value();
  client.httpClient->postJson(
      QStringLiteral("/jsonrpc"), body,
      [isBatch, callIds, done = std::move(done)](HttpResult r) {
        DownloaderMsg msg = r.failed() ? readFailure(r)
                            : isBatch  ? readBatch(r.response, callIds)
                                       : readSingle(r.response);
        // The body is read: a whole list is converted next without it.
        r = {};
        done(std::move(msg));
      },
      statusIs2xx, "application/json; charset=UTF-8", std::move(repeatCheck));
}

}  // namespace Login
