// The detail reply of one task with 20,000 files, parsed and applied to the detail screen's
// state, for each kind of server; beside it the parse of the same body alone, the floor that
// any conversion starts from.
#include "data/task_detail_funcs.h"
#include "isolate/reply_document.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <string>

namespace {

// Sizes the three bodies and is also the count `detail` checks after each conversion, so a change
// here needs no other edit. The largest length written, for file 19,999, is 399,981.
constexpr int kFiles = 20000;

// Puts a thousand files in each folder, 20 folders in all: 1234 gives "Season 1/episode 1234.mkv".
// The bodies splice the name into JSON unescaped, so it must stay free of quotes and backslashes.
std::string fileName(int i) {
  return "Season " + std::to_string(i / 1000) + "/episode " + std::to_string(i) + ".mkv";
}

// The files and their stats are two parallel arrays in which position alone pairs the entries,
// hence one loop fills both. File 1 gets 10 bytes completed of 21 in either array's terms.
QByteArray transmissionBody() {
  std::string files, stats;
  for (int i = 0; i < kFiles; ++i) {
    files += (i ? "," : "") + std::string(R"({"bytesCompleted":)") + std::to_string(i * 10) +
             R"(,"length":)" + std::to_string(i * 20 + 1) + R"(,"name":")" + fileName(i) + "\"}";
    stats += (i ? "," : "") + std::string(R"({"bytesCompleted":)") + std::to_string(i * 10) +
             R"(,"priority":0,"wanted":true})";
  }
  const std::string torrent =
      R"({"id":1,"hashString":"h","name":"big","status":4,"bandwidthPriority":0,"totalSize":100,)"
      R"("sizeWhenDone":100,"downloadedEver":10,"uploadedEver":0,"leftUntilDone":90,)"
      R"("percentDone":0.1,"recheckProgress":0,"downloadDir":"/dl","addedDate":1,"dateCreated":1,)"
      R"("doneDate":0,"eta":-1,"uploadRatio":0,"rateUpload":0,"rateDownload":5,"labels":[],)"
      R"("trackerStats":[],"peers":[],"downloadLimit":100,"downloadLimited":false,)"
      R"("uploadLimit":100,"uploadLimited":false,"peer-limit":50,"seedIdleLimit":30,)"
      R"("seedIdleMode":0,"seedRatioLimit":2,"seedRatioMode":0,"files":[)" +
      files + R"(],"fileStats":[)" + stats + "]}";
  return QByteArray::fromStdString(R"({"arguments":{"torrents":[)" + torrent +
                                   R"(]},"result":"success"})");
}

// Here the reply is a bare array of files with no task around it, which is why its benchmark takes
// the `filesReply` branch of `detail`.
QByteArray qbFilesBody() {
  std::string s = "[";
  for (int i = 0; i < kFiles; ++i) {
    s += (i ? "," : "") + std::string(R"({"availability":-1,"index":)") + std::to_string(i) +
         R"(,"name":")" + fileName(i) +
         R"(","piece_range":[0,1],"priority":1,"progress":0.5,)"
         R"("size":)" +
         std::to_string(i * 20 + 1) + "}";
  }
  return QByteArray::fromStdString(s + "]");
}

// Numbers and flags are strings here, and file indexes start at 1.
QByteArray aria2Body() {
  std::string files;
  for (int i = 0; i < kFiles; ++i) {
    files += (i ? "," : "") + std::string(R"({"completedLength":")") + std::to_string(i * 10) +
             R"(","index":")" + std::to_string(i + 1) + R"(","length":")" +
             std::to_string(i * 20 + 1) + R"(","path":"/dl/big/)" + fileName(i) +
             R"(","selected":"true","uris":[]})";
  }
  const std::string status =
      R"({"gid":"g","status":"active","totalLength":"1000","completedLength":"10",)"
      R"("uploadLength":"0","downloadSpeed":"5","uploadSpeed":"0","dir":"/dl",)"
      R"("bittorrent":{"info":{"name":"big"}},"files":[)" +
      files + "]}";
  // Five results, each wrapped in an array of its own as system.multicall returns them. The file
  // list appears twice, inside the status and as the second result, so the parser meets 40,000
  // file records.
  return QByteArray::fromStdString(R"({"id":"noid","jsonrpc":"2.0","result":[[)" + status + "],[[" +
                                   files + R"(]],[[]],[[]],[{"max-download-limit":"0"}]]})");
}

// The server kind travels inside the state, since neither flush call in `detail` is passed it.
TaskDetailState stateOf(NasType kind) {
  TaskDetailState s;
  s.nas.type = kind;
  s.task.status = TorrentStatus::downloading;
  s.fillSeries(QDateTime::currentDateTime());
  return s;
}

DownloaderMsg parsed(const QByteArray& body) {
  DownloaderMsg m;
  m.data = ReplyDocument::parse(body);
  return m;
}

/// The whole way of one reply on the interface side: the body parsed, then applied.
void detail(benchmark::State& st, NasType kind, const QByteArray& body, bool filesReply) {
  // One state serves the whole run: from the second iteration on, a reply is applied over the
  // files of the one before, as with repeated polls.
  TaskDetailState state = stateOf(kind);
  const QDateTime now = QDateTime::currentDateTime();
  for (auto _ : st) {
    const DownloaderMsg reply = parsed(body);
    if (filesReply) {
      // `flushFiles` hands the list back for the caller to store, whereas `flushDetail` writes
      // into the state itself.
      auto files = Funcs::flushFiles(state, reply);
      if (!files || files->size() != kFiles) st.SkipWithError("wrong files");
      state.task.files = std::move(*files);
    } else {
      Funcs::flushDetail(state, reply, now);
      if (state.task.files.size() != kFiles) st.SkipWithError("wrong files");
    }
    benchmark::DoNotOptimize(state.task.files);
  }
  st.SetBytesProcessed(qint64(st.iterations()) * body.size());
}

// The floor for `BM_Detail_Transmission` only, as the other bodies differ in size and shape.
// Freeing each parsed document is timed here as it is in `detail`.
void BM_ParseOnly_Transmission(benchmark::State& st) {
  const QByteArray body = transmissionBody();
  for (auto _ : st) benchmark::DoNotOptimize(ReplyDocument::parse(body));
  st.SetBytesProcessed(qint64(st.iterations()) * body.size());
}

// The temporary body is built before the timed loop and lives until `detail` returns.
void BM_Detail_Transmission(benchmark::State& st) {
  detail(st, NasType::tr, transmissionBody(), false);
}
void BM_Detail_QbittorrentFiles(benchmark::State& st) {
  detail(st, NasType::qb, qbFilesBody(), true);
}
void BM_Detail_Aria2(benchmark::State& st) {
  detail(st, NasType::aria2, aria2Body(), false);
}

}  // namespace

BENCHMARK(BM_ParseOnly_Transmission)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Detail_Transmission)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Detail_QbittorrentFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Detail_Aria2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
