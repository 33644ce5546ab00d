/*
 * Converts a match to JSON and back under the same keys, with toJson() writing what toMap()
 * builds. The status message is left out, so a match that carries one does not compare equal after
 * a round trip.
 */
#include "data_model/tmdb_task.h"

using namespace jsonio;

Json TMDBTask::toMap() const {
  return Json{{"id", nullableInt(id)},        {"name", text(name)},
              {"title", text(title)},         {"poster", text(poster)},
              {"backdrop", text(backdrop)},   {"releaseData", nullableText(releaseData)},
              {"mediaType", text(mediaType)}, {"overview", text(overview)}};
}

QString TMDBTask::toJson() const {
  return dump(toMap());
}

TMDBTask TMDBTask::fromMap(const Json& json) {
  TMDBTask t;
  t.id = optNullableInt(json, "id");
  // These four must be present; the other members may be missing.
  t.name = requireText(json, "name");
  t.title = requireText(json, "title");
  t.poster = requireText(json, "poster");
  t.backdrop = requireText(json, "backdrop");
  t.releaseData = optNullableText(json, "releaseData");
  t.mediaType = optText(json, "mediaType");
  t.overview = optText(json, "overview");
  return t;
}
