// From server reply to shown list at 10,000 tasks: the parse on the worker side, the conversion
// and the rebuild on the interface side, timed apart, and the memory a converted task takes.
#include "data/taskctl.h"
#include "data/taskctl_filterext.h"
#include "data/taskctl_torrentlist.h"
#include "isolate/prepared_list.h"
#include "isolate/reply_document.h"
#include "isolate/reply_parser.h"
#include "list_bodies.h"
#include "platform/memory.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QThreadPool>
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <mutex>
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

/// Gives the whole pages of [data, data + bytes) back to the system; they read as zeros when
/// next touched.
void releasePages(const void* data, std::size_t bytes) {
  const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  const std::uintptr_t begin = (std::uintptr_t(data) + page - 1) & ~(page - 1);
  const std::uintptr_t end = (std::uintptr_t(data) + bytes) & ~(page - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

/// What keeping the parser's pages between polls saves: the bare parse of a body with a parser
/// whose pages are kept (0), with one whose touched pages were given back to the system before
/// the parse, so that it writes its tape, strings and index into new pages (1), and with a new
/// parser for each body (2). Thread CPU time, page faults included.
void BM_BareParsePages(benchmark::State& st) {
  const QByteArray& b = body(NasType(st.range(0)));
  const int mode = int(st.range(1));
  simdjson::dom::parser parser;
  if (parser.parse(b.constData(), std::size_t(b.size()), false).error()) st.SkipWithError("parse");
  std::vector<double> ms;
  for (auto _ : st) {
    if (mode == 1) {
      const std::size_t capacity = parser.capacity();
      releasePages(parser.implementation->structural_indexes.get(), capacity * 4);
      releasePages(parser.doc.tape.get(), capacity * 8);
      releasePages(parser.doc.string_buf.get(), capacity * 5 / 3);
    } else if (mode == 2) {
      parser = simdjson::dom::parser();
    }
    const double t0 = threadMs();
    simdjson::dom::element root;
    if (parser.parse(b.constData(), std::size_t(b.size()), false).get(root))
      st.SkipWithError("parse");
    benchmark::DoNotOptimize(root);
    ms.push_back(threadMs() - t0);
    st.SetIterationTime(ms.back() / 1000);
  }
  st.counters["parse_ms"] = median(ms);
}

/// What the program's allocator settings cost a poll: a body read into a new buffer (as the
/// HTTP client reads it) and freed, with blocks of a megabyte or more mapped on their own, so
/// that each body's pages are new (0, the program's setting), and with the thresholds glibc
/// reaches by itself once such blocks have been freed (32 MiB, trimming at 64 MiB), so that each
/// body reuses the pages of the one before (1). Thread CPU time, page faults included.
void BM_BodyRead(benchmark::State& st) {
  const QByteArray& b = body(NasType(st.range(0)));
  const bool raised = st.range(1);
  if (raised) {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
  }
  std::vector<double> ms;
  for (auto _ : st) {
    const double t0 = threadMs();
    QByteArray copy(b.constData(), b.size());
    ReplyParser::pad(copy);
    benchmark::DoNotOptimize(copy.data());
    copy = QByteArray();
    ms.push_back(threadMs() - t0);
    st.SetIterationTime(ms.back() / 1000);
  }
  if (raised) {
    tuneAllocator();
    mallopt(M_TRIM_THRESHOLD, 128 << 10);
  }
  st.counters["read_ms"] = median(ms);
}

/// Heap bytes in use (every arena and the mapped blocks), free in the arenas, and the resident
/// and peak resident bytes of the process.
struct MemoryNow {
  double heap = 0, free = 0, resident = 0, peakResident = 0;
  static MemoryNow take() {
    MemoryNow m;
    const struct mallinfo2 info = mallinfo2();
    m.heap = double(info.uordblks + info.hblkhd);
    m.free = double(info.fordblks);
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

/// A thread of its own that runs one job at a time, as a worker's thread does: its reply parser
/// is kept from one job to the next.
class JobThread {
 public:
  JobThread() : thread_([this] { loop(); }) {}
  ~JobThread() {
    run({});
    thread_.join();
  }
  /// Runs `job` on the thread and waits for it; an empty job ends the thread.
  void run(std::function<void()> job) {
    std::unique_lock lock(mutex_);
    job_ = std::move(job);
    pending_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !pending_; });
  }

 private:
  void loop() {
    for (bool more = true; more;) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return pending_; });
      std::function<void()> job = std::move(job_);
      more = bool(job);
      lock.unlock();
      if (job) job();
      lock.lock();
      pending_ = false;
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> job_;
  bool pending_ = false;
  std::thread thread_;
};

/// The memory one whole-list poll holds while in flight, against the body's size, as the
/// program runs it: a worker thread whose parser is warm from the poll before reads a body of its
/// own, drops it once parsed (as the HTTP clients do), prepares the list, drops the reply and
/// ends the poll with its trim; then the interface swaps the list in and the list it replaces
/// is freed on a pool thread; the third such poll is measured. Resident figures are the process's
/// pages (VmRSS, and VmHWM for the peak, reset when the poll starts). The heap handed out is
/// counted apart: simdjson sizes its parser's buffers for the worst case of a body (tape 8 bytes,
/// strings 1.67 bytes, index 4 bytes per byte of capacity), most of it address space whose pages
/// are never touched.
void BM_PollMemory(benchmark::State& st) {
  const NasType type = NasType(st.range(0));
  const QByteArray& b = body(type);
  const double mb = double(b.size());
  for (auto _ : st) {
    malloc_trim(0);  // what the kinds measured before left free goes back first
    State s(type);
    JobThread worker;
    MemoryNow parsed, prepared;
    ReplyParser::Footprint parser;
    auto poll = [&](bool measured) {
      TorrentList::PreparedReply reply;
      worker.run([&] {
        QByteArray copy(b.constData(), b.size());  // the body as the HTTP client reads it
        ReplyParser::pad(copy);
        ReplyDocumentPtr doc = ReplyDocument::parse(copy);
        copy = QByteArray();
        if (measured) parsed = MemoryNow::take();
        reply = TorrentList::prepareReply(doc, {type, s.nas.uuid});
        doc.reset();
        if (measured) prepared = MemoryNow::take();
        ReplyParser::trim();
        parser = ReplyParser::footprint();
      });
      TorrentList::updateTorrentList(s.ctl, reply.data, s.nas, reply.list);
      reply = {};
      QThreadPool::globalInstance()->waitForDone();
    };
    // The first poll warms the worker's parser and puts a list in place; the second frees that
    // one, so that the measured poll finds what a poll finds once polls repeat.
    poll(false);
    poll(false);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");  // resets the peak resident size
    refs.close();
    const MemoryNow before = MemoryNow::take();
    poll(true);
    const MemoryNow after = MemoryNow::take();
    const double peak = after.peakResident - before.resident;
    const double heap = std::max(parsed.heap, prepared.heap) - before.heap;
    st.counters["body_MB"] = mb / 1e6;
    st.counters["parser_resident_x_body"] = double(parser.resident) / mb;
    st.counters["parser_reserved_x_body"] = double(parser.reserved) / mb;
    st.counters["peak_resident_x_body"] = peak / mb;
    st.counters["in_flight_x_body"] = (peak + double(parser.resident)) / mb;
    st.counters["after_x_body"] = (after.resident - before.resident) / mb;
    st.counters["heap_x_body"] = heap / mb;
    st.counters["arena_free_x_body"] = after.free / mb;
    std::printf(
        "%s: body %.1f MB. Between polls the warm parser holds %.2f x body in resident pages "
        "(%.2f x body of address space reserved, the rest never touched). A poll: resident peak "
        "%+.2f x body over the level before it (after parse %+.2f, after prepare %+.2f), so "
        "%.2f x body in flight with the parser's pages; heap handed out %+.2f x body; once "
        "swapped in and the old list freed %+.2f x body (resident before the poll %.1f MB; free "
        "in the arenas for the next list %.2f x body)\n",
        kindName(type), mb / 1e6, double(parser.resident) / mb, double(parser.reserved) / mb,
        peak / mb, (parsed.resident - before.resident) / mb,
        (prepared.resident - before.resident) / mb, (peak + double(parser.resident)) / mb,
        heap / mb, (after.resident - before.resident) / mb, before.resident / 1e6, after.free / mb);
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
BENCHMARK(BM_BareParsePages)
    ->ArgsProduct({kinds, {0, 1, 2}})
    ->ArgNames({"kind", "pages"})
    ->UseManualTime()
    ->Iterations(25)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodyRead)
    ->ArgsProduct({kinds, {0, 1}})
    ->ArgNames({"kind", "raised"})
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

int main(int argc, char** argv) {
  tuneAllocator();  // as the program does, before any thread is made
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
