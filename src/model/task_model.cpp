/*
 * Writes a task as one nested JSON object and makes changed copies of it. Since shared records are
 * const, a change goes through copyWith: the caller fills the wanted members of Changes and gets a
 * new task, while the old one stays as it was.
 */
#include "model/task_model.h"

using namespace jsonio;

// The JSON type keeps the two kinds of id apart: the number 7 is written as 7, the text "7" as a
// string.
Json taskIdJson(const TaskId& id) {
  if (const auto* number = std::get_if<qint64>(&id)) return Json(*number);
  return text(std::get<QString>(id));
}

// Here the kinds merge: the number 7 and the text "7" give the same result.
QString taskIdText(const TaskId& id) {
  if (const auto* number = std::get_if<qint64>(&id)) return QString::number(*number);
  return std::get<QString>(id);
}

template <typename Item>
static Json listJson(const QList<Item>& items) {
  Json list = Json::array();
  for (const Item& item : items) list.push_back(item.toJson());
  return list;
}

// The key names are uneven in case and spelling ("Status", "DateModel", "NasUUID"), and readers
// must match them exactly. An absent limitModel is written as null, which differs from limits
// whose fields are empty.
Json TaskModel::toJson() const {
  return Json{{"uuid", taskIdJson(uuid)},
              {"hash", text(hash)},
              {"id", id},
              {"gid", text(gid)},
              {"title", text(title)},
              {"priority", priority},
              {"Status", torrentStatusNames.name(status)},
              {"sizeModel", sizeModel.toJson()},
              {"fileModel", fileModel.toJson()},
              {"trackers", listJson(trackers)},
              {"tags", textList(tags)},
              {"files", listJson(files)},
              {"peers", listJson(peers)},
              {"category", text(category)},
              {"DateModel", dateModel.toJson()},
              {"magentUri", nullableText(magentUri)},
              {"ratioModel", ratioModel.toJson()},
              {"SpeedModel", speedModel.toJson()},
              {"limitModel", limitModel ? limitModel->toJson() : Json(nullptr)},
              {"MsgModel", msgModel.toJson()},
              {"NasUUID", text(nasUUID)},
              {"isFuZhong", isFuZhong}};
}

// An empty member of Changes means keep, so limitModel and magentUri can be replaced but not reset
// to none. An empty list that is set does clear the old one. The ids, hash, nasUUID, msgModel and
// isFuZhong have no member in Changes and carry over.
TaskModel TaskModel::copyWith(const Changes& c) const {
  TaskModel t = *this;
  if (c.category) t.category = *c.category;
  if (c.dateModel) t.dateModel = *c.dateModel;
  if (c.fileModel) t.fileModel = *c.fileModel;
  if (c.files) t.files = *c.files;
  if (c.limitModel) t.limitModel = *c.limitModel;
  if (c.magentUri) t.magentUri = *c.magentUri;
  if (c.peers) t.peers = *c.peers;
  if (c.priority) t.priority = *c.priority;
  if (c.ratioModel) t.ratioModel = *c.ratioModel;
  if (c.sizeModel) t.sizeModel = *c.sizeModel;
  if (c.speedModel) t.speedModel = *c.speedModel;
  if (c.status) t.status = *c.status;
  if (c.tags) t.tags = *c.tags;
  if (c.title) t.title = *c.title;
  if (c.trackers) t.trackers = *c.trackers;
  return t;
}
