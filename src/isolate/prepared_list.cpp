#include "isolate/prepared_list.h"

#include "data_model/reply_read.h"

namespace TorrentList {

namespace {

/// Whether a reply replaces the server's list whole; reads only the members that decide it, and
/// a repeated key by its last member, as the conversions do.
bool replacesWhole(simdjson::dom::element reply, NasType type) {
  using replyread::FieldTable;
  using replyread::Members;
  static const FieldTable qbTable{"full_update"};
  static const FieldTable trTable{"arguments"};
  static const FieldTable trArguments{"removed"};
  static const FieldTable aria2Table{"result"};
  simdjson::dom::object root;
  if (reply.get(root)) return false;
  switch (type) {
    case NasType::qb: {
      const auto full = Members(root, qbTable).get(0);
      bool value = false;
      return full && !full->get(value) && value;
    }
    case NasType::tr: {
      const auto arguments = Members(root, trTable).get(0);
      simdjson::dom::object args;
      return arguments && !arguments->get(args) && !Members(args, trArguments).has(0);
    }
    case NasType::aria2: {
      const auto result = Members(root, aria2Table).get(0);
      return result && result->is_array();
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
