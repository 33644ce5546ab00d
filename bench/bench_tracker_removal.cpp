// A qBittorrent increment that removes many trackers, merged on the interface thread, beside the
// removal one tracker at a time that the merge used before (each removal reindexed the map).
#include "data_model/torrentlist.h"
#include "isolate/reply_document.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <string>

namespace {

constexpr int kKeptTrackers = 1000;

QString urlOf(int i) {
  return QStringLiteral("udp://tracker%1.example.org:6969/announce").arg(i);
}

/// The server's tracker map before the increment: `removed` trackers to go and some that stay.
TmpModel serverRecord(int removed) {
  TmpModel tmp;
  for (int i = 0; i < removed + kKeptTrackers; ++i)
    tmp.trackerMap.insert(urlOf(i), {QStringLiteral("hash%1").arg(i % 100)});
  return tmp;
}

ReplyDocumentPtr removalReply(int removed) {
  std::string s = R"({"rid":7,"trackers_removed":[)";
  for (int i = 0; i < removed; ++i) {
    s += i ? ",\"" : "\"";
    s += urlOf(i).toStdString();
    s += '"';
  }
  s += "]}";
  return ReplyDocument::parse(QByteArray::fromStdString(s));
}

void BM_MergeRemovedTrackers(benchmark::State& st) {
  const int removed = int(st.range(0));
  const TmpModel tmp = serverRecord(removed);
  const ReplyDocumentPtr reply = removalReply(removed);
  for (auto _ : st) {
    auto update =
        TorrentList::convertTorrentList(reply->root(), {NasType::qb, "n1"}, {}, tmp, nullptr);
    if (!update || update->trackerMap->size() != kKeptTrackers) st.SkipWithError("wrong map");
    benchmark::DoNotOptimize(update);
  }
}

void BM_RemoveTrackersOneByOne(benchmark::State& st) {
  const int removed = int(st.range(0));
  const TmpModel tmp = serverRecord(removed);
  for (auto _ : st) {
    OrderedMap<QString, QStringList> map = tmp.trackerMap;
    for (int i = 0; i < removed; ++i) map.remove(urlOf(i));
    if (map.size() != kKeptTrackers) st.SkipWithError("wrong map");
    benchmark::DoNotOptimize(map);
  }
}

}  // namespace

BENCHMARK(BM_MergeRemovedTrackers)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveTrackersOneByOne)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_MAIN();
