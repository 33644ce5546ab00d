#pragma once
// The rules of the task settings tabs of the detail screen, one form per kind of server: what
// the fields show when filled from the task's limits, the arrows beside them, the three-state
// boxes of Transmission, and what Save sends. Speeds are typed in KB/s of 1024 bytes; share
// ratios are real numbers from the reply to the request, so an unchanged 1.5 goes back as 1.5.

#include "data_model/json_read.h"
#include "isolate/worker_enums.h"
#include "model/task_parts.h"
#include "widget/unsent_field.h"

#include <QList>
#include <QString>
#include <optional>

namespace TaskConfigFields {

/// An arrow beside a whole-number field: the text as a whole number (0 when it is not one)
/// plus `step`, never below 0.
QString stepWhole(const QString& text, qint64 step);
/// An arrow beside a ratio field: the text as a real number (0 when it is not one) plus
/// `step`, never below 0 ("1.5" up gives "2.5").
QString stepRatio(const QString& text, double step);

/// A finite real number written in decimals, blanks around it allowed; none otherwise.
std::optional<double> realNumber(const QString& text);
/// A ratio as shown in a field: the shortest decimal text (2 shows "2", 1.5 shows "1.5").
QString ratioText(double ratio);

/// One mission of a Save, with the argument map of the tab's own kind of server.
struct Mission {
  MissionType type = MissionType::torrentSet;
  Json arguments = Json::object();
  bool operator==(const Mission&) const = default;
};

/// A value the task had, with the text its field was filled with.
template <typename T>
struct Kept {
  QString text;
  T value{};
  bool operator==(const Kept&) const = default;
};

/// qBittorrent: the speeds in KB/s, the share limits, and the share mode (-2 by global,
/// -1 unlimited, 0 limit to).
struct QbForm {
  QString up;
  QString dl;
  QString ratio;
  QString time;
  int shareLimitMode = -2;
  /// The task's share limits as filled: in "limit to", a side whose text is unchanged is sent
  /// back as the task has it (a global -2 beside a time of its own stays -2).
  std::optional<Kept<double>> taskRatio;
  std::optional<Kept<qint64>> taskTime;

  /// From the task's limits (speeds in bytes per second); absent limits count as zeros. A
  /// share limit of its own on either side (0 or more) selects "limit to", the other side
  /// showing "0" for none.
  static QbForm fill(const std::optional<LimitModel>& limit);
  /// The three missions of Save, in sending order: setUploadLimit, setDownloadLimit,
  /// setShareLimits. In "limit to" a share text of 0 is sent as -1 (no limit), unless it is the
  /// unchanged text of the task's own value; in the modes "by global" and "unlimited" both share
  /// texts become "0".
  QList<Mission> submit();
  bool operator==(const QbForm&) const = default;
};

/// KB/s to qBittorrent's bytes per second; a number whose bytes do not fit counts as 0 (no
/// limit).
qint64 qbBytesPerSecond(qint64 kb);

/// Transmission: the speeds in KB/s as the server reports them, the peer limit, the seeding
/// limits, the two on/off boxes and the two modes (0 by global, 1 limit to, 2 unlimited).
struct TrForm {
  QString dl;
  QString up;
  QString connections;
  QString ratio;
  QString idle;
  bool downloadLimited = false;
  bool uploadLimited = false;
  qint64 seedRatioMode = 0;
  qint64 seedIdleMode = 0;

  static TrForm fill(const std::optional<LimitModel>& limit);
  /// The one torrentSet mission of Save: "torrent-set" arguments in Transmission's key order,
  /// without the keys of the fields left out.
  Mission submit() const;
  /// The fields Save leaves out, top to bottom: a speed, the peer limit or the idle limit that
  /// holds no whole number, a ratio that holds no number, and an idle limit of 0 or below,
  /// which Transmission ignores. Transmission has no limit of 0 that means none: a 0 in place
  /// of what cannot be read would pass nothing (a speed with its box on), stop seeding (a ratio
  /// under "limit to") or take no peers.
  QList<UnsentField::LeftOut> leftOut() const;
  /// A field's text by its name: "dl", "up", "connections", "ratio" or "idle"; none for
  /// another name.
  QString* text(QStringView field);
  const QString* text(QStringView field) const;
  bool operator==(const TrForm&) const = default;
};

/// The check state of a mode's three-state box, as Qt numbers it: 0 by global shows
/// indeterminate (1), 1 ticked (2), any other value unticked (0).
int boxState(qint64 mode);
/// A tap on a mode's box: unticked to ticked, ticked to indeterminate, indeterminate to
/// unticked, so the mode goes 2, 1, 0, 2 (an unknown mode shows unticked and goes to 1).
qint64 nextMode(qint64 mode);

/// aria2: the download's limits in units of 1024 bytes per second.
struct Aria2Form {
  QString dl;
  QString up;

  static Aria2Form fill(const std::optional<LimitModel>& limit);
  /// The one torrentSet mission: the texts as they stand followed by "K", for the server to
  /// accept or refuse.
  Mission submit() const;
  bool operator==(const Aria2Form&) const = default;
};

}  // namespace TaskConfigFields
