#pragma once
// A loopback TCP relay in front of a real server that records the request line of every HTTP
// request passing through it, so a test can count what a client sent ("POST /api/v2/auth/login").
// Bytes are relayed unchanged both ways, except that the proxy's own address in the request
// headers ("Host", "Referer") is replaced by the server's, as a server that validates its Host
// header (qBittorrent) expects. It runs in the test's thread.
//
//   CountingProxy proxy(QUrl(daemonUrl).port());
//   nas.url = proxy.url();
//   ...
//   QCOMPARE(proxy.count("POST", "/api/v2/auth/login"), 4);

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

class CountingProxy : public QObject {
 public:
  struct RequestLine {
    QByteArray method;
    /// Path and query as sent.
    QByteArray target;
    QByteArray path() const {
      return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    }
  };

  explicit CountingProxy(quint16 targetPort, QObject* parent = nullptr)
      : QObject(parent), targetPort_(targetPort) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &CountingProxy::accept);
  }

  QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

  /// Every request line seen so far, in order.
  QList<RequestLine> requests;

  int count(QByteArrayView method, QByteArrayView path) const {
    int n = 0;
    for (const RequestLine& r : requests) n += (r.method == method && r.path() == path);
    return n;
  }

 private:
  void accept() {
    while (QTcpSocket* client = server_.nextPendingConnection()) {
      auto* upstream = new QTcpSocket(client);
      auto* pending = new QByteArray;  // client bytes before the upstream connects
      auto* scan = new QByteArray;     // the tail of the client stream not yet scanned
      connect(client, &QObject::destroyed, this, [pending, scan] {
        delete pending;
        delete scan;
      });
      connect(upstream, &QTcpSocket::connected, client, [upstream, pending] {
        upstream->write(*pending);
        pending->clear();
      });
      connect(client, &QTcpSocket::readyRead, this, [this, client, upstream, pending, scan] {
        QByteArray bytes = client->readAll();
        record(*scan, bytes);
        bytes.replace(ownAddress(), targetAddress());
        if (upstream->state() == QAbstractSocket::ConnectedState) {
          upstream->write(bytes);
        } else {
          pending->append(bytes);
        }
      });
      connect(upstream, &QTcpSocket::readyRead, client,
              [client, upstream] { client->write(upstream->readAll()); });
      connect(upstream, &QTcpSocket::disconnected, client,
              [client] { client->disconnectFromHost(); });
      connect(upstream, &QTcpSocket::errorOccurred, client, [client] { client->abort(); });
      connect(client, &QTcpSocket::disconnected, client, [client, upstream] {
        upstream->disconnectFromHost();
        client->deleteLater();
      });
      upstream->connectToHost(QHostAddress::LocalHost, targetPort_);
    }
  }

  QByteArray ownAddress() const { return "127.0.0.1:" + QByteArray::number(server_.serverPort()); }
  QByteArray targetAddress() const { return "127.0.0.1:" + QByteArray::number(targetPort_); }

  /// Finds complete request lines in the client stream, also across reads.
  void record(QByteArray& scan, const QByteArray& bytes) {
    static const QRegularExpression line(
        QStringLiteral("(GET|POST|PUT|DELETE|HEAD|OPTIONS|PATCH) (\\S+) HTTP/1\\.[01]\\r\\n"));
    scan.append(bytes);
    const QString text = QString::fromLatin1(scan);
    qsizetype consumed = 0;
    for (auto it = line.globalMatch(text); it.hasNext();) {
      const auto m = it.next();
      requests.append({m.captured(1).toLatin1(), m.captured(2).toLatin1()});
      consumed = m.capturedEnd();
    }
    // Keep a tail long enough to hold a request line split between two reads.
    scan = scan.mid(qMax(consumed, scan.size() - 4096));
  }

  quint16 targetPort_;
  QTcpServer server_;
};
