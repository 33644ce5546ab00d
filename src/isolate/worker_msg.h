#pragma once
// The envelope of every message between the interface and a worker, and the operation request
// that is also its own answer. All of them are values: each side receives its own copy.

#include "data_model/global_config.h"
#include "data_model/json_read.h"
#include "isolate/downloader_msg.h"
#include "isolate/worker_enums.h"
#include "model/nas_model.h"

#include <QString>
#include <memory>
#include <optional>
#include <variant>

namespace TorrentList {
struct ListUpdate;
}

/// The address of a message port in the interface thread's hub.
using PortId = quint64;

struct MissionDataModel {
  /// The requester's reply port; none on a reload request and on answers.
  std::optional<PortId> sendPort;
  MissionType type = MissionType::taskDetail;
  /// In a request the argument map ("uuids", "additionalTr", "additionalQb", "additionalAria2",
  /// or "uuid", or "fullUpdate"); in an answer the DownloaderMsg of the operation.
  std::variant<Json, DownloaderMsg> data = Json::object();

  const Json* arguments() const { return std::get_if<Json>(&data); }
  const DownloaderMsg* answer() const { return std::get_if<DownloaderMsg>(&data); }
};

/// A reply port receives either an answer or a bare text when the operation cannot run.
using MissionReply = std::variant<MissionDataModel, QString>;

struct WorkerMsg {
  using Data = std::variant<std::monostate, NasModel, GlobalConfig, PortId, QString, ReplyData,
                            MissionDataModel>;

  WorkerMsg() = default;
  WorkerMsg(WorkerMsgType type, Data data = {}, std::optional<DownloaderAction> action = {})
      : type(type), data(std::move(data)), action(action) {}

  WorkerMsgType type = WorkerMsgType::created;
  /// reloadNas and setNasConf: NasModel; reloadGlobalConf, setGlobalConf and start: GlobalConfig;
  /// created: the worker's inbox; nasErr, loggedIn and snackErr: a text; dioData: the reply body;
  /// mission: the request.
  Data data;
  std::optional<DownloaderAction> action;
  /// dioData of a task list that replaces the server's list whole: the list already converted in
  /// the worker, so the interface thread only swaps it in. None when the interface converts.
  std::shared_ptr<const TorrentList::ListUpdate> preparedList;
};
