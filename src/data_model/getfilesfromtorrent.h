#pragma once
// The files of a Transmission torrent object.

#include "data_model/reply_read.h"
#include "model/task_items.h"

#include <QList>
#include <optional>

namespace GetFilesFromTorrent {

/// One FileStatModel per element of the torrent's "files", in order, with the priority of the
/// element of "fileStats" at the same index; an empty list when "files" is absent. A file of
/// length 0 has progress 1. Throws ReplyReadError when the object does not have that form
/// ("fileStats" shorter than "files" included).
QList<FileStatModel> getFilesFromTrTorrent(replyread::Element torrent);

/// The same from the two members, already found.
QList<FileStatModel> filesFrom(std::optional<replyread::Element> files,
                               std::optional<replyread::Element> fileStats);

}  // namespace GetFilesFromTorrent
