#pragma once
// The add-task sheet's own notices, in the interface language (English unless it is Chinese).

#include <QString>

namespace TaskAddNotices {

/// A picked file refused because no torrent file is that large.
QString fileTooLarge(const QString& fileName);
/// The chosen server has no worker to hand the tasks to.
QString notConnected(const QString& serverTitle);

}  // namespace TaskAddNotices
