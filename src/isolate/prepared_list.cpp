/*
 * Looks at a few members of a reply to decide whether its task list is converted here, converts
 * it, and builds the smaller reply that travels beside it. shapeOf makes that choice for
 * prepareTorrentList and also answers mergesIntoList. A reply that yields no list keeps its data
 * untouched.
 */
#include "isolate/prepared_list.h"

#include "data_model/reply_read.h"
#include "isolate/sent_list.h"

namespace TorrentList {

namespace {

// A list of recently active torrents that names this many is converted ahead too: after a
// daemon restart it holds the whole list.
constexpr std::size_t manyTasks = 1000;

enum class Shape { whole, manyRecentlyActive, other };

/// How a reply changes the server's list; reads only the members that decide it, and a
/// repeated key by its last member, as the conversions do.
Shape shapeOf(simdjson::dom::element reply, NasType type) {
  using replyread::FieldTable;
  using replyread::Members;
  // A key's position in its table is the index passed to `get` and `has` below, so the two must
  // change together.
  static const FieldTable qbTable{"full_update"};
  static const FieldTable trTable{"arguments"};
  static const FieldTable trArguments{"removed", "torrents"};
  static const FieldTable aria2Table{"result"};
  simdjson::dom::object root;
  // simdjson's `get` returns an error code, so true here means the reply is not an object.
  if (reply.get(root)) return Shape::other;
  switch (type) {
    case NasType::qb: {
      const auto full = Members(root, qbTable).get(0);
      bool value = false;
      return full && !full->get(value) && value ? Shape::whole : Shape::other;
    }
    case NasType::tr: {
      const auto arguments = Members(root, trTable).get(0);
      simdjson::dom::object args;
      if (!arguments || arguments->get(args)) return Shape::other;
      const Members members(args, trArguments);
      // The presence of `removed` marks a recently active reply; without it the list counts as
      // whole, however short.
      if (!members.has(0)) return Shape::whole;
      simdjson::dom::array torrents;
      const auto list = members.get(1);
      // With 999 torrents the reply stays `other`; with 1000 it is converted here.
      const bool many = list && !list->get(torrents) && torrents.size() >= manyTasks;
      return many ? Shape::manyRecentlyActive : Shape::other;
    }
    case NasType::aria2: {
      const auto result = Members(root, aria2Table).get(0);
      return result && result->is_array() ? Shape::whole : Shape::other;
    }
  }
  return Shape::other;
}

}  // namespace

// `kept` takes part for whole lists alone: a recently active list names just some tasks and leaves
// it as it was.
PreparedList prepareTorrentList(const ReplyData& data, const ListSource& source, SentList* kept) {
  const auto* doc = std::get_if<ReplyDocumentPtr>(&data);
  if (!doc || !*doc) return nullptr;
  std::optional<ListUpdate> update;
  switch (shapeOf((*doc)->root(), source.type)) {
    case Shape::whole:
      update = convertTorrentList((*doc)->root(), source, {}, TmpModel(), nullptr);
      if (update && kept) kept->share(*update);
      break;
    case Shape::manyRecentlyActive:
      update = convertRecentlyActive((*doc)->root(), source, nullptr);
      break;
    case Shape::other:
      break;
  }
  if (!update) return nullptr;
  return std::make_shared<const ListUpdate>(std::move(*update));
}

PreparedReply prepareReply(const ReplyData& data, const ListSource& source, SentList* kept) {
  PreparedReply reply{data, prepareTorrentList(data, source, kept)};
  if (!reply.list) return reply;
  // `std::get` cannot throw here: a list exists only if `data` held a non-null document.
  reply.data = withoutList(*std::get<ReplyDocumentPtr>(data), source.type);
  return reply;
}

// Whatever is not whole counts as merging, even an aria2 reply whose `result` is not an array.
bool mergesIntoList(const ReplyDocument& reply, NasType kind) {
  return shapeOf(reply.root(), kind) != Shape::whole;
}

// For qBittorrent, {"rid":7,"full_update":true,"torrents":{}} becomes {"rid":7,"full_update":true}
// and still reads as whole. Transmission and aria2 replies lose the member shapeOf reads, so ask
// mergesIntoList about the original reply.
ReplyData withoutList(const ReplyDocument& doc, NasType kind) {
  switch (kind) {
    case NasType::qb:
      return ReplyDocument::without(doc.root(), {"torrents", "trackers", "categories", "tags"});
    case NasType::tr:
      return ReplyDocument::without(doc.root(), {"arguments"});
    case NasType::aria2:
      return ReplyDocument::without(doc.root(), {"result"});
  }
  return ReplyData();
}

}  // namespace TorrentList
