#pragma once
// Every user setting: HTTP behaviour, refresh intervals, the task-list filter, what cards show,
// the theme colour and the interface language.

#include "data_model/json_read.h"
#include "l10n/user_lang.h"
#include "model/enum_text.h"

#include <QList>
#include <QStringList>
#include <algorithm>
#include <optional>

enum class FilterStatus {
  paused,
  queued,
  checking,
  downloading,
  seeding,
  active,
  inError,
  inFuZhong
};
inline constexpr EnumNames<FilterStatus, 8> filterStatusNames{
    "FilterStatus",
    {"paused", "queued", "checking", "downloading", "seeding", "active", "inError", "inFuZhong"}};

enum class SortStatus { title, size, uploaded, ratio, upspeed, dlSpeed, percentage };
inline constexpr EnumNames<SortStatus, 7> sortStatusNames{
    "SortStatus", {"title", "size", "uploaded", "ratio", "upspeed", "dlSpeed", "percentage"}};

struct HttpConf {
  qint64 timeout = 10;
  qint64 maxLoginRetry = 3;

  /// The longest time-out used, in seconds: a request that gets no byte for an hour has failed.
  static constexpr qint64 maxTimeout = 3600;
  /// The time-out to use, in seconds: a stored value below 1 would fail every request at once,
  /// and a huge one would overflow once it is taken in milliseconds.
  qint64 safeTimeout() const { return std::clamp<qint64>(timeout, 1, maxTimeout); }

  Json toJson() const;
  static HttpConf fromJson(const Json& json);
  bool operator==(const HttpConf&) const = default;
};

struct Refresh {
  bool showProgress = false;
  bool taskListAuto = false;
  qint64 duration = 10;
  qint64 durationInTaskDetail = 2;
  qint64 fileThreshold = 200;
  qint64 fileThresholdRatio = 1000;

  /// The longest wait between two polls used, in seconds: a day.
  static constexpr qint64 maxDuration = 24 * 3600;

  // The values to use: the stored ones may lie outside what the settings screens offer, and a
  // wait below 1 s would poll in a tight loop, a huge one would overflow once it is taken in
  // milliseconds, a ratio of 0 or less would divide by zero or shorten the wait. The stored
  // values are left as they are.
  qint64 safeDuration() const { return std::clamp<qint64>(duration, 1, maxDuration); }
  qint64 safeDurationInTaskDetail() const {
    return std::clamp<qint64>(durationInTaskDetail, 1, maxDuration);
  }
  qint64 safeFileThresholdRatio() const { return fileThresholdRatio < 1 ? 1 : fileThresholdRatio; }

  /// Writes "fileThresholdRatio" before "fileThreshold".
  Json toJson() const;
  static Refresh fromJson(const Json& json);
  bool operator==(const Refresh&) const = default;
};

struct Allow {
  bool server = false;
  bool tag = false;
  bool category = false;

  Json toJson() const;
  static Allow fromJson(const Json& json);
  bool operator==(const Allow&) const = default;
};

struct Filter {
  Allow allow;
  std::optional<FilterStatus> status;
  QString path;
  QString tag;
  QString category;
  QString tracker;
  /// None sorts by date added.
  std::optional<SortStatus> sortStatus;
  /// False: largest sort key first.
  bool descSort = false;
  bool showTopFilterBtn = true;
  bool useNavFilterBtn = false;
  QList<FilterStatus> seletedStatus;
  QStringList paths;
  QStringList tags;
  QStringList categories;
  QStringList trackers;

  Json toJson() const;
  static Filter fromJson(const Json& json);

  struct Changes {
    std::optional<QStringList> categories = {};
    std::optional<bool> descSort = {};
    std::optional<QStringList> paths = {};
    std::optional<QList<FilterStatus>> seletedStatus = {};
    std::optional<bool> showTopFilterBtn = {};
    std::optional<QStringList> tags = {};
    std::optional<QStringList> trackers = {};
    std::optional<bool> useNavFilterBtn = {};
  };
  /// Lists not replaced are shared with this filter (implicitly shared containers).
  Filter copyWith(const Changes& changes) const;
  bool operator==(const Filter&) const = default;
};

struct Task {
  bool server = true;
  bool tag = false;
  bool category = false;
  bool path = true;
  bool tracker = false;
  bool ratio = true;
  bool error = true;

  Json toJson() const;
  static Task fromJson(const Json& json);
  bool operator==(const Task&) const = default;
};

struct Show {
  Task task;
  bool showRss = true;

  Json toJson() const;
  static Show fromJson(const Json& json);
  bool operator==(const Show&) const = default;
};

struct GlobalConfig {
  HttpConf httpConf;
  Refresh refresh;
  Filter filter;
  Show show;
  qint64 themeColor = 0;
  std::optional<UserLang> userLang;
  /// Not stored: the filter sheet's tracker tab is open. The workers get it with the settings,
  /// so that the task lists carry the trackers the tab offers.
  bool trackersInView = false;

  Json toJson() const;
  QString toRawJson() const;
  static GlobalConfig fromJson(const Json& json);
  static GlobalConfig fromRawJson(const QString& text);
  bool operator==(const GlobalConfig&) const = default;
};
