/*
 * Converts the totals replies of three kinds of download server into one common runtime record.
 * `updateNasData` checks that the message holds a parsed document, then `convertNasData` copies
 * the current record and lets the reader for the server's kind overwrite the values it finds. Each
 * reader matches members against static name tables. A member of the wrong type throws out of the
 * reader, and the half-filled copy is dropped, so the shared record takes a reply in full or not
 * at all.
 */
#include "data/taskctl_updatenasdata.h"

#include "data_model/reply_read.h"
#include "platform/log.h"

using namespace replyread;

namespace UpdateNasData {

namespace {

/// The one member of the reply that carries the values; a repeated key by its last member.
std::optional<Element> carrier(Element reply, const FieldTable& table) {
  // Id 0 is the first name of the table; both callers pass a table of one name.
  return Members(object(reply, "reply"), table).get(0);
}

void trTotals(Element reply, TmpModel& t) {
  // The ids are positions in `table`, so both lists must keep the same order: `altEnabled` is 10
  // and "alt-speed-enabled" is the eleventh name. An entry added to just one of them would send
  // values to the wrong fields.
  enum { diskFree, dl, up, dir, upLimit, dlLimit, altUp, altDl, upLimited, dlLimited, altEnabled };
  static const FieldTable replyTable{"arguments"};
  static const FieldTable table{"download-dir-free-space",
                                "downloadSpeed",
                                "uploadSpeed",
                                "download-dir",
                                "speed-limit-up",
                                "speed-limit-down",
                                "alt-speed-up",
                                "alt-speed-down",
                                "speed-limit-up-enabled",
                                "speed-limit-down-enabled",
                                "alt-speed-enabled"};
  const auto args = carrier(reply, replyTable);
  // A missing "arguments" is no error: the conversion succeeds with the values already held.
  if (!args) return;
  Members(object(*args, "arguments"), table).each([&](int id, Element v) {
    const std::string_view k = table.name(id);
    switch (id) {
      case diskFree:
        t.size.free = TmpModel::heldFreeSpace(integer(v, k));
        break;
      case dl:
        t.speed.dl = nonNegative(integer(v, k));
        break;
      case up:
        t.speed.up = nonNegative(integer(v, k));
        break;
      case dir:
        t.defaultSavePath = text(v, k);
        break;
      case upLimit:
        t.limit.upSpeed = wholeNumber(v, k);
        break;
      case dlLimit:
        t.limit.dlSpeed = wholeNumber(v, k);
        break;
      case altUp:
        t.limit.altUpSpeed = integer(v, k);
        break;
      case altDl:
        t.limit.altDlSpeed = integer(v, k);
        break;
      case upLimited:
        // The switch is held apart from the limit: a limit of 100 with the switch off gives
        // `upSpeed` 100 and `uploadLimited` false.
        t.limit.uploadLimited = boolean(v, k);
        break;
      case dlLimited:
        t.limit.downloadLimited = boolean(v, k);
        break;
      case altEnabled:
        t.limit.altSpeedEnabled = boolean(v, k);
        break;
    }
  });
}

void qbServerState(Element state, TmpModel& t) {
  enum { diskFree, dl, up, altEnabled };
  static const FieldTable table{"free_space_on_disk", "dl_info_speed", "up_info_speed",
                                "use_alt_speed_limits"};
  Members(object(state, "server_state"), table).each([&](int id, Element v) {
    const std::string_view k = table.name(id);
    switch (id) {
      case diskFree:
        t.size.free = TmpModel::heldFreeSpace(integer(v, k));
        break;
      case dl:
        t.speed.dl = nonNegative(integer(v, k));
        break;
      case up:
        t.speed.up = nonNegative(integer(v, k));
        break;
      case altEnabled:
        t.limit.altSpeedEnabled = boolean(v, k);
        break;
    }
  });
}

// Speeds and free space come from the nested "server_state", the folder and the limits from the
// top level; a reply with just one of these groups updates that group alone.
void qbTotals(Element reply, TmpModel& t) {
  enum { serverState, savePath, upLimit, dlLimit, altUp, altDl };
  static const FieldTable table{"server_state", "save_path",    "up_limit",
                                "dl_limit",     "alt_up_limit", "alt_dl_limit"};
  Members(object(reply, "reply"), table).each([&](int id, Element v) {
    const std::string_view k = table.name(id);
    switch (id) {
      case serverState:
        // Writes into the same copy; a type error in the nested object ends the outer walk too.
        qbServerState(v, t);
        break;
      case savePath:
        t.defaultSavePath = text(v, k);
        break;
      case upLimit:
        t.limit.upSpeed = integer(v, k);
        break;
      case dlLimit:
        t.limit.dlSpeed = integer(v, k);
        break;
      case altUp:
        t.limit.altUpSpeed = integer(v, k);
        break;
      case altDl:
        t.limit.altDlSpeed = integer(v, k);
        break;
    }
  });
}

template <typename Field>
void setDecimal(Field& field, Element v, std::string_view what) {
  // aria2 sends numbers as strings: "2048" is stored as 2048, and text that `decimal` cannot read
  // leaves the field as it was.
  if (const auto n = decimal(rawText(v, what))) field = *n;
}

void aria2Totals(Element reply, TmpModel& t) {
  enum { dl, up, dir, upLimit, dlLimit, altUp, altDl };
  static const FieldTable replyTable{"result"};
  static const FieldTable table{"downloadSpeed",
                                "uploadSpeed",
                                "dir",
                                "max-overall-upload-limit",
                                "max-overall-download-limit",
                                "max-upload-limit",
                                "max-download-limit"};
  // The table has no name for free space, so the value held before is overwritten with -1, even
  // when "result" is missing.
  t.size.free = -1;
  const auto result = carrier(reply, replyTable);
  if (!result) return;
  Members(object(*result, "result"), table).each([&](int id, Element v) {
    const std::string_view k = table.name(id);
    switch (id) {
      case dl:
        setDecimal(t.speed.dl, v, k);
        // Applied to the field after the write, because `setDecimal` stores the number as read.
        t.speed.dl = nonNegative(t.speed.dl);
        break;
      case up:
        setDecimal(t.speed.up, v, k);
        t.speed.up = nonNegative(t.speed.up);
        break;
      case dir:
        t.defaultSavePath = text(v, k);
        break;
      case upLimit:
        setDecimal(t.limit.upSpeed, v, k);
        break;
      case dlLimit:
        setDecimal(t.limit.dlSpeed, v, k);
        break;
      // For aria2 the `alt` fields carry the per-download limits, not a second global pair.
      case altUp:
        setDecimal(t.limit.altUpSpeed, v, k);
        break;
      case altDl:
        setDecimal(t.limit.altDlSpeed, v, k);
        break;
    }
  });
}

}  // namespace

std::optional<TmpModel> convertNasData(Element reply, NasType type, const TmpModel& tmp,
                                       QString* error) {
  // The readers write while they walk, so they get a copy: if the speed is read and the folder
  // then throws, `tmp` still has its old speed.
  TmpModel t = tmp;
  try {
    switch (type) {
      case NasType::tr:
        trTotals(reply, t);
        break;
      case NasType::qb:
        qbTotals(reply, t);
        break;
      case NasType::aria2:
        aria2Totals(reply, t);
        break;
    }
  } catch (const ReplyReadError& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return std::nullopt;
  }
  return t;
}

std::optional<NasModel> updateNasData(const ReplyData& data, const NasModel& nas) {
  // Tested before the document, since a message without data is not a failed reply: the caller
  // still gets a record and notifies.
  if (std::holds_alternative<std::monostate>(data)) return nas;
  const auto* doc = std::get_if<ReplyDocumentPtr>(&data);
  if (!doc || !*doc) {
    qCDebug(logState) << "Totals of" << nas.title << "dropped: the reply is not JSON.";
    return std::nullopt;
  }
  QString error;
  auto tmp = convertNasData((*doc)->root(), nas.type, *nas.tmp, &error);
  if (!tmp) {
    qCDebug(logState) << "Totals of" << nas.title << "dropped:" << error;
    return std::nullopt;
  }
  *nas.tmp = std::move(*tmp);
  // The returned copy shares the `tmp` pointer, which `dioDataReceived` then puts into the
  // `nasList` entry.
  return nas;
}

}  // namespace UpdateNasData
