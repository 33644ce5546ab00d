/*
 * Converts the settings tree to and from JSON with one toJson and fromJson pair per struct,
 * GlobalConfig calling down into its parts. Members read through the require functions have to be
 * there, while the opt ones name their default at the call. Enum values are stored as positions,
 * so the order of the enumerators is part of the stored form. Numbers are kept as read; limits are
 * applied later by the safe getters of the structs.
 */
#include "data_model/global_config.h"

using namespace jsonio;

Json HttpConf::toJson() const {
  return Json{{"timeout", timeout}, {"maxLoginRetry", maxLoginRetry}};
}

HttpConf HttpConf::fromJson(const Json& json) {
  // The values are matched to the fields by position, so this order must follow the struct. The 3
  // repeats the field's initializer there; change both together.
  return HttpConf{requireInt(json, "timeout"), optInt(json, "maxLoginRetry", 3)};
}

Json Refresh::toJson() const {
  return Json{{"showProgress", showProgress},
              {"taskListAuto", taskListAuto},
              {"duration", duration},
              {"durationInTaskDetail", durationInTaskDetail},
              {"fileThresholdRatio", fileThresholdRatio},
              {"fileThreshold", fileThreshold}};
}

Refresh Refresh::fromJson(const Json& json) {
  Refresh r;
  r.showProgress = requireBool(json, "showProgress");
  r.taskListAuto = requireBool(json, "taskListAuto");
  r.duration = requireInt(json, "duration");
  // These defaults repeat the initializers in the struct. If they drifted apart, a fresh Refresh
  // would differ from one read from settings that lack the members.
  r.durationInTaskDetail = optInt(json, "durationInTaskDetail", 2);
  r.fileThresholdRatio = optInt(json, "fileThresholdRatio", 1000);
  r.fileThreshold = optInt(json, "fileThreshold", 200);
  return r;
}

Json Allow::toJson() const {
  return Json{{"server", server}, {"tag", tag}, {"category", category}};
}

Allow Allow::fromJson(const Json& json) {
  // Three booleans filled by position: swapping two would still compile and mix up the settings.
  return Allow{requireBool(json, "server"), requireBool(json, "tag"),
               requireBool(json, "category")};
}

// FilterStatus::checking is written as 2; no value is written as null, so the member is still
// present.
template <typename Enum>
static Json nullableIndex(const std::optional<Enum>& value) {
  return value ? Json(int(*value)) : Json(nullptr);
}

Json Filter::toJson() const {
  // Starts as an explicit array so that an empty selection is written as [] and not as null, which
  // is not the list fromJson expects.
  Json selected = Json::array();
  for (FilterStatus s : seletedStatus) selected.push_back(int(s));
  return Json{{"allow", allow.toJson()},
              {"status", nullableIndex(status)},
              {"path", text(path)},
              {"tag", text(tag)},
              {"category", text(category)},
              {"tracker", text(tracker)},
              {"sortStatus", nullableIndex(sortStatus)},
              {"descSort", descSort},
              {"showTopFilterBtn", showTopFilterBtn},
              {"useNavFilterBtn", useNavFilterBtn},
              {"seletedStatus", selected},
              {"paths", textList(paths)},
              {"tags", textList(tags)},
              {"categories", textList(categories)},
              {"trackers", textList(trackers)}};
}

Filter Filter::fromJson(const Json& json) {
  Filter f;
  f.allow = Allow::fromJson(requireObject(json, "allow"));
  // The number of names is the limit for the index: FilterStatus has 8, so 0 to 7 each name a
  // status.
  if (auto i = optIndex(json, "status", filterStatusNames.count(), true))
    f.status = FilterStatus(*i);
  f.path = optText(json, "path");
  f.tag = optText(json, "tag");
  f.category = optText(json, "category");
  f.tracker = optText(json, "tracker");
  if (auto i = optIndex(json, "sortStatus", sortStatusNames.count(), true)) {
    f.sortStatus = SortStatus(*i);
  }
  f.descSort = optBool(json, "descSort", false);
  f.showTopFilterBtn = optBool(json, "showTopFilterBtn", true);
  f.useNavFilterBtn = optBool(json, "useNavFilterBtn", false);
  // An absent member leaves the selection empty, but one that is not a list fails the whole read.
  if (const Json* selected = member(json, "seletedStatus")) {
    if (!selected->is_array()) throw JsonReadError("\"seletedStatus\": expected a list");
    for (const Json& e : *selected) {
      f.seletedStatus.append(
          FilterStatus(checkIndex(e, "seletedStatus", filterStatusNames.count())));
    }
  }
  f.paths = optTextList(json, "paths");
  f.tags = optTextList(json, "tags");
  f.categories = optTextList(json, "categories");
  f.trackers = optTextList(json, "trackers");
  return f;
}

// A change that is set replaces the field even when it is empty: an empty `tags` list clears the
// tags, while an unset one keeps them. Fields without an entry in Changes, such as status, path
// and sortStatus, carry over.
Filter Filter::copyWith(const Changes& c) const {
  Filter f = *this;
  if (c.categories) f.categories = *c.categories;
  if (c.descSort) f.descSort = *c.descSort;
  if (c.paths) f.paths = *c.paths;
  if (c.seletedStatus) f.seletedStatus = *c.seletedStatus;
  if (c.showTopFilterBtn) f.showTopFilterBtn = *c.showTopFilterBtn;
  if (c.tags) f.tags = *c.tags;
  if (c.trackers) f.trackers = *c.trackers;
  if (c.useNavFilterBtn) f.useNavFilterBtn = *c.useNavFilterBtn;
  return f;
}

Json Task::toJson() const {
  return Json{{"server", server},   {"tag", tag},     {"category", category}, {"path", path},
              {"tracker", tracker}, {"ratio", ratio}, {"error", error}};
}

Task Task::fromJson(const Json& json) {
  Task t;
  t.server = optBool(json, "server", true);
  t.tag = optBool(json, "tag", false);
  t.category = optBool(json, "category", false);
  t.path = optBool(json, "path", true);
  t.tracker = optBool(json, "tracker", false);
  t.ratio = optBool(json, "ratio", true);
  t.error = optBool(json, "error", true);
  return t;
}

Json Show::toJson() const {
  return Json{{"task", task.toJson()}, {"showRss", showRss}};
}

Show Show::fromJson(const Json& json) {
  // "task" itself is required, but its members are not: an empty "task" object without "showRss"
  // beside it reads as a default Show.
  return Show{Task::fromJson(requireObject(json, "task")), optBool(json, "showRss", true)};
}

Json GlobalConfig::toJson() const {
  return Json{{"httpConf", httpConf.toJson()}, {"refresh", refresh.toJson()},
              {"filter", filter.toJson()},     {"show", show.toJson()},
              {"themeColor", themeColor},      {"userLang", nullableIndex(userLang)}};
}

QString GlobalConfig::toRawJson() const {
  return dump(toJson());
}

// The four sections are required, while colour and language may be missing. trackersInView stays
// false here, and since == compares it too, settings saved with it true do not equal what is read
// back.
GlobalConfig GlobalConfig::fromJson(const Json& json) {
  GlobalConfig g;
  g.httpConf = HttpConf::fromJson(requireObject(json, "httpConf"));
  g.refresh = Refresh::fromJson(requireObject(json, "refresh"));
  g.filter = Filter::fromJson(requireObject(json, "filter"));
  g.show = Show::fromJson(requireObject(json, "show"));
  g.themeColor = optInt(json, "themeColor", 0);
  if (auto i = optIndex(json, "userLang", userLangNames.count())) g.userLang = UserLang(*i);
  return g;
}

GlobalConfig GlobalConfig::fromRawJson(const QString& text) {
  return fromJson(parseObject(text));
}
