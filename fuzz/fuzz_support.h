#pragma once
// What the fuzz programs share: an input taken as a server reply, the same reply with every
// repeated key reduced to its last member, and the checks every converted list must pass.
// A failed check prints what broke and aborts, which libFuzzer reports like a crash.

#include "data_model/torrentlist.h"
#include "isolate/prepared_list.h"
#include "isolate/reply_document.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace fuzz {

[[noreturn]] void broken(const std::string& what);
inline void check(bool ok, const char* what) {
  if (!ok) broken(what);
}

/// The input parsed as a reply; none when it is not JSON.
ReplyDocumentPtr parse(const std::uint8_t* data, std::size_t size);
ReplyDocumentPtr parse(const std::string& text);

/// The compact JSON text of `e` in which each object keeps only the last member of every
/// repeated key, at that member's place. A reader that lets the last member win reads it as it
/// reads `e`.
std::string lastMembersOnly(simdjson::dom::element e);

/// A recorded reply of tests/fixtures/.
QByteArray fixture(const char* name);

/// Progress in [0, 1], no negative size, speed, peer rate or file size, no negative aria2
/// estimate, and dates that are real ones or unknown (0).
void checkTask(const TaskModel& task, NasType kind);
/// A server's runtime record: no negative speed, free space the unknown -1 or more.
void checkRuntimeRecord(const TmpModel& tmp);
/// Every task checked, and one task per server and id.
void checkList(const QList<TaskPtr>& tasks, NasType kind);
/// The two conversions give the same list and record parts.
bool sameUpdate(const TorrentList::ListUpdate& a, const TorrentList::ListUpdate& b);

/// The checks of one list reply of `kind`, converted onto `previous` and `tmp` (the server's
/// state before it): the conversion's result passes checkList; the reply with its repeated keys
/// reduced converts alike; and a reply the worker converts ahead converts alike on the interface
/// whatever the previous list.
void checkListReply(const std::uint8_t* data, std::size_t size, NasType kind,
                    const QList<TaskPtr>& previous, const TmpModel& tmp);

/// The reading of one reply as a text, for comparing two readings; it checks what it read, and
/// throws ReplyReadError when the reply does not have the reader's form.
using Reading = std::function<std::string(simdjson::dom::element)>;
/// The checks of a reader of single replies: the input, when it is JSON, is read (or refused)
/// alike with its repeated keys reduced to their last members.
void checkReply(const std::uint8_t* data, std::size_t size, const Reading& read);
/// A task's text form, for comparing readings.
std::string taskText(const TaskModel& task);

/// Cleaned feed HTML holds only the kept tags, without attributes but an http or https "href"
/// on links, and no "<" outside them; cleaning it again changes nothing.
void checkCleanHtml(const QString& cleaned);

/// A server's state after a recorded reply: its list and runtime record.
struct ServerState {
  QList<TaskPtr> tasks;
  TmpModel tmp;
};
ServerState stateAfter(const char* fixtureName, NasType kind);

}  // namespace fuzz
