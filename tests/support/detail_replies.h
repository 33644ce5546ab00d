#pragma once
// Hand-made detail replies of one task, and the tasks they are applied to. Apart from the test
// classes because moc misreads raw string literals holding "//".

#include "list_replies.h"
#include "model/task_model.h"

/// A Transmission "torrent-get" success holding `torrents` (a JSON list's inner text).
inline QByteArray trDetailReply(const QByteArray& torrents) {
  return R"({"arguments":{"torrents":[)" + torrents + R"(]},"result":"success"})";
}

/// An aria2 detail multicall: the five entries as given (each already wrapped, "[...]", or an
/// error object).
inline QByteArray aria2Detail(const QByteArray& status, const QByteArray& files = "[[]]",
                              const QByteArray& peers = "[[]]", const QByteArray& servers = "[[]]",
                              const QByteArray& options = "[{}]") {
  return R"({"id":"noid","jsonrpc":"2.0","result":[)" + status + "," + files + "," + peers + "," +
         servers + "," + options + "]}";
}

inline const char* const kAria2Peer =
    R"({"ip":"127.0.0.2","port":"6881","peerId":"%2DAR1360%2D%41bc","downloadSpeed":"10",)"
    R"("uploadSpeed":"0","bitfield":"f0f0"})";

inline const char* const kAria2HttpServers =
    R"([[{"index":"1","servers":[{"uri":"http://files.example:8080/x.bin",)"
    R"("currentUri":"http://files.example:8080/x.bin","downloadSpeed":"10"}]}]])";

inline const char* const kAria2TorrentServers =
    R"([[{"index":"1","servers":[]},{"index":"2","servers":[]}]])";

inline const char* const kQbTrackerRows =
    R"([{"url":"http://t.example:6969/announce","status":2,"tier":0,"num_peers":1,)"
    R"("num_seeds":2,"num_leeches":3,"num_downloaded":4,"msg":"ok"},)"
    R"({"url":"https://s.example/announce","status":3,"tier":""},)"
    R"({"url":"udp://u.example:1337","status":4,"tier":"2"},)"
    R"({"url":"** [DHT] **","status":0,"tier":-1},)"
    R"({"url":"http://x.example/a","status":1,"tier":1}])";

inline const char* const kQbPeers =
    R"({"full_update":true,"peers":{"1.2.3.4:5":{"ip":"1.2.3.4","port":5,"connection":"μTP",)"
    R"("dl_speed":7,"up_speed":0,"progress":0.5,"peer_id_client":"qB","flags":"D"},)"
    R"("6.7.8.9:10":{"ip":"6.7.8.9","port":10,"connection":"BT","up_speed":3}},"rid":1})";
