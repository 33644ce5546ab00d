/*
 * Renders a request's result as one JSON object, with a document written out as text and a missing
 * status code given as null.
 */
#include "isolate/downloader_msg.h"

using namespace jsonio;

Json DownloaderMsg::toJson() const {
  QString dataText = QStringLiteral("null");
  if (const ReplyDocument* doc = document()) dataText = doc->toText();
  if (const QString* body = bodyText()) dataText = *body;
  return Json{{"err", nullableText(err)},
              {"ok", nullableText(ok)},
              {"data", text(dataText)},
              {"statusCode", statusCode ? Json(*statusCode) : Json(nullptr)}};
}
