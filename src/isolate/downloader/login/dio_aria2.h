#pragma once

#include "isolate/downloader/downloader.h"

#include <optional>

class Aria2;

namespace Login {

/// One JSON-RPC request to "/jsonrpc". `map` may hold "params" (an array) and "id" (a text). With
/// `batch` set, the batch (a list of call objects) is the body instead: the answer's data is the
/// reply, a batch whose every call failed has the messages as error, and one whose calls failed
/// in part has the partial-failure note as `ok`; either way the answer counts the calls and
/// names each failed one by its id with its message. With `repeatCheck`, a single call's answer
/// carries the print of its body, and is `repeated`, with no data, when that is the known body.
void dioAria2(Aria2& client, const Json& map, const QString& method, Downloader::Done done,
              std::optional<Json> batch = std::nullopt,
              std::optional<RepeatCheck> repeatCheck = std::nullopt);

/// A call object of a batch: {"jsonrpc": "2.0", "id", "method", "params"}.
Json callObject(const QString& id, const QString& method, Json params);

/// The partial-failure note of a batch, before the list of messages.
inline constexpr const char* kPartialFailureNote = "任务完成，但有部分失败：";

}  // namespace Login
