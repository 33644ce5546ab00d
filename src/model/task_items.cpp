/*
 * Maps the list items of a task, and a server's categories, to JSON, and reads trackers and peers
 * back. Both directions use the same key names, so a key renamed in toJson must be renamed in
 * fromJson as well. Files and categories are only written here. TaskModel::toJson calls these
 * writers for each element of its lists.
 */
#include "model/task_items.h"

using namespace jsonio;

Json TrackerModel::toJson() const {
  return Json{{"announce", text(announce)},
              {"announceState", announceState},
              {"downloadCount", downloadCount},
              {"lastAnnounceSucceeded", lastAnnounceSucceeded},
              {"host", text(host)},
              {"id", id},
              {"lastAnnouncePeerCount", lastAnnouncePeerCount},
              {"lastAnnounceResult", text(lastAnnounceResult)},
              {"leecherCount", leecherCount},
              {"seederCount", seederCount},
              {"tier", tier}};
}

// There are no defaults for absent keys, so a partial element is not turned into a tracker with
// zero counts. Keys that aren't named here are ignored.
TrackerModel TrackerModel::fromJson(const Json& json) {
  TrackerModel m;
  m.announce = requireText(json, "announce");
  // The state stays a plain number and is not checked against a set of known values.
  m.announceState = requireInt(json, "announceState");
  m.downloadCount = requireInt(json, "downloadCount");
  m.lastAnnounceSucceeded = requireBool(json, "lastAnnounceSucceeded");
  m.host = requireText(json, "host");
  m.id = requireInt(json, "id");
  m.lastAnnouncePeerCount = requireInt(json, "lastAnnouncePeerCount");
  m.lastAnnounceResult = requireText(json, "lastAnnounceResult");
  m.leecherCount = requireInt(json, "leecherCount");
  m.seederCount = requireInt(json, "seederCount");
  m.tier = requireInt(json, "tier");
  return m;
}

Json PeerModel::toJson() const {
  return Json{{"address", text(address)},
              {"clientName", text(clientName)},
              {"flagStr", text(flagStr)},
              {"isDownloadingFrom", isDownloadingFrom},
              {"isUTP", isUTP},
              {"isUploadingTo", isUploadingTo},
              {"port", port},
              {"progress", progress},
              {"rateToClient", rateToClient},
              {"rateToPeer", rateToPeer}};
}

// As with trackers, a peer is filled in a local object, so a failed read hands no half-filled peer
// to the caller.
PeerModel PeerModel::fromJson(const Json& json) {
  PeerModel m;
  m.address = requireText(json, "address");
  m.clientName = requireText(json, "clientName");
  m.flagStr = requireText(json, "flagStr");
  m.isDownloadingFrom = requireBool(json, "isDownloadingFrom");
  m.isUTP = requireBool(json, "isUTP");
  m.isUploadingTo = requireBool(json, "isUploadingTo");
  m.port = requireInt(json, "port");
  // Progress is the one fraction among the peer's numbers; the port and both rates are integers.
  m.progress = requireReal(json, "progress");
  m.rateToClient = requireInt(json, "rateToClient");
  m.rateToPeer = requireInt(json, "rateToPeer");
  return m;
}

// The priority goes out as text, so Priority::normal is written as "normal" and not as its index
// 2.
Json FileStatModel::toJson() const {
  return Json{{"id", id},
              {"name", text(name)},
              {"progress", progress},
              {"size", size},
              {"priority", priorityNames.name(priority)}};
}

Json Category::toJson() const {
  return Json{{"name", text(name)}, {"savePath", text(savePath)}};
}
