#include "isolate/prepared_list.h"

namespace TorrentList {

namespace {

/// Whether a reply replaces the server's list whole; reads only the top-level members.
bool replacesWhole(simdjson::dom::element reply, NasType type) {
  simdjson::dom::object root;
  if (reply.get(root)) return false;
  for (auto [key, value] : root) {
    switch (type) {
      case NasType::qb:
        if (key == "full_update") {
          bool full = false;
          return !value.get(full) && full;
        }
        break;
      case NasType::tr:
        if (key == "arguments") {
          simdjson::dom::object args;
          if (value.get(args)) return false;
          for (auto [k, v] : args) {
            if (k == "removed") return false;
          }
          return true;
        }
        break;
      case NasType::aria2:
        if (key == "result") return value.is_array();
        break;
    }
  }
  return false;
}

}  // namespace

PreparedList prepareTorrentList(const ReplyData& data, const ListSource& source) {
  const auto* doc = std::get_if<ReplyDocumentPtr>(&data);
  if (!doc || !*doc || !replacesWhole((*doc)->root(), source.type)) return nullptr;
  auto update = convertTorrentList((*doc)->root(), source, {}, TmpModel(), nullptr);
  if (!update) return nullptr;
  return std::make_shared<const ListUpdate>(std::move(*update));
}

}  // namespace TorrentList
