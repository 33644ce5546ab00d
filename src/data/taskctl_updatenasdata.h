#pragma once
// A server's totals (speeds, free space, default folder, global limits) into its runtime record.

#include "isolate/downloader_msg.h"
#include "model/nas_model.h"

#include <simdjson.h>

#include <optional>

namespace UpdateNasData {

/// The record `tmp` with the values `reply` carries; every value it does not carry is kept.
/// Pure, any thread. None, with the reason in `error`, when a member has another type than
/// expected.
std::optional<TmpModel> convertNasData(simdjson::dom::element reply, NasType type,
                                       const TmpModel& tmp, QString* error);

/// Handles one `nasData` message of server `nas`: writes the values into `nas.tmp` (the record
/// itself, shared with the copies of `nas`) and returns `nas`. A message without data returns
/// `nas` unchanged. A reply that does not convert goes to the debug log, changes nothing and
/// returns none: no notification should follow.
std::optional<NasModel> updateNasData(const ReplyData& data, const NasModel& nas);

}  // namespace UpdateNasData
