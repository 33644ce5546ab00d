/*
 * Bytes from a socket collect in a buffer of that connection until a whole request is there; the
 * request is then parsed, recorded and matched with a response, whose mode decides how the socket
 * is used next. Plain replies are written at once or after a delay, while streamed ones are fed by
 * a timer that belongs to the socket. The work is driven by signals, so the server's thread must
 * run its event loop for anything to be accepted or answered. Responses have to be queued, or a
 * handler set, before the request they are meant for is parsed.
 */
#pragma once
// A loopback HTTP/1.1 server for unit tests: it records every request and answers each with a
// scripted response (from a handler, else from a queue, else 404). Connections are kept alive.
//
//   ScriptedHttpServer server;
//   server.enqueue(ScriptedResponse::json(200, R"({"result":"success"})"));
//   client.send(... server.url("/rpc") ...);
//   QTRY_COMPARE(server.requests.size(), 1);
//   QCOMPARE(server.requests[0].path, "/rpc");

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>

struct ScriptedRequest {
  QByteArray method;
  /// The request target as sent: path and query.
  QByteArray target;
  // The target is split at its first question mark, and percent-encoding is kept: "/rpc?a=1" gives
  // the path "/rpc" and the query "a=1".
  QByteArray path;
  QByteArray query;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;

  // Gives the first header of that name, ignoring case. An absent header and one with an empty
  // value both give an empty array; hasHeader() tells them apart.
  QByteArray header(QByteArrayView name) const {
    for (const auto& h : headers) {
      if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
    }
    return {};
  }
  bool hasHeader(QByteArrayView name) const {
    for (const auto& h : headers) {
      if (h.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
  }
};

struct ScriptedResponse {
  enum class Mode {
    reply,
    /// Read the request and never answer.
    hang,
    /// Close the connection without an answer.
    close,
    /// Send the headers, then `body` `repeat` times, one piece at a time as the connection
    /// drains, and close; with `announcedLength` that Content-Length is sent (and the connection
    /// left open after the pieces), otherwise none.
    stream,
  };
  int status = 200;
  QByteArray reason = "OK";
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  Mode mode = Mode::reply;
  /// The answer is sent this long after the request.
  int delayMs = 0;
  int repeat = 1;
  std::optional<qint64> announcedLength;

  static ScriptedResponse json(int status, QByteArray body, QByteArray type = "application/json") {
    ScriptedResponse r;
    r.status = status;
    r.reason = reasonFor(status);
    r.headers.append(qMakePair(QByteArray("Content-Type"), type));
    r.body = std::move(body);
    return r;
  }
  static ScriptedResponse text(int status, QByteArray body) {
    ScriptedResponse r;
    r.status = status;
    r.reason = reasonFor(status);
    r.headers.append(
        qMakePair(QByteArray("Content-Type"), QByteArray("text/plain; charset=UTF-8")));
    r.body = std::move(body);
    return r;
  }
  static ScriptedResponse hang() {
    ScriptedResponse r;
    r.mode = Mode::hang;
    return r;
  }
  static ScriptedResponse closeConnection() {
    ScriptedResponse r;
    r.mode = Mode::close;
    return r;
  }
  // Starts from text(), so the content type is text/plain. An announced length larger than the
  // pieces together keeps the client waiting: a 10-byte piece sent 3 times with 100 announced
  // delivers 30 bytes on a connection that stays open.
  static ScriptedResponse stream(QByteArray piece, int repeat,
                                 std::optional<qint64> announcedLength = std::nullopt) {
    ScriptedResponse r = text(200, std::move(piece));
    r.mode = Mode::stream;
    r.repeat = repeat;
    r.announcedLength = announcedLength;
    return r;
  }
  ScriptedResponse& after(int ms) {
    delayMs = ms;
    return *this;
  }
  ScriptedResponse& withHeader(QByteArray name, QByteArray value) {
    headers.append(qMakePair(std::move(name), std::move(value)));
    return *this;
  }

  static QByteArray reasonFor(int status) {
    switch (status) {
      case 200:
        return "OK";
      case 204:
        return "No Content";
      case 301:
        return "Moved Permanently";
      case 302:
        return "Found";
      case 400:
        return "Bad Request";
      case 401:
        return "Unauthorized";
      case 403:
        return "Forbidden";
      case 404:
        return "Not Found";
      case 409:
        return "Conflict";
      case 500:
        return "Internal Server Error";
      // Other codes still need some reason on the status line: 503 is sent as "HTTP/1.1 503
      // Status" unless a test sets `reason`.
      default:
        return "Status";
    }
  }
};

class ScriptedHttpServer : public QObject {
 public:
  using Handler = std::function<ScriptedResponse(const ScriptedRequest&)>;

  explicit ScriptedHttpServer(QObject* parent = nullptr) : QObject(parent) {
    // Port 0 lets the system choose a free port, so clients must take the address from url() or
    // port().
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] { accept(); });
  }

  quint16 port() const { return server_.serverPort(); }
  /// "http://127.0.0.1:PORT" followed by `path`.
  QString url(const QString& path = {}) const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port()) + path;
  }

  /// Answers every request; takes precedence over the queue.
  void setHandler(Handler handler) { handler_ = std::move(handler); }
  /// Answers the next request that no handler answers.
  void enqueue(ScriptedResponse response) { queue_.push_back(std::move(response)); }

  /// Closes every open connection (a daemon restart, for the client).
  void dropConnections() {
    // Sockets that closed earlier delete themselves and leave null pointers here, hence the check.
    // abort() drops unsent data at once, and the deletion it triggers is deferred, so the loop can
    // go on.
    for (const QPointer<QTcpSocket>& s : sockets_) {
      if (s) s->abort();
    }
    sockets_.clear();
  }

  QList<ScriptedRequest> requests;
  /// Body bytes written by streamed answers.
  qint64 streamedBytes = 0;

 private:
  void accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      socket->setParent(this);
      sockets_.append(socket);
      // A request may arrive in several reads, so the unparsed rest must survive between signals;
      // the slot's shared pointer keeps it as long as the connection.
      auto buffer = std::make_shared<QByteArray>();
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        *buffer += socket->readAll();
        // One read can hold several requests. They are taken in turn until the rest is incomplete
        // or a response closes the connection.
        while (parseOne(socket, *buffer)) {
        }
      });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }

  /// Takes one complete request off the buffer and answers it; false when none is complete.
  bool parseOne(QTcpSocket* socket, QByteArray& buffer) {
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return false;
    // Splitting at the line feed leaves a carriage return on the lines, which trimmed() removes
    // below.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    ScriptedRequest req;
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    req.method = start.value(0);
    req.target = start.value(1);
    const qsizetype q = req.target.indexOf('?');
    req.path = q < 0 ? req.target : req.target.left(q);
    req.query = q < 0 ? QByteArray() : req.target.mid(q + 1);
    // Stays 0 without a Content-Length header, and the body is then empty.
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray line = lines[i].trimmed();
      const qsizetype colon = line.indexOf(':');
      if (colon <= 0) continue;
      const QByteArray name = line.left(colon).trimmed();
      const QByteArray value = line.mid(colon + 1).trimmed();
      req.headers.append({name, value});
      if (name.compare("content-length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
    }
    // The 4 is the blank line's "\r\n\r\n". With the head ending at 60 and a length of 20, 84
    // bytes are needed; until then the buffer stays untouched and the next read parses the head
    // again.
    if (buffer.size() < end + 4 + length) return false;
    req.body = buffer.mid(end + 4, length);
    buffer.remove(0, end + 4 + length);
    // Recorded before a response is chosen, so requests that are left hanging or closed are listed
    // too, and a handler finds its own request already last in the list.
    requests.append(req);

    ScriptedResponse response;
    if (handler_) {
      response = handler_(req);
    } else if (!queue_.empty()) {
      response = std::move(queue_.front());
      queue_.pop_front();
    } else {
      response = ScriptedResponse::text(404, "no scripted response");
    }
    switch (response.mode) {
      case ScriptedResponse::Mode::hang:
        return true;
      case ScriptedResponse::Mode::close:
        socket->disconnectFromHost();
        // Ends the caller's loop, so requests still in the buffer are not answered on a closing
        // connection.
        return false;
      case ScriptedResponse::Mode::stream:
        startStream(socket, std::move(response));
        return true;
      case ScriptedResponse::Mode::reply:
        break;
    }
    if (response.delayMs > 0) {
      QPointer<QTcpSocket> later(socket);
      // With the socket as context, the call is dropped if the socket is deleted first. The
      // response is captured by value because the local one is gone when the timer fires.
      QTimer::singleShot(response.delayMs, socket, [later, response] {
        if (later) answer(later, response);
      });
    } else {
      answer(socket, response);
    }
    return true;
  }

  static QByteArray statusAndHeaders(const ScriptedResponse& response) {
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
    for (const auto& h : response.headers) out += h.first + ": " + h.second + "\r\n";
    return out;
  }

  static void answer(QTcpSocket* socket, const ScriptedResponse& response) {
    // The length is computed from the body, which lets the client find the end of the reply while
    // the connection stays open for its next request.
    socket->write(statusAndHeaders(response) + "Content-Length: " +
                  QByteArray::number(response.body.size()) + "\r\n\r\n" + response.body);
  }

  void startStream(QTcpSocket* socket, ScriptedResponse response) {
    QByteArray head = statusAndHeaders(response);
    // Without an announced length, the end of the body is marked by closing the connection, so the
    // header says so.
    head += response.announcedLength
                ? "Content-Length: " + QByteArray::number(*response.announcedLength) + "\r\n\r\n"
                : QByteArray("Connection: close\r\n\r\n");
    socket->write(head);
    auto left = std::make_shared<int>(response.repeat);
    // As a child of the socket the timer is deleted with it, so a tick cannot reach a deleted
    // socket.
    auto* timer = new QTimer(socket);
    timer->setInterval(2);
    QObject::connect(timer, &QTimer::timeout, socket, [this, socket, timer, left, response] {
      if (socket->state() != QAbstractSocket::ConnectedState) return timer->stop();
      // Waits while more than one piece is unsent, which keeps memory bounded when the client
      // reads slowly: with 1000-byte pieces, 1000 waiting bytes allow another write and 1001 do
      // not.
      if (socket->bytesToWrite() > response.body.size()) return;
      // Checked before writing, so a repeat of 3 writes on three ticks and finishes on a later
      // one; a repeat of 0 sends the headers alone. disconnectFromHost() still delivers what is
      // waiting to be written.
      if (*left == 0) {
        timer->stop();
        if (!response.announcedLength) socket->disconnectFromHost();
        return;
      }
      --*left;
      socket->write(response.body);
      // Counts bytes handed to the socket, which may be more than the client has received.
      streamedBytes += response.body.size();
    });
    timer->start();
  }

  QTcpServer server_;
  Handler handler_;
  std::deque<ScriptedResponse> queue_;
  QList<QPointer<QTcpSocket>> sockets_;
};
