/*
 * Holds the checks that the fuzz targets share, each ending the process through broken when a rule
 * fails. checkListReply and checkReply parse the input, read it, then read it again with repeated
 * keys reduced to their last member, and demand the same result. Input that is not JSON is passed
 * over. stateAfter converts a recorded reply into the list and server values onto which the list
 * targets merge their input.
 */
#include "fuzz_support.h"

#include "data_model/reply_read.h"
#include "func/html_clean.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

namespace {

void appendText(std::string& out, std::string_view s) {
  out += '"';
  for (const char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      // The cast matters where char is signed: a UTF-8 byte from 0x80 up would otherwise be
      // negative, pass as below 0x20 and be escaped.
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  out += '"';
}

/// A real written so that it reads back as the same real, never as an integer.
void appendReal(std::string& out, double v) {
  char buf[64];
  // Without a precision, to_chars writes the shortest digits that read back as the same double. It
  // adds no terminating zero, hence the view with a length.
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  const std::string_view s(buf, std::size_t(end - buf));
  out += s;
  // 3.0 is written as "3", which would parse as an integer and could take another path in a
  // reader, so it becomes "3.0"; "1e+30" already reads as a real.
  if (s.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

// Writes the element as JSON text, going down into arrays and objects. The value_unsafe calls need
// no error check because the case has already settled the type.
void appendReduced(std::string& out, simdjson::dom::element e) {
  using Type = simdjson::dom::element_type;
  switch (e.type()) {
    case Type::ARRAY: {
      out += '[';
      bool first = true;
      const simdjson::dom::array list = e.get_array().value_unsafe();
      for (simdjson::dom::element item : list) {
        if (!first) out += ',';
        first = false;
        appendReduced(out, item);
      }
      out += ']';
      break;
    }
    case Type::OBJECT: {
      const simdjson::dom::object o = e.get_object().value_unsafe();
      // Maps each key to the position of its last member, as a later insert replaces the earlier
      // one. For {"a":1,"b":2,"a":3} it holds a=2 and b=1, so the second pass skips position 0 and
      // writes {"b":2,"a":3}. The keys are views into the parsed document, which must outlive the
      // map.
      QHash<QByteArrayView, std::size_t> last;
      std::size_t i = 0;
      for (auto [key, value] : o)
        last.insert(QByteArrayView(key.data(), qsizetype(key.size())), i++);
      out += '{';
      bool first = true;
      i = 0;
      for (auto [key, value] : o) {
        // The position has to advance for skipped members too, so the increment sits in the
        // comparison itself.
        if (last.value(QByteArrayView(key.data(), qsizetype(key.size()))) != i++) continue;
        if (!first) out += ',';
        first = false;
        appendText(out, key);
        out += ':';
        appendReduced(out, value);
      }
      out += '}';
      break;
    }
    case Type::INT64:
      out += std::to_string(e.get_int64().value_unsafe());
      break;
    case Type::UINT64:
      out += std::to_string(e.get_uint64().value_unsafe());
      break;
    case Type::DOUBLE:
      appendReal(out, e.get_double().value_unsafe());
      break;
    case Type::STRING:
      appendText(out, e.get_string().value_unsafe());
      break;
    case Type::BOOL:
      out += e.get_bool().value_unsafe() ? "true" : "false";
      break;
    case Type::NULL_VALUE:
      out += "null";
      break;
  }
}

// Compares the tasks by their JSON and in order, because the lists hold pointers, which differ
// between two conversions of one reply. The pointers must not be null.
bool sameTasks(const QList<TaskPtr>& a, const QList<TaskPtr>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (a[i]->toJson() != b[i]->toJson()) return false;
  }
  return true;
}

// False for NaN as well, since both comparisons fail on it.
bool inUnit(double v) {
  return v >= 0.0 && v <= 1.0;
}

}  // namespace

void broken(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  // Aborting, unlike throwing, cannot be caught by a reader's handler, and libFuzzer reports it as
  // a crash together with the input.
  std::abort();
}

ReplyDocumentPtr parse(const std::uint8_t* data, std::size_t size) {
  // fromRawData makes no copy, so the caller's bytes must stay in place while the array is in use.
  return ReplyDocument::parse(
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
}

ReplyDocumentPtr parse(const std::string& text) {
  // Copies the text, as callers pass a temporary string.
  return ReplyDocument::parse(QByteArray::fromStdString(text));
}

std::string lastMembersOnly(simdjson::dom::element e) {
  std::string out;
  appendReduced(out, e);
  return out;
}

QByteArray fixture(const char* name) {
  QFile file(QStringLiteral(MORVIK_FIXTURES_DIR "/") + QString::fromUtf8(name));
  if (!file.open(QIODevice::ReadOnly)) broken(std::string("fixture missing: ") + name);
  return file.readAll();
}

void checkTask(const TaskModel& t, NasType kind) {
  const SizeModel& s = t.sizeModel;
  check(inUnit(s.progress), "progress outside [0, 1]");
  check(
      s.total >= 0 && s.selected >= 0 && s.downloaded >= 0 && s.uploaded >= 0 && s.amountLeft >= 0,
      "a negative size");
  check(t.speedModel.up >= 0 && t.speedModel.dl >= 0, "a negative speed");
  for (const FileStatModel& f : t.files) {
    check(inUnit(f.progress), "file progress outside [0, 1]");
    check(f.size >= 0, "a negative file size");
  }
  for (const PeerModel& p : t.peers) {
    check(inUnit(p.progress), "peer progress outside [0, 1]");
    check(p.rateToClient >= 0 && p.rateToPeer >= 0, "a negative peer rate");
  }
  // Only aria2 is held to an estimate of zero or more; for the other kinds a negative one passes.
  if (kind == NasType::aria2) check(t.dateModel.eta >= 0, "a negative aria2 estimate");
  for (const qint64 date : {t.dateModel.add, t.dateModel.create, t.dateModel.done})
    check(date >= 0 && date <= DateModel::latest, "a date outside any real range");
}

void checkRuntimeRecord(const TmpModel& tmp) {
  check(tmp.speed.up >= 0 && tmp.speed.dl >= 0, "a negative server speed");
  check(tmp.size.free >= -1, "free space below the unknown value");
}

void checkList(const QList<TaskPtr>& tasks, NasType kind) {
  QSet<QString> ids;
  for (const TaskPtr& t : tasks) {
    check(t != nullptr, "an empty task pointer");
    checkTask(*t, kind);
    // The line break keeps the parts apart: server "a" with id "bc" would otherwise give the same
    // key as "ab" with "c".
    const QString id = t->nasUUID + u'\n' + taskIdText(t->uuid);
    check(!ids.contains(id), "two tasks with one server and id");
    ids.insert(id);
  }
}

bool sameUpdate(const TorrentList::ListUpdate& a, const TorrentList::ListUpdate& b) {
  return a.kind == b.kind && sameTasks(a.tasks, b.tasks) && a.trackerMap == b.trackerMap &&
         a.categories == b.categories && a.tags == b.tags;
}

// Converts one reply in several ways that must agree: as it came, without repeated keys, twice
// with a record memo, and ahead of time without the previous list. The plain conversion is the
// yardstick for the others.
void checkListReply(const std::uint8_t* data, std::size_t size, NasType kind,
                    const QList<TaskPtr>& previous, const TmpModel& tmp) {
  const ReplyDocumentPtr doc = parse(data, size);
  if (!doc) return;
  const TorrentList::ListSource source{kind, QStringLiteral("fuzz-server")};
  const auto converted =
      TorrentList::convertTorrentList(doc->root(), source, previous, tmp, nullptr);
  if (converted) checkList(converted->tasks, kind);

  const ReplyDocumentPtr reduced = parse(lastMembersOnly(doc->root()));
  check(reduced != nullptr, "the reply without repeated keys does not parse");
  const auto again =
      TorrentList::convertTorrentList(reduced->root(), source, previous, tmp, nullptr);
  check(converted.has_value() == again.has_value(),
        "a repeated key decides whether the reply converts");
  if (converted) check(sameUpdate(*converted, *again), "a repeated key changes the conversion");

  // A worker reads a reply again with the records it read from the same elements before.
  TorrentList::RecordMemo memo;
  // The first round starts with an empty memo and the second with what the first left, so both
  // filling it and drawing on it are compared with the plain conversion.
  for (int round = 0; round < 2; ++round) {
    memo.beginRound();
    const auto remembered =
        TorrentList::convertTorrentList(doc->root(), source, previous, tmp, nullptr, &memo);
    memo.endRound();
    check(remembered.has_value() == converted.has_value(),
          "the records read before decide whether the reply converts");
    if (converted) check(sameUpdate(*converted, *remembered), "the records read before differ");
  }

  const TorrentList::PreparedList prepared =
      TorrentList::prepareTorrentList(ReplyData(doc), source);
  // Preparing may yield nothing, which is no failure. When it does yield a list, the plain
  // conversion must have succeeded too, with the same content.
  if (prepared) {
    checkList(prepared->tasks, kind);
    check(converted && sameUpdate(*prepared, *converted),
          "the list converted ahead differs from the list converted onto the previous one");
  }
}

std::string taskText(const TaskModel& task) {
  return task.toJson().dump();
}

// The reading runs twice, so it must start from the same state each time; a task changed by the
// first run would make the second differ without any fault in the reader.
void checkReply(const std::uint8_t* data, std::size_t size, const Reading& read) {
  const ReplyDocumentPtr doc = parse(data, size);
  if (!doc) return;
  const auto reading = [&read](simdjson::dom::element e) -> std::optional<std::string> {
    try {
      return read(e);
    } catch (const ReplyReadError&) {
      // A refusal becomes an empty optional, so that it can be compared like a text; other
      // exceptions pass through and end the run.
      return std::nullopt;
    }
  };
  const std::optional<std::string> first = reading(doc->root());
  const ReplyDocumentPtr reduced = parse(lastMembersOnly(doc->root()));
  check(reduced != nullptr, "the reply without repeated keys does not parse");
  const std::optional<std::string> again = reading(reduced->root());
  check(first.has_value() == again.has_value(), "a repeated key decides whether the reply reads");
  check(first == again, "a repeated key changes the reading");
}

// Takes the text apart with a strict pattern for tags and gathers what lies between them in rest.
// The pattern knows lower-case names only, so "<B>" is no tag here and fails at the end by its
// "<".
void checkCleanHtml(const QString& cleaned) {
  static const QRegularExpression tag(QStringLiteral(R"re(<(/?)([a-z0-9]+)([^<>]*)>)re"));
  static const QSet<QString> kept = {
      "a",     "b",          "strong", "i",     "em",  "u",       "s",    "strike", "del",
      "ins",   "sub",        "sup",    "small", "big", "p",       "br",   "hr",     "div",
      "span",  "blockquote", "pre",    "code",  "ul",  "ol",      "li",   "dl",     "dt",
      "dd",    "h1",         "h2",     "h3",    "h4",  "h5",      "h6",   "table",  "thead",
      "tbody", "tfoot",      "tr",     "td",    "th",  "caption", "font", "center", "tt"};
  static const QRegularExpression link(QStringLiteral(R"re(^ href="([^"]*)"$)re"));
  QString rest;
  qsizetype pos = 0;
  auto it = tag.globalMatch(cleaned);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    rest += cleaned.mid(pos, m.capturedStart() - pos);
    pos = m.capturedEnd();
    check(kept.contains(m.captured(2)), "cleaned HTML keeps a tag it should drop");
    const QString attributes = m.captured(3);
    if (attributes.isEmpty()) continue;
    // The whole attribute part must be one href, on an opening "a". Even "<br/>" fails, because
    // its slash is captured as attributes.
    const QRegularExpressionMatch href = link.match(attributes);
    check(m.captured(2) == u"a" && m.captured(1).isEmpty() && href.hasMatch(),
          "cleaned HTML keeps an attribute");
    QString target = href.captured(1);
    // The address stands escaped in the HTML; it is turned back before QUrl reads its scheme.
    target.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    const QString scheme = QUrl(target).scheme();
    check(scheme == u"http" || scheme == u"https", "cleaned HTML links to another scheme");
  }
  rest += cleaned.mid(pos);
  check(!rest.contains(u'<'), "cleaned HTML holds a \"<\" outside its tags");
  check(HtmlClean::clean(cleaned) == cleaned, "cleaning cleaned HTML changes it");
}

// Converts the fixture onto an empty list and empty server values, as a first reply would be. A
// fixture that cannot be used ends the run, since the merging checks would otherwise start from
// nothing.
ServerState stateAfter(const char* fixtureName, NasType kind) {
  const ReplyDocumentPtr doc = ReplyDocument::parse(fixture(fixtureName));
  if (!doc) broken(std::string("fixture is not JSON: ") + fixtureName);
  QString error;
  auto update = TorrentList::convertTorrentList(doc->root(), {kind, QStringLiteral("fuzz-server")},
                                                {}, TmpModel(), &error);
  if (!update) broken("fixture does not convert: " + error.toStdString());
  ServerState state;
  state.tasks = update->tasks;
  // The tracker map, categories and tags are optional in an update; those absent keep the defaults
  // of a new TmpModel.
  if (update->trackerMap) state.tmp.trackerMap = *update->trackerMap;
  if (update->categories) state.tmp.categories = *update->categories;
  if (update->tags) state.tmp.tags = *update->tags;
  return state;
}

}  // namespace fuzz
