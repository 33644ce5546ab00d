#pragma once
// The HTTP client shared by the three protocol clients: a base URL to which each request's path
// is appended as text, default headers, one time-out for connecting, sending and receiving, a
// status check per request and JSON-or-text replies.
//
// Safety rules kept here for every client: redirects are not followed (a 3xx is a refused
// status) unless a request allows a few, and then never from https to http nor to another
// scheme; there is no cookie jar, TLS errors are never ignored, and error texts name the status
// and reason or the kind of network failure but never the URL's user info, a query string or a
// request body.
//
// Replies are asked for compressed (Qt's gzip and deflate), except from the machine itself: a
// daemon on loopback would spend more compressing a large list than the transfer costs, and the
// worker as much again inflating it.
//
// The manager is made on the first request, in the thread that sends it; a client is used only
// by that thread. Callbacks run on that thread; abortAll() and the destructor drop every request in
// flight without calling its callback. A callback may destroy its client.

#include "isolate/downloader_msg.h"
#include "isolate/reply_parser.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

/// The kinds of failure of one exchange.
enum class HttpErrorKind {
  connectionTimeout,
  sendTimeout,
  receiveTimeout,
  badCertificate,
  /// A reply arrived whose status the request's status check refuses.
  badResponse,
  cancel,
  /// The body passed the request's size limit, or its Content-Length announced that it would.
  tooLarge,
  connectionError,
  unknown,
};

using HttpHeader = QPair<QByteArray, QByteArray>;
using HttpHeaders = QList<HttpHeader>;

struct HttpOptions {
  /// The server's URL as configured; request paths are appended to it.
  QString baseUrl;
  /// Connect, send and receive time-out, each.
  std::chrono::milliseconds timeout{10000};
  /// Sent with every request, in this order; a request's own header of the same name wins.
  HttpHeaders headers;
};

/// Whether replies from `url`'s host are asked for compressed: not from a loopback address or
/// "localhost".
bool asksForCompressedReplies(const QUrl& url);

/// Whether a reply's status passes.
using StatusCheck = std::function<bool(int status)>;
bool statusIs2xx(int status);
bool statusIs200(int status);

struct HttpResponse {
  /// None when no reply arrived.
  std::optional<int> statusCode;
  QString reasonPhrase;
  HttpHeaders headers;
  QByteArray body;
  /// Whether the server marked the body as JSON (a content type naming json).
  bool jsonMarked = false;
  /// The decoded body: a document when it is marked JSON and parses, otherwise its text; none
  /// when the body is empty.
  ReplyData data;
  /// With the request's repeat check: the print of the body.
  std::optional<ReplyParser::BodyPrint> bodyPrint;
  /// The body printed as the repeat check's known body: it was neither parsed nor kept, and
  /// `body` and `data` are empty.
  bool repeated = false;

  /// A single header's value, the name matched without regard to case; none when absent.
  std::optional<QByteArray> header(QByteArrayView name) const;
  /// The body as a JSON document whatever its content type; none when it does not parse.
  ReplyDocumentPtr jsonDocument() const;
  QString bodyText() const { return QString::fromUtf8(body); }
};

struct HttpError {
  HttpErrorKind kind = HttpErrorKind::unknown;
  /// What failed, safe to show.
  QString message;
  /// The underlying error's text (the network error's name), safe to show.
  QString underlying;
  /// For a time-out: how long the exchange waited, in milliseconds.
  qint64 waitedMs = 0;
};

struct HttpResult {
  HttpResponse response;
  std::optional<HttpError> error;

  bool failed() const { return error.has_value(); }
  bool replied() const { return response.statusCode.has_value(); }
};

/// The common failure rule: `statusCode` when a reply arrived; `err` the underlying error's text
/// for an unknown failure, else the failure's message, else "Network error."; a request sent
/// whole whose answer did not come in time is marked as unanswered.
DownloaderMsg failureMsg(const HttpResult& result);

/// One field of a form. A field with `file` set is sent as a file part, which makes the form
/// multipart.
struct FormField {
  struct File {
    QString fileName;
    QByteArray content;
    QByteArray contentType = "application/x-bittorrent";
  };

  FormField() = default;
  FormField(QString name_, QString value_) : name(std::move(name_)), value(std::move(value_)) {}
  /// A file part named `name_`.
  static FormField filePart(QString name_, File file_) {
    FormField f;
    f.name = std::move(name_);
    f.file = std::move(file_);
    return f;
  }

  QString name;
  QString value;
  std::optional<File> file;
};
using FormFields = QList<FormField>;

/// Set on a request whose reply is often the very same bytes as one before (aria2's whole task
/// list): the response carries the print of its body, and a body that prints as `known` and
/// passes the status check is neither parsed nor kept (HttpResponse::repeated).
struct RepeatCheck {
  std::optional<ReplyParser::BodyPrint> known;
};

struct HttpRequest {
  QByteArray method = "GET";
  /// Appended to the base URL as text; a doubled slash at the joint becomes one.
  QString path;
  /// Percent-encoded into the URL ("+" included).
  QList<QPair<QString, QString>> query;
  HttpHeaders headers;
  /// Default headers this request goes without (for example a login sent without "Cookie").
  QList<QByteArray> omitHeaders;
  QByteArray body;
  QByteArray contentType;
  /// Sent as multipart/form-data instead of `body` when set.
  std::optional<FormFields> multipart;
  StatusCheck statusCheck = statusIs2xx;
  /// A reply whose body grows past this many bytes, or whose Content-Length announces more, is
  /// aborted while it streams and fails as too large; 0 for no limit. Bodies are read as they
  /// arrive, whatever the limit.
  qint64 maxBodyBytes = 0;
  /// How many redirects are followed, to http and https addresses only and never from https to
  /// http; 0, for every daemon request: none, a 3xx is a refused status.
  int maxRedirects = 0;
  std::optional<RepeatCheck> repeatCheck;
};

class HttpClient {
 public:
  using Done = std::function<void(HttpResult)>;

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Replaces the base URL, time-out and default headers; requests in flight keep theirs.
  void setOptions(HttpOptions options);
  const HttpOptions& options() const { return options_; }
  /// Sets (or adds) one default header.
  void setHeader(const QByteArray& name, const QByteArray& value);
  /// A default header's value; none when absent.
  std::optional<QByteArray> header(QByteArrayView name) const;

  /// The URL of a path: the base URL and the path joined as text.
  QString urlFor(const QString& path) const;
  static QString joinUrl(const QString& base, const QString& path);

  void send(HttpRequest request, Done done);
  void get(const QString& path, QList<QPair<QString, QString>> query, Done done,
           StatusCheck check = statusIs2xx);
  /// POSTs the compact JSON text of `body`.
  void postJson(const QString& path, const Json& body, Done done, StatusCheck check = statusIs2xx,
                QByteArray contentType = "application/json; charset=UTF-8",
                std::optional<RepeatCheck> repeatCheck = std::nullopt);
  /// POSTs a form: url-encoded, or multipart when a field carries a file.
  void postForm(const QString& path, const FormFields& fields, Done done,
                StatusCheck check = statusIs2xx);

  /// Drops every request in flight; their callbacks are never called.
  void abortAll();
  int inFlight() const;

 private:
  struct Pending {
    Done done;
    StatusCheck check;
    qint64 timeoutMs = 0;
    bool hasBody = false;
    bool requestSent = false;
    qint64 bytesSent = 0;
    qint64 bytesTotal = -1;
    qint64 maxBodyBytes = 0;
    bool tooLarge = false;
    int maxRedirects = 0;
    std::optional<RepeatCheck> repeatCheck;
    ReplyParser::BodyReader body;
  };
  void finish(QNetworkReply* reply);
  /// Reads the body as it arrives, and aborts the reply once it passes the request's limit.
  void readAsItArrives(QNetworkReply* reply);
  static bool overLimit(QNetworkReply* reply, const Pending& pending);
  QNetworkAccessManager* manager();

  HttpOptions options_;
  std::unique_ptr<QNetworkAccessManager> manager_;
  QHash<QNetworkReply*, Pending> pending_;
};

/// A URL's text without user info, query and fragment, for error texts.
QString redactedUrl(const QString& url);
/// The text of one form field value: "true"/"false" for a bool, a number in decimal notation, a
/// text as is, the empty text for null; other values as compact JSON.
QString formValueText(const Json& value);
