#pragma once
// The real daemons the integration tests talk to, started by scripts/daemons/ as CTest fixtures,
// and the test data they are fed: small generated torrents and magnet links.
//
//   MORVIK_REQUIRE_FIXTURE(fx, "transmission");   // loads $MORVIK_FIXTURE_STATE/transmission.env
//   request.setUrl(QUrl(fx.endpoint("/rpc")));     // joins paths as text
//   TestTorrent t = makeSeedingTorrent(fx, tmp.path(), "seed");
//
// Fixture names: transmission, qbittorrent, qbittorrent_ban, aria2, httpfiles. A test declares
// `FIXTURES <name>` and `LOCKS <name>` in tests/integration/CMakeLists.txt and runs once per
// daemon generation (Debian 12's daemons, Debian 13's), each with its own fixtures.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

struct DaemonFixture {
  QString name;
  QString url;       // base URL: Transmission ".../transmission" (RPC at url + "/rpc"),
                     // qBittorrent "http://127.0.0.1:PORT", aria2 (RPC at url + "/jsonrpc"),
                     // httpfiles (files at url + "/NAME")
  QString user;      // Transmission, qBittorrent
  QString password;  // Transmission, qBittorrent
  QString secret;    // aria2: every call's first parameter is "token:" + secret
  qint64 pid = 0;
  QString downloadDir;             // the daemon's download folder (httpfiles: the served folder)
  QString workDir;                 // the fixture's temp folder (config, data, home)
  QString logFile;                 // the daemon's own log where it has one, else its stdout/stderr
  QString version;                 // the daemon's package and version ("qbittorrent-nox 5.1.0-2")
  QHash<QString, QString> values;  // every KEY=VALUE of the .env file
  QString error;                   // empty when loaded
  bool mustFail = false;           // missing under ctest: the test did not declare the fixture

  bool ok() const { return error.isEmpty(); }
  QString value(const QString& key) const { return values.value(key); }
  // url + path, joined as text (QUrl::resolved would drop the base path).
  QString endpoint(const QString& path) const {
    if (path.isEmpty()) return url;
    return path.startsWith(u'/') ? url + path : url + u'/' + path;
  }

  static QString stateDir() { return qEnvironmentVariable("MORVIK_FIXTURE_STATE"); }

  static DaemonFixture load(const QString& fixtureName) {
    DaemonFixture fx;
    fx.name = fixtureName;
    const QString dir = stateDir();
    if (dir.isEmpty()) {
      fx.error = QStringLiteral(
                     "daemon fixture '%1' not available: MORVIK_FIXTURE_STATE is not set (run "
                     "through ctest, or start scripts/daemons/<daemon>.sh start DIR and set "
                     "MORVIK_FIXTURE_STATE=DIR)")
                     .arg(fixtureName);
      return fx;
    }
    QFile file(dir + u'/' + fixtureName + QStringLiteral(".env"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
      fx.mustFail = true;
      fx.error = QStringLiteral(
                     "daemon fixture '%1' not running: %2 is missing (declare FIXTURES %1 and "
                     "LOCKS %1 for this test in tests/integration/CMakeLists.txt)")
                     .arg(fixtureName, file.fileName());
      return fx;
    }
    while (!file.atEnd()) {
      const QString line = QString::fromUtf8(file.readLine()).trimmed();
      const qsizetype eq = line.indexOf(u'=');
      if (eq > 0) fx.values.insert(line.left(eq), line.mid(eq + 1));
    }
    fx.url = fx.value(QStringLiteral("URL"));
    fx.user = fx.value(QStringLiteral("USER"));
    fx.password = fx.value(QStringLiteral("PASSWORD"));
    fx.secret = fx.value(QStringLiteral("SECRET"));
    fx.pid = fx.value(QStringLiteral("PID")).toLongLong();
    fx.downloadDir = fx.value(QStringLiteral("DOWNLOAD_DIR"));
    if (fx.downloadDir.isEmpty()) fx.downloadDir = fx.value(QStringLiteral("FILES_DIR"));
    fx.workDir = fx.value(QStringLiteral("WORK_DIR"));
    fx.logFile = fx.value(QStringLiteral("LOG_FILE"));
    fx.version = fx.value(QStringLiteral("VERSION"));
    if (fx.url.isEmpty() || fx.pid <= 0) {
      fx.mustFail = true;
      fx.error = QStringLiteral("daemon fixture '%1': %2 lacks URL or PID")
                     .arg(fixtureName, file.fileName());
    }
    return fx;
  }
};

// Loads fixture NAME into a new const variable VAR, or ends the test: skipped when run by hand
// without fixtures, failed under ctest when the fixture was not declared for the test. Names
// the daemon's version in the test's output.
#define MORVIK_REQUIRE_FIXTURE(var, fixtureName)                                                \
  const DaemonFixture var = DaemonFixture::load(QString(fixtureName));                          \
  do {                                                                                          \
    if (!var.ok()) {                                                                            \
      if (var.mustFail) QFAIL(qPrintable(var.error));                                           \
      QSKIP(qPrintable(var.error));                                                             \
    }                                                                                           \
    if (!var.version.isEmpty()) qInfo("%s: %s", qPrintable(var.name), qPrintable(var.version)); \
  } while (false)

namespace testdata {

// Lower-case hex of 20 random bytes: a v1 info hash no daemon knows.
inline QString randomInfoHash() {
  QByteArray bytes(20, '\0');
  for (char& b : bytes) b = static_cast<char>(QRandomGenerator::global()->bounded(256));
  return QString::fromLatin1(bytes.toHex());
}

// A short random suffix, so tests sharing a daemon never meet each other's task names.
inline QString uniqueSuffix() {
  return randomInfoHash().left(8);
}

struct MagnetLink {
  QString uri;
  QString infoHash;  // lower-case hex
  QString name;
};

// A magnet link without trackers for a random hash: it stays a task that never gets metadata.
inline MagnetLink randomMagnet(const QString& name = QStringLiteral("magnet")) {
  MagnetLink m;
  m.infoHash = randomInfoHash();
  m.name = name + u'-' + uniqueSuffix();
  m.uri = QStringLiteral("magnet:?xt=urn:btih:") + m.infoHash + QStringLiteral("&dn=") +
          QString::fromLatin1(QUrl::toPercentEncoding(m.name));
  return m;
}

namespace detail {
// Skips one bencoded value at pos; returns the position after it, or nullopt when malformed.
inline std::optional<qsizetype> skipBencode(const QByteArray& d, qsizetype pos, int depth = 0) {
  if (pos >= d.size() || depth > 64) return std::nullopt;
  const char c = d.at(pos);
  if (c == 'i') {
    const qsizetype end = d.indexOf('e', pos);
    return end < 0 ? std::nullopt : std::optional<qsizetype>(end + 1);
  }
  if (c == 'l' || c == 'd') {
    ++pos;
    while (pos < d.size() && d.at(pos) != 'e') {
      const auto next = skipBencode(d, pos, depth + 1);
      if (!next) return std::nullopt;
      pos = *next;
    }
    return pos < d.size() ? std::optional<qsizetype>(pos + 1) : std::nullopt;
  }
  if (c >= '0' && c <= '9') {
    const qsizetype colon = d.indexOf(':', pos);
    if (colon < 0) return std::nullopt;
    bool ok = false;
    const qsizetype len = d.mid(pos, colon - pos).toLongLong(&ok);
    if (!ok || len < 0 || colon + 1 + len > d.size()) return std::nullopt;
    return colon + 1 + len;
  }
  return std::nullopt;
}
}  // namespace detail

// The v1 info hash (lower-case hex SHA-1 of the bencoded "info" value) of a .torrent's bytes;
// empty when the data is not a torrent.
inline QString infoHashOf(const QByteArray& torrent) {
  if (!torrent.startsWith('d')) return {};
  qsizetype pos = 1;
  while (pos < torrent.size() && torrent.at(pos) != 'e') {
    const auto keyEnd = detail::skipBencode(torrent, pos);
    if (!keyEnd) return {};
    const QByteArray key = torrent.mid(pos, *keyEnd - pos);
    const auto valueEnd = detail::skipBencode(torrent, *keyEnd);
    if (!valueEnd) return {};
    if (key == "4:info") {
      const QByteArray info = torrent.mid(*keyEnd, *valueEnd - *keyEnd);
      return QString::fromLatin1(QCryptographicHash::hash(info, QCryptographicHash::Sha1).toHex());
    }
    pos = *valueEnd;
  }
  return {};
}

// A TCP port on the loopback address `host` that this test process holds bound and never listens
// on, for the whole run: a connection to it is refused at once, whatever else runs on the
// machine, and nothing leaves the host. The tracker address of the test torrents.
inline quint16 closedPort(const QString& host = QStringLiteral("127.0.0.1")) {
  static QHash<QString, quint16> held;
  if (const auto it = held.constFind(host); it != held.constEnd()) return *it;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);  // kept open until exit
  sockaddr_in address{};
  address.sin_family = AF_INET;
  socklen_t size = sizeof address;
  if (fd < 0 || ::inet_pton(AF_INET, qPrintable(host), &address.sin_addr) != 1 ||
      ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    qFatal("cannot hold a port on %s for the test trackers", qPrintable(host));
  }
  return held[host] = quint16(ntohs(address.sin_port));
}

// "http://HOST:PORT" + path on a closed port of `host`: an announce URL no tracker answers.
inline QString closedTracker(const QString& path = QStringLiteral("/announce"),
                             const QString& host = QStringLiteral("127.0.0.1")) {
  return QStringLiteral("http://%1:%2").arg(host).arg(closedPort(host)) + path;
}

// A new folder NAME-<random> that every daemon of the fixture's generation sees at the path the
// test sees: inside the fixture's work folder, which for daemons in a root is inside the root
// (a folder of the test's own is not there). Removed with the fixture. Empty on failure.
inline QString sharedFolder(const DaemonFixture& fx, const QString& name) {
  const QString path = QDir(fx.workDir).filePath(name + u'-' + uniqueSuffix());
  return QDir().mkpath(path) ? path : QString();
}

// qBittorrent's stopped states: "pausedUP"/"pausedDL" before 5.0, "stoppedUP"/"stoppedDL" from it.
inline bool qbStoppedState(const QString& state) {
  return state.startsWith(QLatin1String("paused")) || state.startsWith(QLatin1String("stopped"));
}

struct TorrentOptions {
  // One size: a single-file torrent named after the torrent; more: a folder of file1.bin, ...
  QList<qint64> fileSizes{64 * 1024};
  QStringList trackers{closedTracker()};
  bool privateFlag = true;  // no DHT/PEX for this torrent even where a daemon has them on
  QString comment;
};

struct TestTorrent {
  QString name;            // the torrent's name: the file or folder name, unique per call
  QString torrentFile;     // path of the .torrent
  QByteArray torrentData;  // its bytes (for uploads: multipart, base64 metainfo)
  QString dataPath;        // where the data was written (dataDir/name)
  QString infoHash;        // lower-case hex v1 info hash
  qint64 totalSize = 0;
  QString error;  // empty on success

  bool ok() const { return error.isEmpty(); }
};

// Writes random data for a new torrent into dataDir/<baseName>-<random> and the .torrent (made
// with transmission-create) into torrentDir. Data inside a daemon's download folder makes the
// torrent a seeding task there; data anywhere else leaves it downloading with no peers.
inline TestTorrent makeTestTorrent(const QString& dataDir, const QString& torrentDir,
                                   const QString& baseName, const TorrentOptions& options = {}) {
  TestTorrent t;
  t.name = baseName + u'-' + uniqueSuffix();
  if (options.fileSizes.isEmpty()) {
    t.error = QStringLiteral("no file sizes given");
    return t;
  }
  t.dataPath = QDir(dataDir).filePath(t.name);
  QStringList files;
  if (options.fileSizes.size() == 1) {
    files << t.dataPath;
  } else {
    if (!QDir().mkpath(t.dataPath)) {
      t.error = QStringLiteral("cannot create ") + t.dataPath;
      return t;
    }
    for (qsizetype i = 0; i < options.fileSizes.size(); ++i)
      files << QDir(t.dataPath).filePath(QStringLiteral("file%1.bin").arg(i + 1));
  }
  for (qsizetype i = 0; i < files.size(); ++i) {
    QFile f(files.at(i));
    if (!f.open(QIODevice::WriteOnly)) {
      t.error = QStringLiteral("cannot write ") + files.at(i);
      return t;
    }
    QByteArray chunk(static_cast<qsizetype>(qMin<qint64>(options.fileSizes.at(i), 1 << 20)), '\0');
    for (qint64 left = options.fileSizes.at(i); left > 0; left -= chunk.size()) {
      QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(chunk.data()),
                                            chunk.size() / 4);
      f.write(chunk.constData(), qMin<qint64>(left, chunk.size()));
    }
    t.totalSize += options.fileSizes.at(i);
  }

  t.torrentFile = QDir(torrentDir).filePath(t.name + QStringLiteral(".torrent"));
  QStringList args;
  if (options.privateFlag) args << QStringLiteral("-p");
  for (const QString& tracker : options.trackers) args << QStringLiteral("-t") << tracker;
  if (!options.comment.isEmpty()) args << QStringLiteral("-c") << options.comment;
  args << QStringLiteral("-o") << t.torrentFile << t.dataPath;
  QProcess create;
  create.setProcessChannelMode(QProcess::MergedChannels);
  create.start(QStringLiteral("transmission-create"), args);
  if (!create.waitForFinished(30000) || create.exitStatus() != QProcess::NormalExit ||
      create.exitCode() != 0) {
    t.error = QStringLiteral("transmission-create failed: ") +
              QString::fromLocal8Bit(create.readAll()) + create.errorString();
    return t;
  }
  QFile torrent(t.torrentFile);
  if (!torrent.open(QIODevice::ReadOnly)) {
    t.error = QStringLiteral("cannot read ") + t.torrentFile;
    return t;
  }
  t.torrentData = torrent.readAll();
  t.infoHash = infoHashOf(t.torrentData);
  if (t.infoHash.isEmpty()) t.error = QStringLiteral("no info hash in ") + t.torrentFile;
  return t;
}

// A torrent whose data is already in the daemon's download folder: added there, it seeds.
inline TestTorrent makeSeedingTorrent(const DaemonFixture& fx, const QString& torrentDir,
                                      const QString& baseName, const TorrentOptions& options = {}) {
  return makeTestTorrent(fx.downloadDir, torrentDir, baseName, options);
}

// A torrent whose data is kept in torrentDir only: added to a daemon, it stays downloading.
inline TestTorrent makeDownloadingTorrent(const QString& torrentDir, const QString& baseName,
                                          const TorrentOptions& options = {}) {
  return makeTestTorrent(torrentDir, torrentDir, baseName, options);
}

// URL of a file served by the httpfiles fixture (small.bin, medium.bin, large.bin).
inline QString httpFileUrl(const DaemonFixture& httpfiles, const QString& file) {
  return httpfiles.endpoint(QStringLiteral("/") + file);
}

}  // namespace testdata
