// What one aria2 task-list poll costs: the bytes of the reply and the time until it is in, for
// the list as the program asks for it (the members its conversion reads) and for the same
// multicall asking for every member of every download, in turns against the aria2 fixture of
// STATE_DIR (as started by scripts/daemons/aria2.sh and loaded by load_tasks.py). Prints the
// medians of ROUNDS rounds of each.
//
// Usage: aria2_list STATE_DIR [ROUNDS]   (default 20)
#include "await_msg.h"
#include "isolate/downloader/aria2.h"
#include "isolate/downloader/login/dio_aria2.h"
#include "isolate/reply_document.h"
#include "live_fixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Round {
  double bytes = 0;
  double ms = 0;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void report(const char* what, const std::vector<Round>& rounds) {
  std::vector<double> bytes, ms;
  for (const Round& r : rounds) {
    bytes.push_back(r.bytes);
    ms.push_back(r.ms);
  }
  std::printf("%-22s %10.0f bytes (%.2f MB)   reply in %6.0f ms (%.0f-%.0f)\n", what, median(bytes),
              median(bytes) / 1e6, median(ms), *std::min_element(ms.begin(), ms.end()),
              *std::max_element(ms.begin(), ms.end()));
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: aria2_list STATE_DIR [ROUNDS]\n");
    return 2;
  }
  const NasModel nas =
      LiveFixtures::server(QString::fromLocal8Bit(argv[1]), "aria2", "ar", NasType::aria2);
  const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20;
  Aria2 client;
  const DownloaderMsg login =
      awaitMsg([&](auto done) { client.relogin(GlobalConfig{}, nas, done); });
  if (login.failed()) qFatal("login: %s", qPrintable(*login.err));
  const DownloaderMsg stat = awaitMsg([&](auto done) { client.getNasSpeedData(done); });
  const Json counts = Json::parse(stat.document()->toText().toStdString())["result"];
  for (const char* name : {"numActive", "numStopped", "numWaiting"})
    client.setTaskCount(QString::fromLatin1(name),
                        QString::fromStdString(counts.value(name, "0")).toLongLong());
  std::printf("aria2 at %s: %lld active, %lld waiting, %lld stopped\n", qPrintable(nas.url),
              client.numActive, client.numWaiting, client.numStopped);

  const Json secret = client.secretParam();
  const auto call = [](const char* method, Json params) {
    return Json{{"methodName", method}, {"params", std::move(params)}};
  };
  const Json everyMember = Json::array({
      call("aria2.tellStopped", Json::array({secret, 0, client.numStopped})),
      call("aria2.tellWaiting", Json::array({secret, 0, client.numWaiting})),
      call("aria2.tellActive", Json::array({secret})),
  });
  std::vector<Round> asked, whole;
  const auto measure = [](std::vector<Round>& into,
                          const std::function<void(Downloader::Done)>& run) {
    QElapsedTimer clock;
    clock.start();
    const DownloaderMsg msg = awaitMsg(run, 120000);
    if (!msg.document()) qFatal("no list: %s", qPrintable(msg.err.value_or(QString())));
    into.push_back({double(msg.document()->bodySize()), double(clock.nsecsElapsed()) / 1e6});
  };
  for (int i = 0; i < rounds; ++i) {
    measure(whole, [&](auto done) {
      Login::dioAria2(client, Json{{"id", "getTasklist"}, {"params", Json::array({everyMember})}},
                      QStringLiteral("system.multicall"), done);
    });
    measure(asked, [&](auto done) { client.getTorrentList(done); });
  }
  report("every member:", whole);
  report("as the program asks:", asked);
  return 0;
}
