#include "data_model/getfilesfromtorrent.h"

using namespace replyread;

namespace GetFilesFromTorrent {

namespace {

Priority priorityOf(std::optional<Element> stat) {
  bool wanted = false;
  std::optional<qint64> priority;
  if (stat) {
    for (auto [key, value] : object(*stat, "fileStats")) {
      if (key == "wanted")
        wanted = boolean(value, "fileStats wanted");
      else if (key == "priority")
        priority = integer(value, "fileStats priority");
    }
  }
  if (!wanted) return Priority::unSelected;
  if (!priority) fail("fileStats", "required member \"priority\" is absent");
  if (*priority == 0) return Priority::normal;
  if (*priority == 1) return Priority::high;
  return Priority::low;
}

FileStatModel fileOf(Element file, qint64 index, std::optional<Element> stat) {
  FileStatModel f;
  f.id = index;
  std::optional<qint64> length;
  std::optional<double> done;
  bool hasName = false;
  for (auto [key, value] : object(file, "files")) {
    if (key == "name") {
      f.name = text(value, "files name");
      hasName = true;
    } else if (key == "length") {
      length = integer(value, "files length");
    } else if (key == "bytesCompleted") {
      done = real(value, "files bytesCompleted");
    }
  }
  if (!hasName) fail("files", "required member \"name\" is absent");
  if (!length) fail("files", "required member \"length\" is absent");
  if (!done) fail("files", "required member \"bytesCompleted\" is absent");
  f.size = *length;
  f.progress = progressOf(*done, double(*length), *done >= double(*length));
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
  if (list.size() > 0 && (!stats || stats->size() < list.size())) {
    fail("fileStats", "shorter than \"files\"");
  }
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
  std::optional<Element> files;
  std::optional<Element> fileStats;
  for (auto [key, value] : object(torrent, "torrent")) {
    if (key == "files")
      files = value;
    else if (key == "fileStats")
      fileStats = value;
  }
  return filesFrom(files, fileStats);
}

}  // namespace GetFilesFromTorrent
