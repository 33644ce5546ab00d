#pragma once
// Runs one callback-based client operation to its end in a test:
//   const DownloaderMsg msg = awaitMsg([&](auto done) { client.login(done); });

#include "isolate/downloader/downloader.h"

#include <QTest>
#include <optional>

inline DownloaderMsg awaitMsg(const std::function<void(Downloader::Done)>& start,
                              int timeoutMs = 30000) {
  auto out = std::make_shared<std::optional<DownloaderMsg>>();
  start([out](DownloaderMsg msg) { *out = std::move(msg); });
  if (!QTest::qWaitFor([&] { return out->has_value(); }, timeoutMs)) {
    return DownloaderMsg::error(QStringLiteral("test: no answer within the time limit"));
  }
  return **out;
}

/// The text of a message for test failure output.
inline QByteArray describe(const DownloaderMsg& msg) {
  return QByteArray::fromStdString(msg.toJson().dump());
}
