// The cleaner of feed descriptions: whatever the HTML, what it keeps loads nothing and links only
// to web addresses, and cleaning that again changes nothing. Cleaned within a length, it is the
// start of the whole cleaned text, marked "…" where it was cut, and never longer.
#include "func/html_clean.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString whole = HtmlClean::clean(html);
  fuzz::checkCleanHtml(whole);
  // A length taken from the input, so that cuts fall everywhere.
  const qsizetype max = size ? qsizetype(data[0]) * 4 : 0;
  const QString cut = HtmlClean::clean(html, max);
  fuzz::check(cut.size() <= max, "cleaned HTML longer than asked");
  // No room at all leaves no room for the mark either.
  if (cut != whole && max > 0) {
    fuzz::check(cut.endsWith(u'…') && whole.startsWith(cut.chopped(1)),
                "cleaned HTML cut short is not the start of the whole, marked");
  }
  fuzz::checkCleanHtml(cut);
  return 0;
}
