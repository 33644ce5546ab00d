/*
 * Turns second counts into localized duration texts and a torrent status into its colour, icon and
 * word. The words come from S::current() at the moment of the call, so a text or a TaskStatus
 * label already made keeps its language until it is made again.
 */
#include "data/taskctl_globalfuncs.h"

#include "generated/l10n.h"

namespace {

// The remainder in 0 to divisor-1, also for negative counts.
qint64 remainder(qint64 value, qint64 divisor) {
  // In C++ the result of % takes the sign of the dividend: -1 % 60 is -1, which becomes 59 here.
  const qint64 r = value % divisor;
  return r < 0 ? r + divisor : r;
}

constexpr qint64 minute = 60;
constexpr qint64 hour = 3600;
constexpr qint64 day = 86400;
// Twelve of these make only 360 days, so 12 months can appear without a year: 364 days gives 12
// months and 4 days.
constexpr qint64 month = 2592000;
constexpr qint64 year = 31536000;

}  // namespace

namespace GlobalFuncs {

// The largest nonzero unit picks the branch, and the units below it are included even at zero:
// 3600 gives 1 hour, 0 minutes, 0 seconds. For a negative count no branch applies, so only the
// wrapped seconds remain.
QString getTimeToGoText(qint64 seconds) {
  const S& s = S::current();
  const qint64 days = seconds / day;
  const qint64 totalHours = seconds / hour;
  const qint64 totalMinutes = seconds / minute;
  const qint64 hours = remainder(totalHours, 24);
  const qint64 minutes = remainder(totalMinutes, 60);
  const qint64 secs = remainder(seconds, 60);
  QString text;
  if (days >= 1) {
    text = s.sortDay(days) + s.sortHour(hours) + s.sortMinute(minutes);
  } else if (totalHours >= 1) {
    text = s.sortHour(hours) + s.sortMinute(minutes);
  } else if (totalMinutes >= 1) {
    text = s.sortMinute(minutes);
  }
  return text + s.sortSec(secs);
}

QString getEtaTimeText(qint64 seconds) {
  return QStringLiteral("-") + getTimeToGoText(seconds);
}

// The comparisons are strict, so an exact unit is written in the next smaller one: 3600 gives 60
// minutes and 0 seconds. Above a year the rest is split again: 39916800 leaves 8380800 after one
// year, which is 3 months and 7 days.
QString getYearDayHourTextFromSeconds(qint64 seconds) {
  const S& s = S::current();
  if (seconds > year) {
    const qint64 r = remainder(seconds, year);
    return s.sortYear(seconds / year) + s.sortMonth(r / month) +
           s.sortDay(remainder(r, month) / day);
  }
  if (seconds > month)
    return s.sortMonth(seconds / month) + s.sortDay(remainder(seconds, month) / day);
  if (seconds > day) return s.sortDay(seconds / day) + s.sortHour(remainder(seconds, day) / hour);
  if (seconds > hour) {
    return s.sortHour(seconds / hour) + s.sortMinute(remainder(seconds, hour) / minute);
  }
  return s.sortMinute(seconds / minute) + s.sortSec(remainder(seconds, minute));
}

}  // namespace GlobalFuncs

void TaskStatus::setStatus(TorrentStatus status) {
  const S& s = S::current();
  switch (status) {
    case TorrentStatus::downloading:
    case TorrentStatus::metaDL:
    case TorrentStatus::forcedDL:
    case TorrentStatus::stalledDL:
      color = QStringLiteral("#2196F3");  // blue
      icon = QStringLiteral("download");
      label = s.downloading();
      return;
    case TorrentStatus::uploading:
    case TorrentStatus::stalledUP:
    case TorrentStatus::forcedUP:
      color = QStringLiteral("#4CAF50");  // green
      icon = QStringLiteral("upload");
      label = s.seeding();
      return;
    case TorrentStatus::pausedDL:
    case TorrentStatus::pausedUP:
    case TorrentStatus::paused:
      color = QStringLiteral("#FF9800");  // orange
      icon = QStringLiteral("pause_circle_outline");
      label = s.paused();
      return;
    case TorrentStatus::queuedDL:
    case TorrentStatus::queuedUP:
      color = QStringLiteral("#FF5722");  // deep orange
      icon = QStringLiteral("queue");
      label = s.queued();
      return;
    case TorrentStatus::allocating:
    case TorrentStatus::checkingDL:
    case TorrentStatus::checkingResumeData:
    case TorrentStatus::checkingUP:
    case TorrentStatus::moving:
      color = QStringLiteral("#607D8B");  // blue grey
      icon = QStringLiteral("find_in_page");
      label = s.verifyinglocaldata();
      return;
    case TorrentStatus::removed:
      color = QStringLiteral("#9E9E9E");  // grey
      icon = QStringLiteral("delete_outline");
      label = s.removed();
      return;
    // These leave the switch for the error look below, which a value outside the enum would also
    // get. Without a default label, compilers can warn about a status that has no case.
    case TorrentStatus::missingFiles:
    case TorrentStatus::error:
    case TorrentStatus::unknown:
    case TorrentStatus::queuedVerify:  // no row of its own: shown as an error
      break;
  }
  color = QStringLiteral("#F44336");  // red
  icon = QStringLiteral("error");
  label = s.error();
}
