/*
 * Sends HTTP requests through Qt's network manager and turns each reply into one HttpResult.
 * get(), postJson() and postForm() only fill in an HttpRequest; send() merges it with the default
 * options, starts it and keeps its state in pending_ under the reply. The reply's signals then
 * update that entry: upload progress, body bytes, the size limit. finish() takes the entry out,
 * fills in the response, picks the kind of failure and calls the callback last. abortAll() empties
 * pending_ instead, so those callbacks never run.
 */
#include "isolate/downloader/makeDio/http_client.h"

#include "isolate/reply_parser.h"
#include "platform/log.h"

#include <QHostAddress>
#include <QHttpMultiPart>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QUrl>

namespace {

/// Accepts no cookie and hands out none: the qBittorrent cookie is kept by its client.
class NoCookieJar : public QNetworkCookieJar {
 public:
  using QNetworkCookieJar::QNetworkCookieJar;
  QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
  bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// Nothing is rounded: 10000 gives "10 s", while 1500 stays "1500 ms".
QString seconds(qint64 ms) {
  if (ms % 1000 == 0) return QString::number(ms / 1000) + QStringLiteral(" s");
  return QString::number(ms) + QStringLiteral(" ms");
}

// Only exact multiples are shortened: 2097152 gives "2 MiB", while 1500000 stays "1500000 bytes".
QString sizeText(qint64 bytes) {
  constexpr qint64 mib = 1024 * 1024;
  if (bytes % mib == 0) return QString::number(bytes / mib) + QStringLiteral(" MiB");
  return QString::number(bytes) + QStringLiteral(" bytes");
}

QString errorName(QNetworkReply::NetworkError code) {
  // valueToKey() returns null for a number the enum does not name; the number itself is shown
  // then.
  const char* key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code);
  return key ? QString::fromLatin1(key) : QString::number(int(code));
}

// None for a code without a wording here; finish() then reports the failure as unknown, with the
// code's name.
std::optional<QString> connectionErrorText(QNetworkReply::NetworkError code) {
  switch (code) {
    case QNetworkReply::ConnectionRefusedError:
      return QStringLiteral("Connection refused.");
    case QNetworkReply::RemoteHostClosedError:
      return QStringLiteral("The server closed the connection.");
    case QNetworkReply::HostNotFoundError:
      return QStringLiteral("Host not found.");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
      return QStringLiteral("The network is unreachable.");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
      return QStringLiteral("The proxy could not be reached.");
    default:
      return std::nullopt;
  }
}

// Qt numbers its network and proxy errors below 200, and those it derives from the reply's status
// or content above. A 409, for example, becomes ContentConflictError (206), which is no transport
// error, so a status check that accepts 409 still decides.
bool isTransportError(QNetworkReply::NetworkError code) {
  return code != QNetworkReply::NoError && int(code) < 200;
}

/// The redirect target named by a reply, resolved against the request and without secrets.
QString redirectTarget(QNetworkReply* reply) {
  QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
  if (!target.isValid()) target = QUrl(QString::fromUtf8(reply->rawHeader("Location")));
  // reply->url() is the address of the last hop once redirects were followed, which is what a
  // relative Location refers to.
  if (target.isRelative()) target = reply->url().resolved(target);
  return redactedUrl(target.toString());
}

}  // namespace

bool asksForCompressedReplies(const QUrl& url) {
  const QString host = url.host();
  if (host.compare(u"localhost", Qt::CaseInsensitive) == 0) return false;
  return !QHostAddress(host).isLoopback();
}

bool statusIs2xx(int status) {
  return status >= 200 && status <= 299;
}
bool statusIs200(int status) {
  return status == 200;
}

std::optional<QByteArray> HttpResponse::header(QByteArrayView name) const {
  for (const HttpHeader& h : headers) {
    // The first match wins when a name occurs more than once.
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
  }
  return std::nullopt;
}

// Hands out the document finish() has already parsed, if there is one. Otherwise the body is
// parsed anew on each call, which covers JSON sent under another content type. A repeated reply
// gives null, since its body was dropped.
ReplyDocumentPtr HttpResponse::jsonDocument() const {
  if (const auto* doc = std::get_if<ReplyDocumentPtr>(&data)) return *doc;
  if (body.isEmpty()) return nullptr;
  return ReplyDocument::parse(body);
}

// A result without an error gives only the status and no err text. The wait of an unanswered
// request is rounded up to whole seconds: 1500 ms gives (1500 + 999) / 1000 = 2.
DownloaderMsg failureMsg(const HttpResult& result) {
  DownloaderMsg msg;
  msg.statusCode = result.response.statusCode;
  if (!result.error) return msg;
  const HttpError& e = *result.error;
  QString text = e.kind == HttpErrorKind::unknown ? e.underlying : e.message;
  if (text.isEmpty()) text = e.message;
  if (text.isEmpty()) text = QStringLiteral("Network error.");
  msg.err = text;
  // The server has the whole request and may still carry it out.
  if (e.kind == HttpErrorKind::receiveTimeout) msg.unansweredSeconds = (e.waitedMs + 999) / 1000;
  return msg;
}

QString redactedUrl(const QString& url) {
  QUrl u(url);
  // The text itself is not echoed, since the parts to be removed cannot be told apart in it.
  if (!u.isValid()) return QStringLiteral("an invalid address");
  return u.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

QString formValueText(const Json& value) {
  if (value.is_null()) return {};
  if (value.is_boolean())
    return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
  // Strings must be taken out before dump(), which would put them in quotes and escape them.
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return QString::fromStdString(value.dump());
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
  // This comes first because it deletes the replies still in flight; the children the manager has
  // left are then finished ones.
  abortAll();
  // A finished reply waits for its deferred delete, and it may still be running the code that
  // finished it (this destructor may run inside its callback, and an abort touches the reply
  // after its finished signal). The manager would delete it now, so the manager waits as well.
  if (manager_ && !manager_->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly).isEmpty())
    manager_.release()->deleteLater();
}

void HttpClient::setOptions(HttpOptions options) {
  options_ = std::move(options);
}

// The name is matched without regard to case and the header keeps its place and first spelling, so
// setting the same header again never adds a second one.
void HttpClient::setHeader(const QByteArray& name, const QByteArray& value) {
  for (HttpHeader& h : options_.headers) {
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
      h.second = value;
      return;
    }
  }
  options_.headers.append({name, value});
}

std::optional<QByteArray> HttpClient::header(QByteArrayView name) const {
  for (const HttpHeader& h : options_.headers) {
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
  }
  return std::nullopt;
}

QString HttpClient::joinUrl(const QString& base, const QString& path) {
  // Only a doubled slash is reduced; a missing one is not added. "base/" and "/x" give "base/x",
  // but "base" and "x" give "basex".
  if (base.endsWith(u'/') && path.startsWith(u'/')) return base + path.mid(1);
  return base + path;
}

QString HttpClient::urlFor(const QString& path) const {
  return joinUrl(options_.baseUrl, path);
}

QNetworkAccessManager* HttpClient::manager() {
  if (!manager_) {
    manager_ = std::make_unique<QNetworkAccessManager>();
    manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // The manager owns the jar and deletes it along with itself.
    manager_->setCookieJar(new NoCookieJar(manager_.get()));
    // finish() and abortAll() delete the replies themselves, so the manager must not do it as
    // well.
    manager_->setAutoDeleteReplies(false);
  }
  return manager_.get();
}

void HttpClient::send(HttpRequest request, Done done) {
  QString urlText = urlFor(request.path);
  if (!request.query.isEmpty()) {
    QByteArray query;
    for (const auto& [key, value] : request.query) {
      if (!query.isEmpty()) query += '&';
      // Everything but letters, digits and "-._~" is escaped: "a+b" becomes "a%2Bb", so a server
      // cannot read the plus as a space. The result is plain ASCII, which makes fromLatin1 below
      // lossless.
      query += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    urlText += u'?' + QString::fromLatin1(query);
  }
  QNetworkRequest req{QUrl(urlText)};
  if (request.maxRedirects > 0) {
    // Qt follows http and https addresses only, and never from https to http.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setMaximumRedirectsAllowed(request.maxRedirects);
  } else {
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::ManualRedirectPolicy);
  }
  // Manual keeps Qt from adding stored cookies or cached credentials; what is sent comes from the
  // headers set below.
  req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  req.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
  // Qt counts this as time without any progress, not as a limit on the whole exchange. When it
  // runs out the reply ends with OperationCanceledError, which finish() sorts into connection,
  // send or receive time-out.
  req.setTransferTimeout(int(options_.timeout.count()));
  for (const HttpHeader& h : options_.headers) {
    const bool omitted = std::any_of(
        request.omitHeaders.begin(), request.omitHeaders.end(),
        [&](const QByteArray& name) { return name.compare(h.first, Qt::CaseInsensitive) == 0; });
    if (!omitted) req.setRawHeader(h.first, h.second);
  }
  // These come after the defaults because setRawHeader() replaces a header of the same name. For
  // the same reason a header listed in omitHeaders can still be given here.
  for (const HttpHeader& h : request.headers) req.setRawHeader(h.first, h.second);
  // An Accept-Encoding of our own also keeps Qt from asking for gzip and inflating the reply.
  if (!req.hasRawHeader("Accept-Encoding") && !asksForCompressedReplies(req.url()))
    req.setRawHeader("Accept-Encoding", "identity");

  std::unique_ptr<QHttpMultiPart> multipart;
  // Qt writes the Content-Type of a multipart request itself, with the boundary in it; the
  // request's own body and contentType are not used in this case.
  if (request.multipart) {
    multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const FormField& field : *request.multipart) {
      QHttpPart part;
      QByteArray disposition = "form-data; name=\"" + field.name.toUtf8() + '"';
      if (field.file) {
        disposition += "; filename=\"" + field.file->fileName.toUtf8() + '"';
        part.setHeader(QNetworkRequest::ContentTypeHeader, field.file->contentType);
        part.setBody(field.file->content);
      } else {
        part.setBody(field.value.toUtf8());
      }
      part.setRawHeader("Content-Disposition", disposition);
      multipart->append(part);
    }
  } else if (!request.contentType.isEmpty()) {
    req.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
  }

  QNetworkAccessManager* nam = manager();
  QNetworkReply* reply = nullptr;
  // Must be worked out before the release below, which leaves multipart null.
  const bool hasBody = multipart || !request.body.isEmpty();
  if (multipart) {
    reply = nam->sendCustomRequest(req, request.method, multipart.get());
    // Qt reads the parts while it sends, so they have to live as long as the reply; as its child
    // they are deleted with it.
    multipart.release()->setParent(reply);
  } else if (request.method == "GET" && request.body.isEmpty()) {
    reply = nam->get(req);
  } else {
    // Also takes a GET that carries a body, which get() above would leave out.
    reply = nam->sendCustomRequest(req, request.method, request.body);
  }

  Pending pending;
  pending.done = std::move(done);
  // Calling an empty std::function throws, so a request without a check falls back to the 2xx
  // rule.
  pending.check = request.statusCheck ? request.statusCheck : StatusCheck(statusIs2xx);
  pending.timeoutMs = options_.timeout.count();
  pending.hasBody = hasBody;
  pending.maxBodyBytes = request.maxBodyBytes;
  pending.maxRedirects = request.maxRedirects;
  pending.repeatCheck = request.repeatCheck;
  // The entry goes in before the handlers are connected: each of them looks its reply up here and
  // does nothing when there is no entry.
  pending_.insert(reply, std::move(pending));
  readAsItArrives(reply);

  // The handlers look the entry up each time instead of keeping a pointer to it, since inserting
  // or removing other requests may move entries inside the hash. With the reply as context object,
  // they are gone once it is deleted.
  QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [this, reply](qint64 s, qint64 t) {
    auto it = pending_.find(reply);
    if (it == pending_.end()) return;
    it->bytesSent = s;
    it->bytesTotal = t;
  });
  QObject::connect(reply, &QNetworkReply::requestSent, reply, [this, reply] {
    auto it = pending_.find(reply);
    if (it != pending_.end()) it->requestSent = true;
  });
  // TLS errors are never ignored: the handshake then fails with SslHandshakeFailedError.
  QObject::connect(reply, &QNetworkReply::sslErrors, reply, [](const QList<QSslError>& errors) {
    for (const QSslError& e : errors) qCDebug(logHttp) << "TLS error:" << e.errorString();
  });
  QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] { finish(reply); });
}

// Counts the bytes already taken plus those waiting in the reply. Exactly the limit still passes:
// with a limit of 100, 60 taken and 40 waiting are fine, 41 waiting are too many. An announced
// length over the limit is enough by itself, before the body arrives.
bool HttpClient::overLimit(QNetworkReply* reply, const Pending& pending) {
  const qint64 limit = pending.maxBodyBytes;
  if (limit <= 0) return false;
  const qint64 unread = reply->isOpen() ? reply->bytesAvailable() : 0;
  if (pending.body.size() + unread > limit) return true;
  const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
  return announced.isValid() && announced.toLongLong() > limit;
}

void HttpClient::readAsItArrives(QNetworkReply* reply) {
  auto read = [this, reply] {
    auto it = pending_.find(reply);
    if (it == pending_.end() || it->tooLarge) return;
    if (!overLimit(reply, *it)) {
      if (reply->isOpen()) it->body.readFrom(*reply);
      return;
    }
    // Set before the abort, because finish() runs inside it and needs the flag to report "too
    // large"; the cancel error alone would be taken for a time-out.
    it->tooLarge = true;
    // The abort finishes the reply at once, and finish() reports it; nothing may follow here.
    reply->abort();
  };
  // The headers may announce the size.
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this, reply, read] {
    auto it = pending_.find(reply);
    if (it == pending_.end()) return;
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    // A length over the limit is not passed on to the body reader; read() below aborts the reply
    // instead.
    if (announced.isValid() && !overLimit(reply, *it)) it->body.expect(announced.toLongLong());
    read();
  });
  QObject::connect(reply, &QNetworkReply::readyRead, reply, read);
}

void HttpClient::finish(QNetworkReply* reply) {
  auto it = pending_.find(reply);
  if (it == pending_.end()) return;
  // The entry leaves the hash before the callback runs. An abortAll() from within the callback, or
  // from the destructor, then cannot delete the reply whose signal is still being handled.
  Pending pending = std::move(*it);
  pending_.erase(it);
  // Deferred, since this code runs inside a signal of that very reply.
  reply->deleteLater();

  HttpResult result;
  HttpResponse& r = result.response;
  // Checked again because bytes not yet read may be left when the reply finishes.
  const bool tooLarge = pending.tooLarge || overLimit(reply, pending);
  if (!tooLarge && reply->isOpen()) pending.body.readFrom(*reply);
  // Taken whatever happened, so that a kept buffer is free again once the body goes.
  QByteArray body = pending.body.take();
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // Without a status no reply arrived, and the response stays empty apart from what the error
  // says.
  if (status.isValid()) {
    r.statusCode = status.toInt();
    r.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    r.headers = reply->rawHeaderPairs();
    if (!tooLarge) r.body = std::move(body);
    if (pending.repeatCheck && !r.body.isEmpty()) {
      r.bodyPrint = ReplyParser::printOf(r.body);
      // The status has to pass as well: a refused reply keeps its body even when the print
      // matches, so that its text can still be reported.
      if (r.bodyPrint == pending.repeatCheck->known && pending.check(*r.statusCode)) {
        r.repeated = true;
        r.body = QByteArray();
      }
    }
    const QByteArray type = r.header("Content-Type").value_or(QByteArray());
    r.jsonMarked = type.toLower().contains("json");
    if (!r.body.isEmpty()) {
      // A body marked as JSON that does not parse falls back to its text, so data is filled for
      // every body that was kept.
      ReplyDocumentPtr doc = r.jsonMarked ? ReplyDocument::parse(r.body) : nullptr;
      if (doc) {
        r.data = doc;
      } else {
        r.data = QString::fromUtf8(r.body);
      }
    }
  }

  const QNetworkReply::NetworkError code = reply->error();
  auto fail = [&](HttpErrorKind kind, QString message, QString underlying = {}) {
    result.error = HttpError{kind, std::move(message),
                             underlying.isEmpty() ? errorName(code) : std::move(underlying)};
  };
  auto timedOut = [&](HttpErrorKind kind, const QString& message) {
    fail(kind, message.arg(seconds(pending.timeoutMs)));
    result.error->waitedMs = pending.timeoutMs;
  };
  // The order of these branches matters. The size limit goes before the time-outs because its
  // abort also ends in OperationCanceledError, and the redirect errors go before the status check
  // so that their own wording wins over a refused 3xx.
  if (tooLarge) {
    fail(HttpErrorKind::tooLarge,
         QStringLiteral("The reply is larger than %1.").arg(sizeText(pending.maxBodyBytes)),
         QStringLiteral("too large"));
  } else if (code == QNetworkReply::InsecureRedirectError) {
    fail(HttpErrorKind::badResponse,
         QStringLiteral("The server redirected from https to %1, which is not followed.")
             .arg(redirectTarget(reply)));
  } else if (code == QNetworkReply::TooManyRedirectsError) {
    fail(HttpErrorKind::badResponse,
         QStringLiteral("The server redirected more than %1 times.").arg(pending.maxRedirects));
  } else if (code == QNetworkReply::OperationCanceledError) {
    // Replies dropped by abortAll never get here, so a cancel is the transfer time-out.
    if (r.statusCode || pending.requestSent ||
        (pending.hasBody && pending.bytesSent > 0 && pending.bytesSent == pending.bytesTotal)) {
      // A status, the requestSent signal or a complete upload counts as sent. With a body of 500
      // bytes and neither of the first two, 500 sent is a receive time-out, 200 a send time-out
      // and 0 a connection time-out.
      timedOut(HttpErrorKind::receiveTimeout, QStringLiteral("Receive time-out (%1)."));
    } else if (pending.hasBody && pending.bytesSent > 0) {
      timedOut(HttpErrorKind::sendTimeout, QStringLiteral("Send time-out (%1)."));
    } else {
      timedOut(HttpErrorKind::connectionTimeout, QStringLiteral("Connection time-out (%1)."));
    }
  } else if (r.statusCode && !pending.check(*r.statusCode)) {
    const int s = *r.statusCode;
    // A 401 with the reason "Unauthorized" reads "The server answered 401 Unauthorized."; a 3xx
    // names the target in place of the full stop.
    QString text = QStringLiteral("The server answered %1").arg(s);
    if (!r.reasonPhrase.isEmpty()) text += u' ' + r.reasonPhrase;
    if (s >= 300 && s <= 399) {
      text += QStringLiteral(": the server redirected to %1, which is not followed.")
                  .arg(redirectTarget(reply));
    } else {
      text += u'.';
    }
    fail(HttpErrorKind::badResponse, text, QStringLiteral("HTTP %1").arg(s));
  } else if (code == QNetworkReply::SslHandshakeFailedError) {
    fail(HttpErrorKind::badCertificate,
         QStringLiteral("The server's TLS certificate was rejected."));
  } else if (r.statusCode && !isTransportError(code)) {
    // The status check passed; Qt's own verdict on the status is not ours.
  } else if (code != QNetworkReply::NoError) {
    if (auto text = connectionErrorText(code)) {
      fail(HttpErrorKind::connectionError, *text);
    } else {
      fail(HttpErrorKind::unknown, QStringLiteral("Network error (%1).").arg(errorName(code)));
    }
  }
  // Failures are not logged here: each reaches its caller as a result, and the caller says it
  // once (a poll's failure once per change of its text; a protocol's handshake, such as
  // Transmission's 409, not at all).
  // Last: the callback may destroy this client.
  pending.done(std::move(result));
}

void HttpClient::get(const QString& path, QList<QPair<QString, QString>> query, Done done,
                     StatusCheck check) {
  HttpRequest request;
  request.method = "GET";
  request.path = path;
  request.query = std::move(query);
  request.statusCheck = std::move(check);
  send(std::move(request), std::move(done));
}

void HttpClient::postJson(const QString& path, const Json& body, Done done, StatusCheck check,
                          QByteArray contentType, std::optional<RepeatCheck> repeatCheck) {
  HttpRequest request;
  request.method = "POST";
  request.path = path;
  request.body = QByteArray::fromStdString(body.dump());
  request.contentType = std::move(contentType);
  request.statusCheck = std::move(check);
  request.repeatCheck = std::move(repeatCheck);
  send(std::move(request), std::move(done));
}

void HttpClient::postForm(const QString& path, const FormFields& fields, Done done,
                          StatusCheck check) {
  HttpRequest request;
  request.method = "POST";
  request.path = path;
  request.statusCheck = std::move(check);
  // A single file makes the whole form multipart, and its plain fields then travel as parts too.
  // Without one, the fields name = "a b" and x = "1" become "name=a%20b&x=1".
  const bool hasFile = std::any_of(fields.begin(), fields.end(),
                                   [](const FormField& f) { return f.file.has_value(); });
  if (hasFile) {
    request.multipart = fields;
  } else {
    QByteArray body;
    for (const FormField& f : fields) {
      if (!body.isEmpty()) body += '&';
      body += QUrl::toPercentEncoding(f.name) + '=' + QUrl::toPercentEncoding(f.value);
    }
    request.body = body;
    request.contentType = "application/x-www-form-urlencoded";
  }
  send(std::move(request), std::move(done));
}

// The hash is cleared and the signals are disconnected before abort(), which would otherwise emit
// finished at once and lead back into finish(). The replies are deleted directly, so the
// destructor no longer finds them among the manager's children.
void HttpClient::abortAll() {
  const QList<QNetworkReply*> replies = pending_.keys();
  pending_.clear();
  for (QNetworkReply* reply : replies) {
    QObject::disconnect(reply, nullptr, nullptr, nullptr);
    reply->abort();
    delete reply;
  }
}

// A request whose callback is running no longer counts, since finish() has already removed it.
int HttpClient::inFlight() const {
  return int(pending_.size());
}
