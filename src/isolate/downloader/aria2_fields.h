#pragma once
// The members of an aria2 status object that MORVIK's task list reads. The list request asks
// aria2 for these alone (the "keys" of its tell* calls: without them aria2 sends every member,
// a task's piece bitfield included), and the list conversion reads replies by them, so both take
// them from here.

#include <array>
#include <string_view>

namespace Aria2Fields {

inline constexpr std::array<std::string_view, 13> list{
    "gid",          "infoHash",      "status",      "seeder", "totalLength",  "completedLength",
    "uploadLength", "downloadSpeed", "uploadSpeed", "dir",    "errorMessage", "files",
    "bittorrent"};

}  // namespace Aria2Fields
