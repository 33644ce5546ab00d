#pragma once
// Remaining-time and duration texts, and the display form of a task status.

#include "model/torrent_status.h"

#include <QString>

namespace GlobalFuncs {

/// The largest units down to seconds: 1d1h1m1s, 1h2m5s, 59s (for -1).
QString getTimeToGoText(qint64 seconds);
/// The remaining-time text of the task cards: "-" and getTimeToGoText: -1h2m5s.
QString getEtaTimeText(qint64 seconds);

/// The two largest units, three above a year (a year is 365 days, a month 30): 1h2m, 1y3M7d.
QString getYearDayHourTextFromSeconds(qint64 seconds);

}  // namespace GlobalFuncs

/// How a status is shown: a colour ("#RRGGBB", a primary shade of the material palette), a
/// Material Icons name and the localized status word.
struct TaskStatus {
  QString color;
  QString icon;
  QString label;

  void setStatus(TorrentStatus status);
};
