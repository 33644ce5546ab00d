// From server reply to shown list at 10,000 tasks: the parse on the worker side, the conversion
// and the rebuild on the interface side, timed apart, and the memory a converted task takes.
#include "data/taskctl.h"
#include "data/taskctl_filterext.h"
#include "data/taskctl_torrentlist.h"
#include "isolate/reply_document.h"
#include "isolate/reply_parser.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kTasks = 10000;
constexpr int kTrackers = 200;

std::string hashOf(int i) {
  char buf[41];
  std::snprintf(buf, sizeof buf, "%08x%032x", i * 2654435761u, i);
  return buf;
}

std::string trackerUrl(int i) {
  return "udp://tracker" + std::to_string(i % kTrackers) + ".example.org:6969/announce";
}

std::string nameOf(int i) {
  static const char* const words[] = {"Alpha", "beta", "Gamma", "delta", "Epsilon", "zeta"};
  return std::string(words[i % 6]) + ".Show.S0" + std::to_string(i % 9) + "E" +
         std::to_string(i % 97) + ".1080p.WEB-DL.x264-GRP" + std::to_string(i);
}

std::string qbTorrent(int i, bool changedOnly) {
  const std::string h = hashOf(i);
  char buf[4096];
  if (changedOnly) {
    std::snprintf(
        buf, sizeof buf,
        R"({"dlspeed":%d,"upspeed":%d,"downloaded":%d,"amount_left":%d,"progress":0.%03d,"eta":%d,"state":"downloading","time_active":%d})",
        1000 + i, 50 + i, 100000 + i, 900000 - i, i % 1000, 120 + i, i);
    return buf;
  }
  const std::string name = nameOf(i);
  std::snprintf(
      buf, sizeof buf,
      R"({"added_on":%d,"amount_left":%d,"auto_tmm":false,"availability":-1,"category":"cat%d","completed":%d,"completion_on":%d,"content_path":"/downloads/complete/%s","dl_limit":0,"dlspeed":%d,"download_path":"","downloaded":%d,"downloaded_session":0,"eta":8640000,"f_l_piece_prio":false,"force_start":false,"infohash_v1":"%s","infohash_v2":"","last_activity":1797357020,"magnet_uri":"magnet:?xt=urn:btih:%s&dn=%s&tr=udp%%3a%%2f%%2ftracker%d.example.org%%3a6969%%2fannounce&tr=udp%%3a%%2f%%2ftracker%d.example.org%%3a6969%%2fannounce","max_ratio":-1,"max_seeding_time":-1,"name":"%s","num_complete":3,"num_incomplete":1,"num_leechs":0,"num_seeds":0,"priority":0,"progress":%s,"ratio":%d.25,"ratio_limit":-2,"save_path":"/downloads/complete","seeding_time":2,"seeding_time_limit":-2,"seen_complete":0,"seq_dl":false,"size":%d,"state":"%s","super_seeding":false,"tags":"tag%d, tag%d","time_active":1,"total_size":%d,"tracker":"","trackers_count":2,"up_limit":0,"uploaded":%d,"uploaded_session":0,"upspeed":%d})",
      1700000000 + i, i % 3 ? 0 : 5000, i % 20, 262144 + i, 1700001000 + i, name.c_str(),
      i % 7 ? 0 : 1000, i % 11 ? 262144 : 0, h.c_str(), h.c_str(), name.c_str(), i % kTrackers,
      (i + 7) % kTrackers, name.c_str(), i % 3 ? "1" : "0.5", i % 5, 262144 + i,
      i % 3 ? "stalledUP" : "downloading", i % 30, (i + 1) % 30, 262144 + i, i * 3,
      i % 13 ? 0 : 200);
  return buf;
}

QByteArray qbFull() {
  std::string s = R"({"categories":{)";
  for (int c = 0; c < 20; ++c) {
    const std::string n = std::to_string(c);
    s += c ? ",\"cat" : "\"cat";
    s += n;
    s += R"(":{"name":"cat)";
    s += n;
    s += R"(","savePath":"/downloads/cat)";
    s += n;
    s += "\"}";
  }
  s +=
      R"(},"full_update":true,"rid":1,"server_state":{"dl_info_speed":0,"up_info_speed":0,"free_space_on_disk":1000000},"tags":[)";
  for (int t = 0; t < 30; ++t) {
    s += t ? ",\"tag" : "\"tag";
    s += std::to_string(t);
    s += "\"";
  }
  s += R"(],"torrents":{)";
  for (int i = 0; i < kTasks; ++i) {
    s += i ? ",\"" : "\"";
    s += hashOf(i);
    s += "\":";
    s += qbTorrent(i, false);
  }
  s += R"(},"trackers":{)";
  std::vector<std::string> lists(kTrackers);
  for (int i = 0; i < kTasks; ++i) {
    for (int t : {i % kTrackers, (i + 7) % kTrackers}) {
      std::string& list = lists[std::size_t(t)];
      list += list.empty() ? "\"" : ",\"";
      list += hashOf(i);
      list += "\"";
    }
  }
  for (int t = 0; t < kTrackers; ++t) {
    s += t ? ",\"" : "\"";
    s += trackerUrl(t);
    s += "\":[";
    s += lists[std::size_t(t)];
    s += "]";
  }
  s += "}}";
  return QByteArray::fromStdString(s);
}

QByteArray qbIncrement() {
  std::string s = R"({"rid":2,"server_state":{"dl_info_speed":12345},"torrents":{)";
  for (int k = 0; k < 100; ++k) {
    const int i = k * 97 % kTasks;
    s += k ? ",\"" : "\"";
    s += hashOf(i);
    s += "\":";
    s += qbTorrent(i, true);
  }
  s += "}}";
  return QByteArray::fromStdString(s);
}

QByteArray trFull() {
  std::string s = R"({"arguments":{"torrents":[)";
  char buf[4096];
  for (int i = 0; i < kTasks; ++i) {
    const std::string h = hashOf(i);
    const std::string name = nameOf(i);
    std::snprintf(
        buf, sizeof buf,
        R"(%s{"addedDate":%d,"bandwidthPriority":0,"comment":"","dateCreated":1690000000,"doneDate":%d,"downloadDir":"/downloads/complete","downloadedEver":%d,"errorString":"%s","eta":-1,"group":0,"hashString":"%s","id":%d,"labels":["tag%d","tag%d"],"leftUntilDone":0,"magnetLink":"magnet:?xt=urn:btih:%s&dn=%s&tr=udp%%3A%%2F%%2Ftracker%d.example.org%%3A6969%%2Fannounce","name":"%s","percentDone":%s,"rateDownload":%d,"rateUpload":%d,"recheckProgress":0,"sizeWhenDone":%d,"status":%d,"totalSize":%d,"trackerStats":[{"announce":"%s","announceState":0,"downloadCount":-1,"hasAnnounced":true,"hasScraped":true,"host":"udp://tracker%d.example.org:6969","id":0,"isBackup":false,"lastAnnouncePeerCount":0,"lastAnnounceResult":"Success","lastAnnounceStartTime":1797357020,"lastAnnounceSucceeded":true,"lastAnnounceTime":1797357020,"lastAnnounceTimedOut":false,"lastScrapeResult":"","lastScrapeStartTime":0,"lastScrapeSucceeded":true,"lastScrapeTime":1797357020,"lastScrapeTimedOut":0,"leecherCount":1,"nextAnnounceTime":1797358820,"nextScrapeTime":1797358820,"scrape":"","scrapeState":1,"seederCount":3,"sitename":"example","tier":0}],"uploadRatio":%d.5,"uploadedEver":%d})",
        i ? "," : "", 1700000000 + i, i % 3 ? 1700001000 + i : 0, i % 11 ? 262144 : 0,
        i % 50 ? "" : "Tracker gave an error", h.c_str(), i + 1, i % 30, (i + 1) % 30, h.c_str(),
        name.c_str(), i % kTrackers, name.c_str(), i % 3 ? "1" : "0.5", i % 7 ? 0 : 1000,
        i % 13 ? 0 : 200, 262144 + i, i % 3 ? 6 : 4, 262144 + i, trackerUrl(i).c_str(),
        i % kTrackers, i % 5, i * 3);
    s += buf;
  }
  s += R"(]},"result":"success","tag":1})";
  return QByteArray::fromStdString(s);
}

QByteArray aria2Multicall() {
  std::string s = R"({"id":"getTasklist","jsonrpc":"2.0","result":[[[)";
  char buf[4096];
  for (int i = 0; i < kTasks; ++i) {
    if (i == kTasks / 2)
      s += "]],[[]],[[";
    else if (i && i != kTasks / 2)
      s += ",";
    const std::string name = nameOf(i);
    std::snprintf(
        buf, sizeof buf,
        R"({"bitfield":"ffff","bittorrent":{"announceList":[["%s"],["udp://backup.example.org:1337/announce"]],"comment":"","creationDate":1690000000,"info":{"name":"%s"},"mode":"single"},"completedLength":"%d","connections":"0","dir":"/downloads","downloadSpeed":"%d","files":[{"completedLength":"%d","index":"1","length":"%d","path":"/downloads/%s","selected":"true","uris":[]}],"gid":"%016x","infoHash":"%s","numPieces":"16","numSeeders":"0","pieceLength":"32768","seeder":"%s","status":"%s","totalLength":"%d","uploadLength":"%d","uploadSpeed":"%d"})",
        trackerUrl(i).c_str(), name.c_str(), 131072 + i, i % 7 ? 0 : 1000, 131072 + i, 262144 + i,
        name.c_str(), i, hashOf(i).c_str(), i % 3 ? "true" : "false",
        i < kTasks / 2 ? "complete" : "active", 262144 + i, i * 3, i % 13 ? 0 : 200);
    s += buf;
  }
  s += "]]]}";
  return QByteArray::fromStdString(s);
}

QByteArray padded(QByteArray body) {
  ReplyParser::pad(body);
  return body;
}

/// The bodies as the HTTP client hands them on: with room for the parser's padding.
const QByteArray& body(NasType type) {
  static const QByteArray tr = padded(trFull()), qb = padded(qbFull()),
                          aria2 = padded(aria2Multicall());
  return type == NasType::tr ? tr : type == NasType::qb ? qb : aria2;
}

const char* kindName(NasType type) {
  return type == NasType::tr ? "tr" : type == NasType::qb ? "qb" : "aria2";
}

struct State {
  TaskCtlProvider ctl{TaskCtlServices{}};
  NasModel nas;
  explicit State(NasType type) {
    nas.uuid = QStringLiteral("bench");
    nas.title = QStringLiteral("Bench");
    nas.type = type;
    ctl.nasList.append(nas);
  }
};

void BM_WorkerParse(benchmark::State& st) {
  const QByteArray& b = body(NasType(st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(ReplyDocument::parse(b));
  st.SetBytesProcessed(st.iterations() * b.size());
}

/// The interface side of one full list: convert, swap in, rebuild the shown list.
void BM_InterfaceFullList(benchmark::State& st) {
  State s(NasType(st.range(0)));
  const auto doc = ReplyDocument::parse(body(s.nas.type));
  for (auto _ : st) {
    if (!TorrentList::updateTorrentList(s.ctl, doc, s.nas)) st.SkipWithError("not converted");
  }
}

/// The worker-side conversion of a full list (prepareTorrentList).
void BM_WorkerPrepare(benchmark::State& st) {
  const NasType type = NasType(st.range(0));
  const auto doc = ReplyDocument::parse(body(type));
  for (auto _ : st) {
    auto prepared = TorrentList::prepareTorrentList(doc, {type, QStringLiteral("bench")});
    if (!prepared) st.SkipWithError("not prepared");
    benchmark::DoNotOptimize(prepared);
  }
}

/// The interface side of a full list prepared on the worker: swap in and rebuild.
void BM_InterfacePreparedList(benchmark::State& st) {
  State s(NasType(st.range(0)));
  const auto doc = ReplyDocument::parse(body(s.nas.type));
  for (auto _ : st) {
    st.PauseTiming();
    auto prepared = TorrentList::prepareTorrentList(doc, {s.nas.type, s.nas.uuid});
    st.ResumeTiming();
    TorrentList::updateTorrentList(s.ctl, doc, s.nas, prepared);
    st.PauseTiming();
    prepared.reset();
    st.ResumeTiming();
  }
}

/// The conversion alone (pure, any thread).
void BM_ConvertFullList(benchmark::State& st) {
  State s(NasType(st.range(0)));
  const auto doc = ReplyDocument::parse(body(s.nas.type));
  for (auto _ : st) {
    auto update = TorrentList::convertTorrentList(doc->root(), {s.nas.type, s.nas.uuid}, {},
                                                  *s.nas.tmp, nullptr);
    if (!update) st.SkipWithError("not converted");
    benchmark::DoNotOptimize(update);
  }
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

/// The CPU time of the calling thread, in milliseconds: on a machine shared with other work the
/// steps are compared by the time they ran, not by the time they waited for a processor.
double threadMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

/// One whole list through the program, side by side with simdjson's own speed on the same body:
/// each round times the bare parse with one reused dom::parser, then the worker's parse and
/// prepare and the interface's swap and rebuild (the list it replaces is freed on a pool thread,
/// as in the program). Reports the medians of the rounds, in thread CPU time, and the ratio of
/// the whole pipeline to the bare parse.
void BM_FullListPipeline(benchmark::State& st) {
  const NasType type = NasType(st.range(0));
  const QByteArray& b = body(type);
  simdjson::dom::parser bare;
  State s(type);
  std::vector<double> bareMs, parseMs, prepareMs, swapMs, pipelineMs;
  for (auto _ : st) {
    const double t0 = threadMs();
    simdjson::dom::element root;
    if (bare.parse(b.constData(), std::size_t(b.size()), false).get(root)) {
      st.SkipWithError("bare parse failed");
    }
    benchmark::DoNotOptimize(root);
    const double t1 = threadMs();
    ReplyDocumentPtr doc = ReplyDocument::parse(b);
    const double t2 = threadMs();
    auto prepared = TorrentList::prepareTorrentList(doc, {type, s.nas.uuid});
    const double t3 = threadMs();
    if (!TorrentList::updateTorrentList(s.ctl, doc, s.nas, prepared))
      st.SkipWithError("not swapped");
    prepared.reset();
    doc.reset();
    const double t4 = threadMs();
    bareMs.push_back(t1 - t0);
    parseMs.push_back(t2 - t1);
    prepareMs.push_back(t3 - t2);
    swapMs.push_back(t4 - t3);
    pipelineMs.push_back(t4 - t1);
    st.SetIterationTime((t4 - t1) / 1000);
  }
  const double ratio = median(pipelineMs) / median(bareMs);
  st.counters["bare_ms"] = median(bareMs);
  st.counters["parse_ms"] = median(parseMs);
  st.counters["prepare_ms"] = median(prepareMs);
  st.counters["swap_ms"] = median(swapMs);
  st.counters["pipeline_ms"] = median(pipelineMs);
  st.counters["ratio"] = ratio;
  std::printf(
      "%s, %.1f MB: bare parse %.1f ms; parse %.1f + prepare %.1f + swap and rebuild %.1f "
      "= %.1f ms, %.2f times the bare parse (thread CPU time, medians of %zu rounds)\n",
      kindName(type), double(b.size()) / 1e6, median(bareMs), median(parseMs), median(prepareMs),
      median(swapMs), median(pipelineMs), ratio, bareMs.size());
}

/// Heap bytes in use (every arena and the mapped blocks) and the resident and peak resident
/// bytes of the process.
struct MemoryNow {
  double heap = 0, resident = 0, peakResident = 0;
  static MemoryNow take() {
    MemoryNow m;
    const struct mallinfo2 info = mallinfo2();
    m.heap = double(info.uordblks + info.hblkhd);
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly)) {
      for (const QByteArray& line : f.readAll().split('\n')) {
        const double kb = line.mid(6).trimmed().split(' ').first().toDouble() * 1024;
        if (line.startsWith("VmRSS:")) m.resident = kb;
        if (line.startsWith("VmHWM:")) m.peakResident = kb;
      }
    }
    return m;
  }
};

/// The memory one whole-list poll holds while in flight, against the body's size: the worker's
/// part runs in a thread of its own (a cold parser, as after the program's start), ends with the
/// worker's end-of-poll trim, and the interface swaps the list in; the memory is taken after each
/// step. "after" is what stays once the poll is swapped in: the records and the tracker map.
void BM_PollMemory(benchmark::State& st) {
  const NasType type = NasType(st.range(0));
  const QByteArray& b = body(type);
  const double mb = double(b.size());
  for (auto _ : st) {
    State s(type);
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");  // resets the peak resident size
    refs.close();
    const MemoryNow before = MemoryNow::take();
    MemoryNow parsed, prepared, trimmed;
    ReplyDocumentPtr doc;
    TorrentList::PreparedList list;
    std::thread worker([&] {
      QByteArray copy = b;  // the body as the HTTP client holds it
      doc = ReplyDocument::parse(copy);
      parsed = MemoryNow::take();
      list = TorrentList::prepareTorrentList(doc, {type, s.nas.uuid});
      prepared = MemoryNow::take();
      ReplyParser::trim();
      trimmed = MemoryNow::take();
    });
    worker.join();
    TorrentList::updateTorrentList(s.ctl, doc, s.nas, list);
    list.reset();
    doc.reset();
    malloc_trim(0);
    const MemoryNow after = MemoryNow::take();
    const double peakHeap = std::max({parsed.heap, prepared.heap, trimmed.heap}) - before.heap;
    st.counters["body_MB"] = mb / 1e6;
    st.counters["peak_heap_x_body"] = peakHeap / mb;
    st.counters["peak_resident_x_body"] = (after.peakResident - before.resident) / mb;
    st.counters["after_x_body"] = (after.heap - before.heap) / mb;
    std::printf(
        "%s: body %.1f MB; heap in flight after parse %.1f MB, after prepare %.1f MB, "
        "after trim %.1f MB; peak %.2f x body; peak resident +%.1f MB (%.2f x body); "
        "held once swapped in %.1f MB\n",
        kindName(type), mb / 1e6, (parsed.heap - before.heap) / 1e6,
        (prepared.heap - before.heap) / 1e6, (trimmed.heap - before.heap) / 1e6, peakHeap / mb,
        (after.peakResident - before.resident) / 1e6, (after.peakResident - before.resident) / mb,
        (after.heap - before.heap) / 1e6);
  }
}

void BM_QbIncrement(benchmark::State& st) {
  State s(NasType::qb);
  TorrentList::updateTorrentList(s.ctl, ReplyDocument::parse(body(NasType::qb)), s.nas);
  const auto inc = ReplyDocument::parse(qbIncrement());
  const bool rebuild = st.range(0);
  for (auto _ : st) {
    if (rebuild) {
      TorrentList::updateTorrentList(s.ctl, inc, s.nas);
    } else {
      auto update =
          TorrentList::convertTorrentList(inc->root(), {NasType::qb, s.nas.uuid},
                                          s.ctl.tasksByNas[s.nas.uuid], *s.nas.tmp, nullptr);
      TorrentList::applyListUpdate(s.ctl, s.nas, std::move(*update));
    }
  }
}

void BM_BuildTaskListAllFilters(benchmark::State& st) {
  State s(NasType::qb);
  TorrentList::updateTorrentList(s.ctl, ReplyDocument::parse(body(NasType::qb)), s.nas);
  Filter& f = s.ctl.globalConfig.filter;
  f.seletedStatus = {FilterStatus::paused,      FilterStatus::queued,   FilterStatus::checking,
                     FilterStatus::downloading, FilterStatus::seeding,  FilterStatus::active,
                     FilterStatus::inError,     FilterStatus::inFuZhong};
  for (int t = 0; t < 25; ++t) f.tags << QStringLiteral("tag%1").arg(t);
  f.tags << FilterExt::noTag;
  for (int c = 0; c < 18; ++c) f.categories << QStringLiteral("cat%1").arg(c);
  f.categories << FilterExt::noCategory;
  f.paths << QStringLiteral("/downloads/complete");
  for (int t = 0; t < 150; ++t) f.trackers << QStringLiteral("alias%1").arg(t);
  for (int t = 0; t < kTrackers; ++t) {
    s.ctl.trackerAliases.append(
        {QStringLiteral("tracker%1.example.org").arg(t), QStringLiteral("alias%1").arg(t)});
  }
  for (int m = 0; m < 200; ++m) {
    TMDBTask match;
    match.name = QString::fromStdString(nameOf(m * 50));
    match.title = QStringLiteral("Movie %1").arg(m);
    s.ctl.tmdbList.append(match);
  }
  f.sortStatus = SortStatus(st.range(0));
  for (auto _ : st) s.ctl.buildTaskList();
  st.counters["shown"] = double(s.ctl.shownTasks.size());
}

/// Heap bytes held per task by a converted list (the server's tracker map included).
void BM_MemoryPerTask(benchmark::State& st) {
  const NasType type = NasType(st.range(0));
  double perTask = 0;
  for (auto _ : st) {
    State s(type);
    {
      const auto doc = ReplyDocument::parse(body(type));
      const std::size_t before = mallinfo2().uordblks;
      TorrentList::updateTorrentList(s.ctl, doc, s.nas);
      s.ctl.allTasks.clear();
      s.ctl.shownTasks.clear();
      s.ctl.pausedTasks.clear(), s.ctl.queuedTasks.clear(), s.ctl.checkingTasks.clear();
      s.ctl.downloadingTasks.clear(), s.ctl.seedingTasks.clear(), s.ctl.activeTasks.clear();
      s.ctl.errorTasks.clear(), s.ctl.crossSeedTasks.clear();
      const std::size_t after = mallinfo2().uordblks;
      perTask = double(after - before) / kTasks;
    }
  }
  st.counters["bytes_per_task"] =
      benchmark::Counter(perTask, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

const auto kinds = {int64_t(NasType::tr), int64_t(NasType::qb), int64_t(NasType::aria2)};

}  // namespace

BENCHMARK(BM_FullListPipeline)
    ->ArgsProduct({kinds})
    ->ArgName("kind")
    ->UseManualTime()
    ->Iterations(25)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PollMemory)->ArgsProduct({kinds})->ArgName("kind")->Iterations(1);
BENCHMARK(BM_WorkerParse)->ArgsProduct({kinds})->ArgName("kind")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertFullList)->ArgsProduct({kinds})->ArgName("kind")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkerPrepare)->ArgsProduct({kinds})->ArgName("kind")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InterfacePreparedList)
    ->ArgsProduct({kinds})
    ->ArgName("kind")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InterfaceFullList)
    ->ArgsProduct({kinds})
    ->ArgName("kind")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QbIncrement)->Arg(0)->Arg(1)->ArgName("rebuild")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTaskListAllFilters)
    ->DenseRange(0, 6)
    ->ArgName("sort")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryPerTask)->ArgsProduct({kinds})->ArgName("kind")->Iterations(1);
BENCHMARK_MAIN();
