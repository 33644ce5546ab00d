// The cleaner of feed descriptions: whatever the HTML, what it keeps loads nothing and links only
// to web addresses, and cleaning that again changes nothing.
#include "func/html_clean.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  fuzz::checkCleanHtml(HtmlClean::clean(html));
  return 0;
}
