#pragma once
// The 10,000-task list replies of the benchmarks, one per kind: the torrents of the replies
// recorded from the daemons (tests/fixtures), repeated with new hashes, ids, gids, names, magnet
// links, labels and categories, spread over 200 trackers. Every other member keeps the recorded
// key set, order and values.

#include <simdjson.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ListBodies {

constexpr int kTasks = 10000;
constexpr int kTrackers = 200;
constexpr int kCategories = 20;
constexpr int kTags = 30;

inline std::string hashOf(int i) {
  char buf[41];
  std::snprintf(buf, sizeof buf, "%08x%032x", i * 2654435761u, i);
  return buf;
}

inline std::string trackerUrl(int i) {
  return "udp://tracker" + std::to_string(i % kTrackers) + ".example.org:6969/announce";
}

inline std::string nameOf(int i) {
  static const char* const words[] = {"Alpha", "beta", "Gamma", "delta", "Epsilon", "zeta"};
  return std::string(words[i % 6]) + ".Show.S0" + std::to_string(i % 9) + "E" +
         std::to_string(i % 97) + ".1080p.WEB-DL.x264-GRP" + std::to_string(i);
}

inline std::string jsonText(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out.append(1, '"').append(s).append(1, '"');
  return out;
}

inline std::string fixtureText(const char* name) {
  std::ifstream in(std::string(MORVIK_FIXTURES_DIR) + '/' + name, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("no fixture ") + name);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

/// As the daemons write a URL or a name into a magnet link; qBittorrent writes lower-case hex.
inline std::string percentEncoded(std::string_view text, bool upper) {
  static const char* const lower = "0123456789abcdef";
  static const char* const upperDigits = "0123456789ABCDEF";
  const char* digits = upper ? upperDigits : lower;
  std::string out;
  for (const char c : text) {
    if (c == ':' || c == '/' || c == ' ') {
      out += '%';
      out += digits[std::uint8_t(c) >> 4];
      out += digits[std::uint8_t(c) & 15];
    } else {
      out += c;
    }
  }
  return out;
}

/// "scheme://host[:port]" of a URL.
inline std::string origin(std::string_view url) {
  const std::size_t start = url.find("://");
  const std::size_t end = url.find('/', start == std::string_view::npos ? 0 : start + 3);
  return std::string(url.substr(0, end));
}

/// The tracker URLs of all recorded torrents, so that one recorded URL maps to the same new
/// tracker in every kind.
inline std::size_t urlIndex(std::vector<std::string>& urls, std::string_view url) {
  for (std::size_t u = 0; u < urls.size(); ++u) {
    if (urls[u] == url) return u;
  }
  urls.emplace_back(url);
  return urls.size() - 1;
}

/// One recorded torrent as text, with what identifies it.
struct Template {
  std::string text;
  std::string hash, name, gid;
  std::vector<std::size_t> trackers;  // indexes in the shared URL list
  std::size_t group = 0;              // aria2: the call of the multicall it came from
};

/// The tracker a recorded tracker URL becomes for task `i`.
inline int trackerOf(int i, std::size_t url) {
  return int((std::size_t(i) + url * 67) % kTrackers);
}

/// Template `t` as task `i`: its hash, name, gid and tracker URLs replaced everywhere (magnet
/// links, paths and scrape URLs included).
inline std::string instance(const Template& t, int i, const std::vector<std::string>& urls,
                            bool upperMagnet) {
  std::string s = t.text;
  replaceAll(s, t.hash, hashOf(i));
  if (!t.gid.empty()) {
    char gid[17];
    std::snprintf(gid, sizeof gid, "%016x", i);
    replaceAll(s, jsonText(t.gid), jsonText(gid));
  }
  if (!t.name.empty()) {
    const std::string name = nameOf(i);
    replaceAll(s, t.name, name);
    replaceAll(s, percentEncoded(t.name, upperMagnet), name);
  }
  for (const std::size_t u : t.trackers) {
    const std::string to = trackerUrl(trackerOf(i, u));
    replaceAll(s, urls[u], to);
    replaceAll(s, percentEncoded(urls[u], upperMagnet), percentEncoded(to, upperMagnet));
  }
  // Scrape URLs: the tracker's origin with another path.
  for (const std::size_t u : t.trackers)
    replaceAll(s, origin(urls[u]) + "/", origin(trackerUrl(trackerOf(i, u))) + "/");
  return s;
}

/// The members of `object` as text, `override(key)` giving a member's new value text (empty:
/// the recorded one).
template <typename Override>
std::string rewritten(simdjson::dom::object object, Override override) {
  std::string s = "{";
  for (auto [key, value] : object) {
    if (s.size() > 1) s += ',';
    s += jsonText(key) + ':';
    const std::string replaced = override(key);
    s += replaced.empty() ? simdjson::minify(value) : replaced;
  }
  return s + '}';
}

inline std::string labelsOf(int i) {
  return "[\"tag" + std::to_string(i % kTags) + "\",\"tag" + std::to_string((i + 1) % kTags) +
         "\"]";
}

/// A text member's value; empty when it is absent.
template <typename Element>
std::string textOf(Element e) {
  std::string_view s;
  return e.get(s) ? std::string() : std::string(s);
}

/// A qBittorrent full sync reply (rid 0) of kTasks torrents; the first `downloading` of them
/// download, task i at `speed` + i bytes a second.
inline std::string qbFull(int downloading = 0, int speed = 1000) {
  simdjson::dom::parser parser;
  const std::string recorded = fixtureText("qbittorrent-4.5.2-maindata-rid0.json");
  const simdjson::dom::element root = parser.parse(recorded);
  std::vector<std::string> urls;
  std::vector<Template> templates;
  for (auto [hash, torrent] : root["torrents"].get_object()) {
    Template t;
    t.hash = std::string(hash);
    t.name = textOf(torrent["name"]);
    for (auto [url, hashes] : root["trackers"].get_object()) {
      for (auto h : hashes.get_array()) {
        if (textOf(h) == t.hash) t.trackers.push_back(urlIndex(urls, url));
      }
    }
    t.text = simdjson::minify(torrent);
    templates.push_back(std::move(t));
  }
  std::string s = "{\"categories\":{";
  for (int c = 0; c < kCategories; ++c) {
    const std::string n = "cat" + std::to_string(c);
    if (c) s += ',';
    s += jsonText(n) + ":{\"name\":" + jsonText(n) +
         ",\"savePath\":" + jsonText("/downloads/" + n) + "}";
  }
  s +=
      "},\"full_update\":true,\"rid\":1,\"server_state\":" + simdjson::minify(root["server_state"]);
  s += ",\"tags\":[";
  for (int t = 0; t < kTags; ++t) {
    if (t) s += ',';
    s += jsonText("tag" + std::to_string(t));
  }
  s += "],\"torrents\":{";
  std::vector<std::string> lists(kTrackers);
  for (int i = 0; i < kTasks; ++i) {
    const Template& t = templates[std::size_t(i) % templates.size()];
    simdjson::dom::parser one;
    const std::string text = instance(t, i, urls, false);
    const std::string torrent = rewritten(one.parse(text).get_object(), [&](std::string_view key) {
      if (key == "category") return jsonText("cat" + std::to_string(i % kCategories));
      if (key == "dlspeed" && i < downloading) return std::to_string(speed + i);
      if (key == "tags")
        return jsonText("tag" + std::to_string(i % kTags) + ", tag" +
                        std::to_string((i + 1) % kTags));
      return std::string();
    });
    if (i) s += ',';
    s += jsonText(hashOf(i)) + ":" + torrent;
    for (const std::size_t u : t.trackers) {
      std::string& list = lists[std::size_t(trackerOf(i, u))];
      if (!list.empty()) list += ',';
      list += jsonText(hashOf(i));
    }
  }
  s += "},\"trackers\":{";
  for (int k = 0; k < kTrackers; ++k) {
    if (k) s += ',';
    s += jsonText(trackerUrl(k)) + ":[" + lists[std::size_t(k)] + "]";
  }
  return s + "}}";
}

/// Transmission's tracker rows with each host following its announce URL.
inline std::string trackerStatsOf(simdjson::dom::array rows) {
  std::string s = "[";
  for (auto row : rows) {
    if (s.size() > 1) s += ',';
    const std::string host = origin(textOf(row["announce"]));
    s += rewritten(row.get_object(), [&](std::string_view key) {
      return key == "host" ? jsonText(host) : std::string();
    });
  }
  return s + ']';
}

/// A Transmission torrent-get reply of the list's fields for kTasks torrents.
inline std::string trFull() {
  simdjson::dom::parser parser;
  const std::string recorded = fixtureText("transmission-3.00-torrent-get-full.json");
  const simdjson::dom::element root = parser.parse(recorded);
  std::vector<std::string> urls;
  std::vector<Template> templates;
  for (auto torrent : root["arguments"]["torrents"].get_array()) {
    Template t;
    t.hash = textOf(torrent["hashString"]);
    t.name = textOf(torrent["name"]);
    for (auto tracker : torrent["trackerStats"].get_array())
      t.trackers.push_back(urlIndex(urls, textOf(tracker["announce"])));
    t.text = simdjson::minify(torrent);
    templates.push_back(std::move(t));
  }
  std::string s = "{\"arguments\":{\"torrents\":[";
  for (int i = 0; i < kTasks; ++i) {
    const Template& t = templates[std::size_t(i) % templates.size()];
    simdjson::dom::parser one;
    const std::string text = instance(t, i, urls, true);
    s += i ? "," : "";
    const simdjson::dom::object torrent = one.parse(text).get_object();
    s += rewritten(torrent, [&](std::string_view key) {
      if (key == "id") return std::to_string(i + 1);
      if (key == "labels") return labelsOf(i);
      if (key == "trackerStats") return trackerStatsOf(torrent["trackerStats"].get_array());
      return std::string();
    });
  }
  return s + "]},\"result\":\"success\"}";
}

/// An aria2 multicall of tellStopped, tellWaiting and tellActive answering kTasks downloads.
inline std::string aria2Multicall() {
  simdjson::dom::parser parser;
  const std::string recorded = fixtureText("aria2-1.36.0-multicall.json");
  const simdjson::dom::element root = parser.parse(recorded);
  std::vector<std::string> urls;
  std::vector<Template> templates;
  std::size_t groups = 0;
  for (auto call : root["result"].get_array()) {
    for (auto status : call.at(0).get_array()) {
      Template t;
      t.hash = textOf(status["infoHash"]);
      t.gid = textOf(status["gid"]);
      t.group = groups;
      simdjson::dom::element bt;
      if (!status["bittorrent"].get(bt)) {
        t.name = textOf(bt["info"]["name"]);
        for (auto tier : bt["announceList"].get_array()) {
          for (auto url : tier.get_array()) t.trackers.push_back(urlIndex(urls, textOf(url)));
        }
      } else {
        const std::string path = textOf(status["files"].at(0)["path"]);
        t.name = path.substr(path.rfind('/') + 1);
      }
      t.text = simdjson::minify(status);
      templates.push_back(std::move(t));
    }
    ++groups;
  }
  std::vector<std::string> calls(groups);
  for (int i = 0; i < kTasks; ++i) {
    const Template& t = templates[std::size_t(i) % templates.size()];
    std::string& call = calls[t.group];
    if (!call.empty()) call += ',';
    call += instance(t, i, urls, false);
  }
  std::string s = "{\"id\":\"getTasklist\",\"jsonrpc\":\"2.0\",\"result\":[";
  for (std::size_t g = 0; g < groups; ++g) {
    if (g) s += ',';
    s += "[[" + calls[g] + "]]";
  }
  return s + "]}";
}

}  // namespace ListBodies
