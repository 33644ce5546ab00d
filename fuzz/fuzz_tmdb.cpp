// Movie-database search replies: the results in order, or the one failure placeholder; a reply
// reads alike with its repeated keys reduced, and no image address leaves the image host.
#include "data/tmdb_search.h"
#include "fuzz_support.h"

namespace {

const QString kTitle = QStringLiteral("Some.Movie.2020");
const QString kImageBase = QStringLiteral("https://images.example");

// Turns the outcome into one text so that two readings can be compared as strings. Each result
// adds its JSON and a newline, so a changed order shows as a difference too; a failure adds
// "failure: " and its message instead.
std::string reading(const QByteArray& body) {
  const QList<TMDBTask> found = TmdbSearch::readResults(body, kTitle);
  std::string out;
  for (const TMDBTask& t : found) {
    fuzz::check(t.name == kTitle, "a result not named after its task");
    if (t.statusMessage) {
      fuzz::check(found.size() == 1, "a failure placeholder among results");
      fuzz::check(!t.statusMessage->isEmpty(), "a failure without a message");
      out += "failure: " + t.statusMessage->toStdString();
      continue;
    }
    // Both paths come from the reply, so they may hold anything. When imageUrl gives no address
    // there is nothing to check.
    for (const QString& path : {t.poster, t.backdrop}) {
      if (const auto url = TmdbSearch::imageUrl(kImageBase, path)) {
        fuzz::check(url->startsWith(kImageBase + QStringLiteral("/t/p/w500/")) &&
                        !url->contains(QStringLiteral("..")),
                    "an image address off the image host");
      }
    }
    out += t.toJson().toStdString() + '\n';
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
  // Read before the JSON test below, so that input which is not JSON also goes through the reader
  // and its checks. Only the comparison needs a parsed document.
  const std::string first = reading(body);
  const ReplyDocumentPtr doc = fuzz::parse(data, size);
  if (!doc) return 0;
  const std::string reduced = fuzz::lastMembersOnly(doc->root());
  fuzz::check(reading(QByteArray::fromStdString(reduced)) == first,
              "a repeated key changes the search results");
  return 0;
}
