/*
 * Converts a server to and from its full JSON form and makes the two kinds of copy. A copy from
 * copyWith points to the same auth and tmp, so a change made through one is seen by the other,
 * while deepCopy allocates new ones.
 */
#include "model/nas_model.h"

using namespace jsonio;

Json NasModel::toJson() const {
  // The type is written as its index, so reordering NasType would change the meaning of entries
  // already written.
  return Json{{"uuid", text(uuid)}, {"title", text(title)},   {"type", int(type)},
              {"url", text(url)},   {"auth", auth->toJson()}, {"token", text(token)},
              {"enabled", enabled}, {"deleted", deleted}};
}

QString NasModel::toRawJson() const {
  return dump(toJson());
}

NasModel NasModel::fromJson(const Json& json) {
  NasModel m;
  m.uuid = requireText(json, "uuid");
  m.title = requireText(json, "title");
  // Without an index the type becomes 0, which is tr.
  m.type = NasType(optIndex(json, "type", nasTypeNames.count()).value_or(0));
  m.url = requireText(json, "url");
  m.auth = std::make_shared<AuthModel>(AuthModel::fromJson(requireObject(json, "auth")));
  // When tmp is absent, the fresh record from the member's initializer stays, so the pointer is
  // not null.
  if (const Json* tmp = optObject(json, "tmp")) {
    m.tmp = std::make_shared<TmpModel>(TmpModel::fromJson(*tmp));
  }
  m.token = requireText(json, "token");
  m.enabled = optBool(json, "enabled", true);
  m.deleted = optBool(json, "deleted", false);
  return m;
}

NasModel NasModel::fromRawJson(const QString& text) {
  return fromJson(parseObject(text));
}

NasModel NasModel::copyWith(std::optional<bool> enabled_, std::optional<QString> uuid_) const {
  NasModel m = *this;
  if (enabled_) m.enabled = *enabled_;
  if (uuid_) m.uuid = *uuid_;
  return m;
}

NasModel NasModel::deepCopy() const {
  NasModel m = *this;
  // Both pointers are dereferenced and must not be null.
  m.auth = std::make_shared<AuthModel>(*auth);
  m.tmp = std::make_shared<TmpModel>(*tmp);
  return m;
}
