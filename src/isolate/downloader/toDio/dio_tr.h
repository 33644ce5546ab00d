#pragma once

#include "isolate/downloader/downloader.h"

class Transmission;

namespace DioTr {

/// What a 409 reply (a new session id) does to a call.
enum class On409 {
  /// Store the new id and send the same call once more; a second 409 completes as below.
  resendOnce,
  /// Store the new id and complete with "Get session id successed", no error and no data.
  complete,
};

/// One RPC call: {"method", "arguments", "tag": ""} posted to "/rpc".
void dioTr(Transmission& client, const Json& arguments, const QString& method,
           Downloader::Done done, On409 on409 = On409::resendOnce);

}  // namespace DioTr
