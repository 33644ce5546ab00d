#include "isolate/reply_document.h"

std::shared_ptr<const ReplyDocument> ReplyDocument::parse(const QByteArray& body, QString* error) {
  // One parser per thread: its buffers are reused, the document owns the result.
  thread_local simdjson::dom::parser parser;
  std::shared_ptr<ReplyDocument> doc(new ReplyDocument());
  simdjson::padded_string padded(body.constData(), std::size_t(body.size()));
  auto result = parser.parse_into_document(doc->doc_, padded);
  if (result.error()) {
    if (error) *error = QString::fromLatin1(simdjson::error_message(result.error()));
    return nullptr;
  }
  doc->bodySize_ = body.size();
  return doc;
}

QString ReplyDocument::toText() const {
  return QString::fromStdString(simdjson::minify(doc_.root()));
}
