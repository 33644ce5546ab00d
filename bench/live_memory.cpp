// The program's core against three live servers: one server per daemon fixture of STATE_DIR
// (transmission, qbittorrent, aria2 as started by scripts/daemons/), polled every second by
// their workers, while the resident memory is printed every minute with the lowest and highest
// readings of the minute (read every 100 ms). Run by live_memory.sh.
//
// Usage: live_memory STATE_DIR MINUTES
#include "data/taskctl.h"
#include "data/taskctl_worker.h"
#include "live_fixtures.h"
#include "memory_credential_store.h"
#include "memory_preferences.h"
#include "platform/memory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace LiveFixtures;

int main(int argc, char* argv[]) {
  tuneAllocator();  // as the program does
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: live_memory STATE_DIR MINUTES\n");
    return 2;
  }
  const QString state = QString::fromLocal8Bit(argv[1]);
  const int minutes = QString::fromLocal8Bit(argv[2]).toInt();

  MemoryPreferences prefs;
  MemoryCredentialStore store;
  TaskCtlProvider ctl(TaskCtlServices{&prefs, &store, {}, {}});
  ctl.globalConfig.refresh.duration = 1;
  ctl.nasList = {server(state, "transmission", "tr", NasType::tr),
                 server(state, "qbittorrent", "qb", NasType::qb),
                 server(state, "aria2", "ar", NasType::aria2)};
  Worker::callWorker(ctl);

  QElapsedTimer clock;
  clock.start();
  // A whole list's poll holds its memory for a few tens of milliseconds every second, so one
  // reading a minute lands anywhere in that cycle: the lowest and highest readings since the
  // last report go beside it.
  double lowest = residentMiB(), highest = lowest;
  QTimer sample;
  QObject::connect(&sample, &QTimer::timeout, [&] {
    const double now = residentMiB();
    lowest = std::min(lowest, now);
    highest = std::max(highest, now);
  });
  sample.start(100);
  auto report = [&] {
    const double now = residentMiB();
    std::printf(
        "%6.1f min  resident %6.1f MiB (lowest %6.1f, highest %6.1f)  tasks tr %lld qb %lld "
        "aria2 %lld\n",
        double(clock.elapsed()) / 60000, now, std::min(lowest, now), std::max(highest, now),
        qlonglong(ctl.tasksByNas.value("tr").size()), qlonglong(ctl.tasksByNas.value("qb").size()),
        qlonglong(ctl.tasksByNas.value("ar").size()));
    std::fflush(stdout);
    lowest = highest = now;
  };
  QTimer first;
  first.setSingleShot(true);
  QObject::connect(&first, &QTimer::timeout, report);
  first.start(5000);
  QTimer minute;
  QObject::connect(&minute, &QTimer::timeout, report);
  minute.start(60000);
  QTimer::singleShot(minutes * 60000 + 500, &app, [&] {
    Worker::stopAllWorkers(ctl);
    app.quit();
  });
  return app.exec();
}
