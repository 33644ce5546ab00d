#pragma once
// What a task card shows, worked out from the task alone: its texts and its colours.

#include "data_model/tracker_alias.h"
#include "model/task_model.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace TaskCard {

// Colours of the material palette the card uses besides the status colours.
inline const QString pink = QStringLiteral("#E91E63");
inline const QString red = QStringLiteral("#F44336");
inline const QString grey = QStringLiteral("#9E9E9E");
inline const QString blue = QStringLiteral("#2196F3");
inline const QString deepOrange = QStringLiteral("#FF5722");

/// Done, selected and total sizes: "1.00 GB" when finished and nothing is deselected, else
/// "512.00 MB/1.00 GB(50.00%)" and the total after a further "/" when it differs from the
/// selected.
QString sizeText(const SizeModel& size);
/// A progress from 0 to 1 as a percentage with two decimals: "50.00%".
QString percentText(double progress);
/// Transmission's ratio of a task that has uploaded without downloading anything.
inline constexpr double transmissionInfiniteRatio = -2.0;
inline const QString infinityText = QStringLiteral("\u221E");
/// The ratio as it is shown: Transmission's -2 is infinite, and any other negative ratio (its -1,
/// "not available" while nothing was downloaded) is 0.
double shownRatio(double ratio);
/// The shown ratio with two decimals, "<0.01" when that reads 0.00, "∞" when infinite.
QString ratioText(double ratio);
/// The uploaded amount and the ratio: "1.50 KB (Ratio: 1.23)".
QString uploadText(const TaskModel& task);
/// A rate as "1.50 KB/s"; empty when there is no rate.
QString speedText(qint64 bytesPerSecond);
/// The bar shows only while the progress is a number below 1.
bool showsProgressBar(double progress);
/// Tasks without an info hash (aria2 downloads over HTTP) have no upload line.
bool hasUploadLine(const TaskModel& task);

/// Display names of the trackers' hosts, aliases applied, each once in order of first appearance;
/// announce texts that do not parse or have no host give nothing.
QStringList trackerNames(const QList<TrackerModel>& trackers, const QList<TrackerAlias>& aliases);
/// Whether the two lists announce to the same URLs in the same order, and so give the same
/// names.
bool sameAnnounces(const QList<TrackerModel>& a, const QList<TrackerModel>& b);
/// The first name, and " +" with the count of the others when there are more.
QString trackerText(const QStringList& names);

/// The added time as local time "2024-05-01T08:30:00.000"; empty when not above 0.
QString addedText(qint64 addedSeconds);
/// The remaining time, shown only while the task downloads and the server has an estimate
/// (DateModel::hasEstimate); empty otherwise.
QString etaText(const TaskModel& task);

/// The status colour, pink while uploading, red with an error text: the stripe's colour
/// outside edit mode and the colour of the status icon.
QString alertColor(const TaskModel& task);
/// Pink while uploading, else the status colour: the progress bar's colour.
QString activityColor(const TaskModel& task);
/// The stripe: grey for a card not selected in edit mode, else the alert colour.
QString stripeColor(const TaskModel& task, bool editMode, bool selected);
/// The server chip: red while the server's polls fail (the card shows what the server last
/// sent), else the status colour.
QString serverChipColor(const TaskModel& task, bool serverFailing);

/// The backdrop's address at the movie database's image host (`imageBase`, else the service's);
/// empty without a usable backdrop.
/// Only a plain file name is accepted, so a stored text cannot lead the request elsewhere.
QString backdropUrl(const QString& imageBase, const QString& backdrop);

}  // namespace TaskCard
