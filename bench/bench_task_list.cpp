// From server reply to shown list at 10,000 tasks: the parse on the worker side, the conversion
// and the rebuild on the interface side, timed apart, and the memory a converted task takes.
#include "data/taskctl.h"
#include "data/taskctl_filterext.h"
#include "data/taskctl_torrentlist.h"
#include "isolate/prepared_list.h"
#include "isolate/reply_document.h"
#include "isolate/reply_parser.h"
#include "list_bodies.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QByteArray>
#include <QFile>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

using ListBodies::hashOf;
using ListBodies::kTasks;
using ListBodies::kTrackers;
using ListBodies::nameOf;

/// The members a qBittorrent increment carries for a torrent that is downloading.
std::string qbChanged(int i) {
  char buf[512];
  std::snprintf(
      buf, sizeof buf,
      R"({"dlspeed":%d,"upspeed":%d,"downloaded":%d,"amount_left":%d,"progress":0.%03d,"eta":%d,"state":"downloading","time_active":%d})",
      1000 + i, 50 + i, 100000 + i, 900000 - i, i % 1000, 120 + i, i);
  return buf;
}

QByteArray qbIncrement() {
  std::string s = R"({"rid":2,"server_state":{"dl_info_speed":12345},"torrents":{)";
  for (int k = 0; k < 100; ++k) {
    const int i = k * 97 % kTasks;
    s += k ? ",\"" : "\"";
    s += hashOf(i);
    s += "\":";
    s += qbChanged(i);
  }
  s += "}}";
  return QByteArray::fromStdString(s);
}

QByteArray padded(QByteArray body) {
  ReplyParser::pad(body);
  return body;
}

/// The bodies as the HTTP client hands them on: with room for the parser's padding.
const QByteArray& body(NasType type) {
  static const QByteArray tr = padded(QByteArray::fromStdString(ListBodies::trFull())),
                          qb = padded(QByteArray::fromStdString(ListBodies::qbFull())),
                          aria2 = padded(QByteArray::fromStdString(ListBodies::aria2Multicall()));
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
    TorrentList::PreparedReply reply = TorrentList::prepareReply(doc, {type, s.nas.uuid});
    doc.reset();  // the worker drops the reply it read in place
    const double t3 = threadMs();
    if (!TorrentList::updateTorrentList(s.ctl, reply.data, s.nas, reply.list))
      st.SkipWithError("not swapped");
    reply = {};
    const double t4 = threadMs();
    // The replaced list is freed on a pool thread; the next round starts once it is, as the
    // next poll of a server comes a second later.
    QThreadPool::globalInstance()->waitForDone();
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
/// part runs in a thread of its own (a cold parser, as after the program's start) on a body of
/// its own, ends with the worker's end-of-poll trim, and the interface swaps the list in. Heap is
/// what the allocator handed out (the parser's buffers are sized for the worst case of a body,
/// most of their pages never touched); resident is what the process held, its peak from before
/// the body arrived to the swap. Released is the part of that peak given back once swapped in
/// (the body, the parser's buffers, the reply); the rest is the new list.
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
    TorrentList::PreparedReply reply;
    std::thread worker([&] {
      QByteArray copy(b.constData(), b.size());  // the body as the HTTP client reads it
      ReplyParser::pad(copy);
      ReplyDocumentPtr doc = ReplyDocument::parse(copy);
      parsed = MemoryNow::take();
      reply = TorrentList::prepareReply(doc, {type, s.nas.uuid});
      doc.reset();
      copy = QByteArray();
      prepared = MemoryNow::take();
      ReplyParser::trim();
      trimmed = MemoryNow::take();
    });
    worker.join();
    TorrentList::updateTorrentList(s.ctl, reply.data, s.nas, reply.list);
    reply = {};
    QThreadPool::globalInstance()->waitForDone();
    malloc_trim(0);
    const MemoryNow after = MemoryNow::take();
    const double peakHeap = std::max({parsed.heap, prepared.heap, trimmed.heap}) - before.heap;
    const double peakResident = after.peakResident - before.resident;
    const double released = after.peakResident - after.resident;
    st.counters["body_MB"] = mb / 1e6;
    st.counters["peak_heap_x_body"] = peakHeap / mb;
    st.counters["peak_resident_x_body"] = peakResident / mb;
    st.counters["released_x_body"] = released / mb;
    st.counters["after_x_body"] = (after.heap - before.heap) / mb;
    std::printf(
        "%s: body %.1f MB; in flight: heap %.2f x body (after parse %.1f MB, after prepare "
        "%.1f MB), resident peak +%.1f MB = %.2f x body, of which %.2f x body released once "
        "swapped in; held by the new list %.1f MB\n",
        kindName(type), mb / 1e6, peakHeap / mb, (parsed.heap - before.heap) / 1e6,
        (prepared.heap - before.heap) / 1e6, peakResident / 1e6, peakResident / mb, released / mb,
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
