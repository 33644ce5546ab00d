/*
 * Turns the plain values of a task into what the detail screen draws: tiles, section switches, bar
 * fills with their colours, and texts. The functions keep no state; apart from their arguments
 * they read only the current language from `S::current()`. Ratios pass through
 * `TaskCard::shownRatio` before they are compared or printed, so a server's special codes are not
 * measured as real ratios. The bar fills end up within 0 to 1, whatever the task reports.
 */
#include "task_detail_base_rules.h"

#include "data/taskctl_globalfuncs.h"
#include "func/readable.h"
#include "generated/l10n.h"
#include "view/task/task_card_texts.h"
#include "view/task/task_grid_rules.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace DetailBase {
namespace {

QString statusName(TorrentStatus status) {
  return QLatin1String(torrentStatusNames.names[std::size_t(status)]);
}

// Goes by the start of the status name, so each status whose name begins with "pause" counts as
// paused.
bool pausedStatus(TorrentStatus status) {
  return statusName(status).startsWith(u"pause");
}

QString orEmpty(const QString& text) {
  return text.isEmpty() ? QStringLiteral("Empty") : text;
}

// NaN has to be caught first, because `std::clamp` would hand it back unchanged. An infinite ratio
// ends at 1, a negative value at 0.
double share(double value) {
  if (std::isnan(value)) return 0;
  return std::clamp(value, 0.0, 1.0);
}

bool hasHash(const TaskModel& task) {
  return task.hash != noHash;
}

/// The ratio the sections show and measure: Transmission's -2 is infinite, its -1 is 0.
double ratioOf(const TaskModel& task) {
  return TaskCard::shownRatio(task.ratioModel.current);
}

QString inBrackets(const QString& label, qint64 count) {
  return label + QStringLiteral(" (") + Readable::byteFormat(count) + u')';
}

}  // namespace

// The order of insertion is the order on screen. The tiles are first built as for a live task, and
// a last pass takes the actions away when commands are off, so labels, values and order are the
// same in both cases.
QList<Tile> tiles(const TaskModel& task, NasType type, bool commands) {
  const S& s = S::current();
  const TaskGrid::StartOrPause offer = TaskGrid::startOrPause(type, task.status);
  const bool starts = offer == TaskGrid::StartOrPause::start;
  const bool offered = offer != TaskGrid::StartOrPause::none;
  TaskStatus status;
  status.setStatus(task.status);
  QList<Tile> out;
  out << Tile{"hash", s.hashString(),    hasHash(task) ? task.hash : s.hashNone(), "delete", red,
              0,      TileAction::remove};
  out << Tile{"status",
              s.status(),
              status.label,
              offered ? (starts ? "play_arrow" : "pause") : "",
              offered ? (starts ? green : orange) : "",
              0,
              offered ? TileAction::pauseOrStart : TileAction::none};
  out << Tile{"name", s.name(), task.title, "edit", "", 0, TileAction::rename};
  if (type != NasType::aria2) {
    out << Tile{"tags", s.tag(),         orEmpty(task.tags.join(QStringLiteral(", "))), "sell", "",
                0,      TileAction::tags};
    out << Tile{"category", s.category(),        orEmpty(task.category), "category", "",
                0,          TileAction::category};
  }
  // The link is dereferenced only when it is set; a task without one gets no tile.
  if (task.magentUri) {
    out << Tile{"magnet", "MagnetLink", *task.magentUri, "share", "", 1, TileAction::addAgain};
  }
  if (!task.msgModel.comment.isEmpty()) {
    out << Tile{"comment", s.comment(), task.msgModel.comment, "", "", 0, TileAction::none};
  }
  if (!task.msgModel.err.isEmpty()) {
    out << Tile{"error", s.errorString(), task.msgModel.err, "", "", 0, TileAction::none};
  }
  out << Tile{"downloadDir",   s.downloadDir(), task.fileModel.savePath, "drive_file_move", "", 0,
              TileAction::move};
  if (commands) return out;
  // Icons go together with the actions, so that a tile does not look tappable when a tap does
  // nothing.
  for (Tile& tile : out) {
    if (tile.action == TileAction::addAgain) continue;
    tile.icon.clear();
    tile.iconColor.clear();
    tile.action = TileAction::none;
  }
  return out;
}

QString percentText(double progress) {
  // NaN fails this comparison and is caught by the next line. Exactly 1 passes both tests and
  // still gets its text.
  if (progress > 1) return {};
  if (std::isnan(progress) || progress == 0) return QStringLiteral("0%");
  return TaskCard::percentText(progress);
}

QString ratioShort(double ratio) {
  ratio = TaskCard::shownRatio(ratio);
  if (std::isinf(ratio)) return TaskCard::infinityText;
  // The negated test also catches NaN, which `ratio <= 0` would let through to be printed.
  if (!(ratio > 0)) return QStringLiteral("0");
  return QString::number(ratio, 'f', 2);
}

QString ratioFull(double ratio) {
  ratio = TaskCard::shownRatio(ratio);
  if (std::isinf(ratio)) return TaskCard::infinityText;
  // 2 becomes "2" and then "2.0", while 0.5 stays as it is. Exponent forms such as "1e+20" get no
  // suffix, and the check for a finite value keeps it off "nan".
  QString text = QString::number(ratio, 'g', QLocale::FloatingPointShortest);
  if (std::isfinite(ratio) && !text.contains(u'.') && !text.contains(u'e')) text += ".0";
  return text;
}

bool showsSizeSection(const TaskModel& task) {
  const double p = task.sizeModel.progress;
  // A finished task shows the section only if something was downloaded; an unknown progress (NaN)
  // hides it.
  return !std::isnan(p) && (p < 1 || task.sizeModel.downloaded > 0);
}

bool showsUploadSection(const TaskModel& task) {
  // An infinite ratio counts as above 1. A NaN ratio does not, so then only the second test can
  // show the section.
  return ratioOf(task) > 1 || task.sizeModel.downloaded == 0;
}

bool showsTimeSection(const TaskModel& task) {
  return task.dateModel.add > 0;
}

bool showsRatioLabel(const TaskModel& task) {
  const double p = task.sizeModel.progress;
  // NaN progress needs its own test because `p <= 1` is false for it. A NaN ratio hides the label.
  return ratioOf(task) <= 1 && (p <= 1 || std::isnan(p)) && task.sizeModel.downloaded > 0 &&
         hasHash(task);
}

bool showsSizeUploadBar(const TaskModel& task) {
  // The limit is strict here, whereas the ratio label still shows at exactly 1.
  return ratioOf(task) < 1 && task.sizeModel.downloaded > 0 && hasHash(task);
}

QString sizeLine(const SizeModel& size) {
  const S& s = S::current();
  if (size.total == size.selected) return inBrackets(s.totalSize(), size.total);
  return s.selectedSize() + u'/' + s.totalSize() + QStringLiteral(" (") +
         Readable::byteFormat(size.selected) + u'/' + Readable::byteFormat(size.total) + u')';
}

// Green is the finished share of the whole task and orange the selected part still to come. With
// total 1000, selected 400 and progress 0.5, `part` is 0.4, green 0.2 and orange 0.2; the
// remaining 0.6 is the unselected files, in grey.
ProgressBar progressBar(const SizeModel& size) {
  ProgressBar bar;
  const double p = std::isnan(size.progress) ? 0 : size.progress;
  const bool whole = size.total == size.selected;
  // A total of 0 would divide by zero; both parts then stay 0 and the rest is grey.
  if (size.total != 0) {
    const double part = whole ? 1.0 : double(size.selected) / double(size.total);
    bar.green = share(p * part);
    // The upper limit keeps green and orange together from exceeding the bar, also after rounding.
    if (!whole && p != 1) bar.orange = std::min(share((1 - p) * part), 1 - bar.green);
  }
  // With all files selected the rest is data still missing, hence the red that `legend` gives the
  // same amount.
  bar.restColor = whole && size.total != 0 ? red : grey;
  bar.text = percentText(size.progress);
  return bar;
}

Bar sizeUploadBar(const TaskModel& task) {
  return Bar{share(ratioOf(task)), pausedStatus(task.status) ? orange : pinkAccent,
             inBrackets(S::current().uploaded(), task.sizeModel.uploaded)};
}

// Works as a pair with `uploadedBar`: the larger amount fills its bar and the other is drawn
// relative to it. With 500 downloaded and 2000 uploaded this fill is 0.25 and the upload bar is
// full; at a ratio of 0.5 this one is full and the other half.
Bar downloadedBar(const TaskModel& task) {
  const SizeModel& size = task.sizeModel;
  const double ratio = ratioOf(task);
  Bar bar;
  bar.color = blue;
  if (size.total != 0) {
    const bool moreUp = ratio > 1 || std::isnan(ratio);
    bar.fill =
        moreUp && size.uploaded > 0 ? share(double(size.downloaded) / double(size.uploaded)) : 1.0;
  }
  // Progress without any download means the data was already there, so the selected size is shown
  // in place of a zero.
  const bool reseed = size.downloaded == 0 && size.progress > 0 && size.total > 0;
  bar.text = reseed ? inBrackets(S::current().reseed(), size.selected)
                    : inBrackets(S::current().downloaded(), size.downloaded);
  return bar;
}

Bar uploadedBar(const TaskModel& task) {
  const double ratio = ratioOf(task);
  return Bar{ratio >= 1 ? 1.0 : share(ratio), pausedStatus(task.status) ? orange : pinkAccent,
             inBrackets(S::current().uploaded(), task.sizeModel.uploaded)};
}

// Uses the colours of `progressBar`. With total 1000, selected 400 and 200 left, it lists 200
// green, 200 orange and 600 grey; the grey entry is dropped when nothing is left out.
QList<LegendItem> legend(const SizeModel& size) {
  const S& s = S::current();
  const bool whole = size.total == size.selected;
  QList<LegendItem> out{
      {green, inBrackets(s.completeSize(), size.selected - size.amountLeft)},
      {whole ? red : orange, inBrackets(s.leftUntilDone(), size.amountLeft)},
  };
  if (!whole) out << LegendItem{grey, inBrackets(s.unSeleted(), size.total - size.selected)};
  return out;
}

}  // namespace DetailBase
