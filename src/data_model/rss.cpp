/*
 * Writes a feed source as JSON and reads it back under the same five keys.
 */
#include "data_model/rss.h"

using namespace jsonio;

Json Rss::toJson() const {
  return Json{{"id", text(id)},
              {"title", text(title)},
              {"url", text(url)},
              {"reminder", text(reminder)},
              {"enabled", enabled}};
}

QString Rss::toRawJson() const {
  return dump(toJson());
}

Rss Rss::fromJson(const Json& json) {
  // Values are positional: keep the order of Rss's members, as swapped texts still compile.
  return Rss{requireText(json, "id"), requireText(json, "title"), requireText(json, "url"),
             requireText(json, "reminder"), requireBool(json, "enabled")};
}
