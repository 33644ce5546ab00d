/*
 * Gives each enumeration a compile-time table of its value names, which EnumNames uses to turn a
 * value into text such as "WorkerMsgType.start" and a bare name back into its index. The tables
 * are read by the value's number, so an enumeration and its table must change together.
 */
#pragma once
// The enumerations of the messages between the interface and a worker.

#include "model/enum_text.h"

enum class WorkerMsgType {
  reloadNas,
  reloadGlobalConf,
  created,
  setGlobalConf,
  setNasConf,
  start,
  nasErr,
  loggedIn,
  snackErr,
  dioData,
  startWork,
  mission,
};
// The order must be that of the enumeration: start is 5, so name() returns names[5], "start". A
// value added without raising 12 would index past the array, and raising 12 without adding its
// name leaves a null pointer at the end.
inline constexpr EnumNames<WorkerMsgType, 12> workerMsgTypeNames{
    "WorkerMsgType",
    {"reloadNas", "reloadGlobalConf", "created", "setGlobalConf", "setNasConf", "start", "nasErr",
     "loggedIn", "snackErr", "dioData", "startWork", "mission"}};

enum class MissionType {
  taskDetail,
  taskTrackers,
  taskFiles,
  taskPeers,
  pauseAndStart,
  taskRemove,
  reloadTaskList,
  torrentReannounce,
  torrentReverify,
  addTracker,
  editTracker,
  removeTracker,
  addTorrent,
  setDownloadDir,
  torrentSet,
  setUploadLimit,
  setDownloadLimit,
  setShareLimits,
  changeLocation,
  taskRename,
  setFilePrio,
  setCategory,
  setTags,
  removeTags,
  addTags,
  toggleSpeedLimitsMode,
  setGlobalSpeedLimit,
};
// clang-format off
inline constexpr EnumNames<MissionType, 27> missionTypeNames{
    "MissionType",
    {"taskDetail",        "taskTrackers",    "taskFiles",        "taskPeers",
     "pauseAndStart",     "taskRemove",      "reloadTaskList",   "torrentReannounce",
     "torrentReverify",   "addTracker",      "editTracker",      "removeTracker",
     "addTorrent",        "setDownloadDir",  "torrentSet",       "setUploadLimit",
     "setDownloadLimit",  "setShareLimits",  "changeLocation",   "taskRename",
     "setFilePrio",       "setCategory",     "setTags",          "removeTags",
     "addTags",           "toggleSpeedLimitsMode", "setGlobalSpeedLimit"}};
// clang-format on

enum class WorkerState { init, autherror, working };
inline constexpr EnumNames<WorkerState, 3> workerStateNames{"WorkerState",
                                                            {"init", "autherror", "working"}};

// WorkerMsg carries this as an optional, so a message with no action stays distinct from nasData,
// whose value is 0.
enum class DownloaderAction { nasData, torrentList };
inline constexpr EnumNames<DownloaderAction, 2> downloaderActionNames{"DownloaderAction",
                                                                      {"nasData", "torrentList"}};
