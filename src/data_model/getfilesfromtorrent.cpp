/*
 * Joins two parallel lists of a torrent, "files" and "fileStats", into one record per file by
 * position. getFilesFromTrTorrent finds the two members and hands them to filesFrom, which checks
 * the lengths once and then walks both lists together. An element of the wrong form ends the whole
 * call by an exception, so a caller never gets a partial list.
 */
#include "data_model/getfilesfromtorrent.h"

using namespace replyread;

namespace GetFilesFromTorrent {

namespace {

// An unwanted file is unSelected whatever its priority, so "priority" may be absent only then. For
// a wanted file every value but 0 and 1, such as -1, gives low.
Priority priorityOf(std::optional<Element> stat) {
  enum { wantedMember, priorityMember };
  static const FieldTable table{"wanted", "priority"};
  bool wanted = false;
  std::optional<qint64> priority;
  if (stat) {
    const Members members(object(*stat, "fileStats"), table);
    if (auto v = members.get(wantedMember)) wanted = boolean(*v, "fileStats wanted");
    if (auto v = members.get(priorityMember)) priority = integer(*v, "fileStats priority");
  }
  if (!wanted) return Priority::unSelected;
  if (!priority) fail("fileStats", "required member \"priority\" is absent");
  if (*priority == 0) return Priority::normal;
  if (*priority == 1) return Priority::high;
  return Priority::low;
}

FileStatModel fileOf(Element file, qint64 index, std::optional<Element> stat) {
  enum { nameMember, lengthMember, doneMember };
  static const FieldTable table{"name", "length", "bytesCompleted"};
  const Members members(object(file, "files"), table);
  members.seen().require(table, bits({nameMember, lengthMember, doneMember}), "files");
  FileStatModel f;
  f.id = index;
  f.name = text(*members.get(nameMember), "files name");
  const qint64 length = nonNegative(integer(*members.get(lengthMember), "files length"));
  const double done = real(*members.get(doneMember), "files bytesCompleted");
  f.size = length;
  // With length 0 and nothing done, 0 >= 0 holds, which is how an empty file counts as complete.
  f.progress = progressOf(done, double(length), done >= double(length));
  f.priority = priorityOf(stat);
  return f;
}

}  // namespace

QList<FileStatModel> filesFrom(std::optional<Element> files, std::optional<Element> fileStats) {
  QList<FileStatModel> out;
  if (!files) return out;
  const Array list = array(*files, "files");
  std::optional<Array> stats;
  if (fileStats) stats = array(*fileStats, "fileStats");
  // Extra elements in "fileStats" are ignored, but too few must be refused here, since the loop
  // below advances `stat` without an end check.
  if (list.size() > 0 && (!stats || stats->size() < list.size())) {
    fail("fileStats", "shorter than \"files\"");
  }
  // This return has to come before `stats` is dereferenced: with an empty "files" it may hold
  // nothing.
  if (list.size() == 0) return out;
  out.reserve(qsizetype(list.size()));
  auto stat = stats->begin();
  qint64 index = 0;
  for (Element file : list) {
    out.append(fileOf(file, index++, *stat));
    ++stat;
  }
  return out;
}

QList<FileStatModel> getFilesFromTrTorrent(Element torrent) {
  enum { filesMember, fileStatsMember };
  static const FieldTable table{"files", "fileStats"};
  const Members members(object(torrent, "torrent"), table);
  return filesFrom(members.get(filesMember), members.get(fileStatsMember));
}

}  // namespace GetFilesFromTorrent
