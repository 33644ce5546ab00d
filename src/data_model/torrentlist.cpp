#include "data_model/torrentlist.h"

#include "data_model/torrentlist_convert.h"

namespace TorrentList {

std::optional<ListUpdate> convertTorrentList(simdjson::dom::element reply, const ListSource& source,
                                             const QList<TaskPtr>& previous, const TmpModel& tmp,
                                             QString* error) {
  try {
    std::optional<ListUpdate> update;
    switch (source.type) {
      case NasType::tr:
        update = convertTr(reply, source, previous);
        break;
      case NasType::qb:
        update = convertQb(reply, source, previous, tmp);
        break;
      case NasType::aria2:
        update = convertAria2(reply, source, previous);
        break;
      default:
        replyread::fail("server", "unknown kind");
    }
    if (update) update->kind = source.type;
    return update;
  } catch (const ReplyReadError& e) {
    if (error) *error = QString::fromUtf8(e.what());
  }
  return std::nullopt;
}

std::optional<ListUpdate> convertRecentlyActive(simdjson::dom::element reply,
                                                const ListSource& source, QString* error) {
  try {
    ListUpdate update = readTr(reply, source);
    if (!update.removed) replyread::fail("arguments", "not a list of recently active torrents");
    update.kind = NasType::tr;
    return update;
  } catch (const ReplyReadError& e) {
    if (error) *error = QString::fromUtf8(e.what());
  }
  return std::nullopt;
}

}  // namespace TorrentList
