#pragma once
// Hand-made server replies and test helpers of the conversion tests. They live apart from the
// test classes because moc misreads raw string literals holding "//".

#include "isolate/reply_document.h"

#include <QFile>
#include <QString>

inline ReplyDocumentPtr replyOf(const QByteArray& json) {
  QString error;
  auto doc = ReplyDocument::parse(json, &error);
  if (!doc) qFatal("bad test JSON: %s", qPrintable(error));
  return doc;
}

inline ReplyDocumentPtr fixture(const char* name) {
  QFile f(QStringLiteral(MORVIK_FIXTURES_DIR "/") + QLatin1String(name));
  if (!f.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", name);
  return replyOf(f.readAll());
}

/// One qBittorrent torrent object with every field a new task needs; `extra` is spliced in.
inline QByteArray qbTorrent(const char* name, const char* extra = "") {
  return QByteArray(R"({"name":")") + name +
         R"(","state":"downloading","priority":1,"total_size":1000,"size":900,"downloaded":100,)"
         R"("uploaded":5,"amount_left":800,"progress":0.1,"content_path":"/d/x",)"
         R"("save_path":"/d","tags":"a, b","category":"c","added_on":10,"completion_on":0,)"
         R"("eta":60,"magnet_uri":"magnet:?xt","ratio":0,"max_ratio":-1,"upspeed":1,)"
         R"("dlspeed":2)" +
         extra + "}";
}

inline const char* const kQbBase =
    R"({"full_update":true,"trackers":{"http://t.example/announce":["h1","h2"],)"
    R"("udp://u.example:6969/a":["h2"],"not a url":["h1"]},"tags":["x"],)"
    R"("categories":{"c":{"name":"c","savePath":"/c"}},"torrents":{)";

/// A Transmission torrent object with every required field.
inline QByteArray trTorrent(int id, const char* extra = "") {
  const QByteArray n = QByteArray::number(id);
  return R"({"id":)" + n + R"(,"hashString":"hash)" + n + R"(","name":"T)" + n +
         R"(","status":4,"bandwidthPriority":0,"totalSize":100,"sizeWhenDone":100,)"
         R"("downloadedEver":10,"uploadedEver":0,"leftUntilDone":90,"percentDone":0.1,)"
         R"("recheckProgress":0.5,"downloadDir":"/dl","addedDate":)" +
         n +
         R"(,"dateCreated":1,"doneDate":0,"eta":-1,"uploadRatio":-1,"rateUpload":0,)"
         R"("rateDownload":0,"labels":["l)" +
         n + R"("])" + extra + "}";
}

/// An aria2 status object.
inline QByteArray aria2Status(const char* gid, const char* total, const char* done,
                              const char* speed, const char* extra = "") {
  return QByteArray(R"({"gid":")") + gid + R"(","status":"active","totalLength":")" + total +
         R"(","completedLength":")" + done + R"(","uploadLength":"0","downloadSpeed":")" + speed +
         R"(","uploadSpeed":"0","dir":"/a","files":[{"path":"/a/sub/file.bin"}])" + extra + "}";
}

/// A failed aria2 download (stopped with an error, nothing downloaded) whose "files" hold
/// `file` alone.
inline QByteArray aria2Failed(const char* gid, const QByteArray& file) {
  return QByteArray(R"({"gid":")") + gid +
         R"(","status":"error","totalLength":"0","completedLength":"0","uploadLength":"0",)"
         R"("downloadSpeed":"0","uploadSpeed":"0","dir":"/dl","errorMessage":"Resource )"
         R"(not found","files":[)" +
         file + "]}";
}

/// An aria2 list reply whose stopped downloads are `stopped` (the elements' text), with no
/// waiting or active ones.
inline QByteArray aria2StoppedList(const QByteArray& stopped) {
  return R"({"result":[[[)" + stopped + "]],[[]],[[]]]}";
}

inline const char* const kAria2Tiers =
    R"(,"bittorrent":{"announceList":[["http://a.example:80/x","http://a2.example/x"],)"
    R"(["udp://b.example:6969","udp://b2.example"],["https://c.example/a","https://c2.example"]],)"
    R"("info":{"name":"BT"},"creationDate":42,"comment":"hi"},"infoHash":"ih","seeder":"True")";

/// A qBittorrent full update whose tracker map lists a hash twice under one URL, repeats a URL
/// (its last member counts), holds a URL that does not parse, an empty list and a hash of no
/// torrent; one torrent is named twice (its last member counts) and one is on no tracker.
inline QByteArray qbFullWithOddTrackers() {
  return QByteArray(
             R"({"full_update":true,"trackers":{"http://t.example/announce":["h1","h1","h2"],)"
             R"("udp://u.example:6969/a":["h3"],"not a url":["h1"],"udp://e.example:1/a":[],)"
             R"("https://s.example/a":["h2","h1","ghost"],"udp://u.example:6969/a":["h2"]},)"
             R"("torrents":{"h1":)") +
         qbTorrent("one") + R"(,"h2":)" + qbTorrent("two, first") + R"(,"h3":)" +
         qbTorrent("three") + R"(,"h4":)" + qbTorrent("four") + R"(,"h2":)" + qbTorrent("two") +
         "}}";
}

/// A reply with a member named twice and a key that needs escaping, and the same without the
/// twice-named member.
inline const char* const kReplyWithRepeatedMember =
    R"({"z":1,"torrents":{"h":{}},"a\"q\u0001":"s","torrents":2,"y":[3]})";
inline const char* const kReplyWithoutTorrents = R"({"z":1,"a\"q\u0001":"s","y":[3]})";
