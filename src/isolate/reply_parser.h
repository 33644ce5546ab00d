#pragma once
// The reply parser of the current thread. Its buffers are reused from one reply to the next, so
// a worker that keeps getting large replies parses them at simdjson's full speed; once its
// replies have become much smaller, `trim` gives the large buffers back.

#include <simdjson.h>

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <memory>

class QIODevice;

namespace ReplyParser {

/// What reads the result of this thread's last parse in place. It is told to take its own copy
/// (or let go) before the parser is used again, trimmed, or its thread ends.
class Borrower {
 public:
  virtual void release() const = 0;

 protected:
  ~Borrower() = default;
};

/// Parses `body` with this thread's parser, after the borrower of the previous result, if any,
/// has been released. The result refers to the parser's buffers and is valid until the next
/// parse on this thread. A body whose buffer has room for simdjson's padding is read in place
/// (see `pad`), any other one is copied first.
simdjson::simdjson_result<simdjson::dom::element> parse(const QByteArray& body);

/// The document of this thread's last successful parse.
const simdjson::dom::document& document();

/// Registers what reads the last parse's result in place (one at a time).
void lend(std::weak_ptr<const Borrower> borrower);

/// Gives `body` the free room after its end that lets `parse` read it in place.
void pad(QByteArray& body);

/// A reply body read as it arrives, so that the network's buffers of a large reply are let go
/// while it streams. The body comes with the room after it that lets `parse` read it in place.
/// On a thread that trims (a worker, see `trim`), a body that grows past a MiB is read on into a
/// buffer kept from one reply to the next while nothing else holds it: a worker that gets a large
/// list each poll neither maps, faults in and zeroes fresh pages for it nor grows it as it reads.
class BodyReader {
 public:
  /// The size the server announced: room for that much is made at once (up to a bound, so that
  /// an announced size alone never takes memory).
  void expect(qint64 bytes);
  /// Reads all that `device` has to read now.
  void readFrom(QIODevice& device);
  qsizetype size() const { return size_; }
  /// The body read so far; the reader starts again, empty.
  QByteArray take();

 private:
  void makeRoom(qsizetype bytes);

  QByteArray body_;
  qsizetype size_ = 0;
  bool kept_ = false;
};

/// A 128-bit fingerprint of a body's bytes: bodies of the same bytes have the same one, and
/// different ones almost surely not.
struct BodyPrint {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  bool operator==(const BodyPrint&) const = default;
};
BodyPrint printOf(const QByteArray& body);

/// The body size this thread's parser is sized for (0 when it holds no buffers).
std::size_t capacity();

/// The bytes of this thread's parser buffers and kept body buffer, and how many of them are in
/// resident pages: the parser's buffers are sized for the worst case of the largest body, and a
/// parse touches only the part of them its body needs.
struct Footprint {
  std::size_t reserved = 0;
  std::size_t resident = 0;
};
Footprint footprint();

/// Called once a round of replies is done (a worker's poll): frees this thread's kept body
/// buffer when it is sized for bodies more than four times larger than the largest body read
/// since the last call, and its parser buffers when they are so for every body parsed in the
/// last few calls (each above a small floor), and hands the freed pages back to the system. A
/// worker whose replies stay large keeps its buffers; one whose large replies need no parse for
/// a while (they repeat) lets the parser's go.
void trim();

}  // namespace ReplyParser
