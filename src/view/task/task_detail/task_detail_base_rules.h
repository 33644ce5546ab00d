#pragma once
// What the general information tab of the task detail screen shows, worked out from the task
// alone: the tiles of its information card, which sections it holds, the texts and the shares
// of the bars of its size and upload sections, and its legend.

#include "model/nas_type.h"
#include "model/task_model.h"

#include <QList>
#include <QString>

namespace DetailBase {

// Colours of the bars and legend.
inline const QString green = QStringLiteral("#4CAF50");
inline const QString orange = QStringLiteral("#FF9800");
inline const QString red = QStringLiteral("#F44336");
inline const QString grey = QStringLiteral("#9E9E9E");
inline const QString pinkAccent = QStringLiteral("#FF4081");
inline const QString blue = QStringLiteral("#58BFEC");

/// The hash of a download that has none (an aria2 download over HTTP).
inline const QString noHash = QStringLiteral("noHash");

/// What a tap on a tile does.
enum class TileAction { none, remove, pauseOrStart, rename, tags, category, addAgain, move };

struct Tile {
  QString key;
  QString label;
  QString value;
  QString icon;
  QString iconColor;
  /// 0: no limit.
  int maxLines = 0;
  TileAction action = TileAction::none;
};

/// The information card's tiles in order, only those shown. A download without info hash shows
/// "None" for its hash. Without `commands` (the task is gone from its server) no tile offers an
/// action but the magnet link's, which adds a new task.
QList<Tile> tiles(const TaskModel& task, NasType type, bool commands = true);

/// "12.35%" (two decimals, as the task card), "0%" for 0 or not a number, "" above 1.
QString percentText(double progress);
/// The ratio with two decimals, "0" at 0 or below, "∞" for Transmission's infinite ratio (-2);
/// no negative ratio is shown as a number.
QString ratioShort(double ratio);
/// The shortest decimal that reads back as the ratio; a whole number keeps one zero ("1.0").
/// Transmission's -2 shows "∞", any other negative ratio "0.0".
QString ratioFull(double ratio);

bool showsSizeSection(const TaskModel& task);
bool showsUploadSection(const TaskModel& task);
bool showsTimeSection(const TaskModel& task);
/// The ratio label at the end of the size line.
bool showsRatioLabel(const TaskModel& task);
/// The upload bar of the size section.
bool showsSizeUploadBar(const TaskModel& task);

/// "Total size (1.50 MB)", or "Selected size/Total size (512 B/1.50 MB)" when files are left
/// out.
QString sizeLine(const SizeModel& size);

/// The progress bar: a green part, then an orange part (files left out), then the rest.
struct ProgressBar {
  double green = 0;
  double orange = 0;
  QString restColor;
  QString text;
};
ProgressBar progressBar(const SizeModel& size);

/// A bar with one coloured part from its start, the rest grey, and a text on it.
struct Bar {
  double fill = 0;
  QString color;
  QString text;
};
Bar sizeUploadBar(const TaskModel& task);
Bar downloadedBar(const TaskModel& task);
Bar uploadedBar(const TaskModel& task);

struct LegendItem {
  QString color;
  QString text;
};
QList<LegendItem> legend(const SizeModel& size);

}  // namespace DetailBase
