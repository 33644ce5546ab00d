// Feed documents: read as RSS 2.0, or refused with a message; every item's description, as the
// item page shows it, cleaned.
#include "data_model/rss_parser.h"
#include "func/html_clean.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
  const RssParser::Result parsed = RssParser::parse(body);
  if (const auto* failure = std::get_if<RssParser::Failure>(&parsed)) {
    fuzz::check(!failure->message.isEmpty(), "a feed refused without a message");
    return 0;
  }
  for (const RssItem& item : std::get<QList<RssItem>>(parsed)) {
    if (item.enclosure) fuzz::check(item.enclosure->length >= 0, "a negative enclosure length");
    if (item.description) fuzz::checkCleanHtml(HtmlClean::clean(*item.description));
  }
  return 0;
}
