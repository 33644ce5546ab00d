/*
 * Defines the task states and file priorities along with their text names. Names are matched to
 * values by position, so each list must keep its enum's order and its count must equal the number
 * of values. TaskModel and FileStatModel write these names to JSON.
 */
#pragma once
// The common task status every kind of server's states are mapped to, and a file's priority.

#include "model/enum_text.h"

enum class TorrentStatus {
  error,
  missingFiles,
  uploading,
  pausedUP,
  stalledUP,
  forcedUP,
  allocating,
  downloading,
  metaDL,
  paused,
  pausedDL,
  queuedVerify,
  queuedUP,
  queuedDL,
  stalledDL,
  checkingUP,
  checkingDL,
  forcedDL,
  checkingResumeData,
  moving,
  unknown,
  removed,
};

// For example, unknown is value 20 and its name is at index 20. A status added in the middle needs
// its name at the same place and the count raised to 23.
inline constexpr EnumNames<TorrentStatus, 22> torrentStatusNames{
    "TorrentStatus", {"error",      "missingFiles", "uploading",          "pausedUP",
                      "stalledUP",  "forcedUP",     "allocating",         "downloading",
                      "metaDL",     "paused",       "pausedDL",           "queuedVerify",
                      "queuedUP",   "queuedDL",     "stalledDL",          "checkingUP",
                      "checkingDL", "forcedDL",     "checkingResumeData", "moving",
                      "unknown",    "removed"}};

enum class Priority { unSelected, low, normal, high };

inline constexpr EnumNames<Priority, 4> priorityNames{"Priority",
                                                      {"unSelected", "low", "normal", "high"}};
