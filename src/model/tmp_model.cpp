/*
 * Converts the four JSON parts of a server's runtime record; login state, save path, trackers,
 * categories and tags stay at their defaults after a read.
 */
#include "model/tmp_model.h"

#include <algorithm>

using namespace jsonio;

Json TmpModel::toJson() const {
  return Json{{"message", message.toJson()},
              {"size", size.toJson()},
              {"speed", speed.toJson()},
              {"limit", limit.toJson()}};
}

TmpModel TmpModel::fromJson(const Json& json) {
  const Json* m = optObject(json, "message");
  const Json* s = optObject(json, "size");
  const Json* sp = optObject(json, "speed");
  const Json* l = optObject(json, "limit");
  // The constructor takes the limit first, unlike the order of the keys above.
  TmpModel t(l ? LimitModel::fromJson(*l) : LimitModel{}, m ? MsgModel::fromJson(*m) : MsgModel{},
             s ? SizeModel::fromJson(*s) : SizeModel{},
             sp ? SpeedModel::fromJson(*sp) : SpeedModel{});
  // A free space of -5 becomes -1, but a missing size part leaves it at 0.
  t.size.free = heldFreeSpace(t.size.free);
  t.speed.up = std::max<qint64>(0, t.speed.up);
  t.speed.dl = std::max<qint64>(0, t.speed.dl);
  return t;
}
