/*
 * Converts between JSON values and Qt or standard types, throwing JsonReadError when a value has
 * the wrong kind. The keyed readers look a member up through member(), which treats null like
 * absence, and then check its kind before reading it. On absence the require forms throw, while
 * the opt forms give a fallback, nullopt, nullptr or an empty list; a present value of the wrong
 * kind throws in both. Returned references and pointers point into the caller's object, which must
 * outlive them.
 */
#include "data_model/json_read.h"

namespace jsonio {
namespace {

[[noreturn]] void fail(const char* key, const char* expected) {
  throw JsonReadError(std::string("\"") + key + "\": expected " + expected);
}

// A null value is reported as missing too, since member() returns nullptr for both cases.
const Json& required(const Json& object, const char* key) {
  const Json* value = member(object, key);
  if (!value) throw JsonReadError(std::string("missing required key \"") + key + "\"");
  return *value;
}

QString asText(const Json& value, const char* key) {
  // The kind is tested first because the library's getter would throw its own type_error, which a
  // caller catching JsonReadError would not catch.
  if (!value.is_string()) fail(key, "a text");
  return QString::fromStdString(value.get_ref<const std::string&>());
}

qint64 asInt(const Json& value, const char* key) {
  // The parser stores non-negative integers as unsigned, so this case comes first:
  // 9223372036854775808 is refused here instead of wrapping to a negative number. A value such as
  // -5 takes the signed path below, and 3.0 fails there because it is stored as a real.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > std::uint64_t(std::numeric_limits<qint64>::max())) fail(key, "a 64-bit integer");
    return qint64(u);
  }
  if (!value.is_number_integer()) fail(key, "an integer");
  return value.get<qint64>();
}

double asReal(const Json& value, const char* key) {
  // Integers pass as well, so 7 reads as 7.0; beyond 2^53 an integer may be rounded to the nearest
  // double.
  if (!value.is_number()) fail(key, "a number");
  return value.get<double>();
}

bool asBool(const Json& value, const char* key) {
  if (!value.is_boolean()) fail(key, "a bool");
  return value.get<bool>();
}

/// Whether no value of the JSON text is nested deeper than `limit` lists and objects. Counts
/// brackets outside texts in one pass, without recursion.
bool nestedWithin(const std::string& json, int limit) {
  int depth = 0;
  bool inText = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inText) {
      // Skips the escaped character, so that an escaped quote does not end the text and make later
      // brackets count.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 64, the 64th open bracket still passes and the 65th stops the scan.
      if (++depth > limit) return false;
    } else if ((c == ']' || c == '}') && --depth < 0) {
      return false;  // not JSON, and it would hide the depth of what follows
    }
  }
  // Unclosed brackets and mismatched pairs such as "[}" also reach this point; rejecting them is
  // left to the parser.
  return true;
}

}  // namespace

Json text(const QString& value) {
  return value.toStdString();
}

// An empty optional is written as null, which optNullableText() reads back as nullopt.
Json nullableText(const std::optional<QString>& value) {
  return value ? Json(value->toStdString()) : Json(nullptr);
}

Json nullableInt(const std::optional<qint64>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json nullableReal(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json textList(const QStringList& values) {
  // Starting from an explicit array makes an empty list come out as [] and not as null.
  Json list = Json::array();
  for (const QString& v : values) list.push_back(v.toStdString());
  return list;
}

Json parse(const QString& text) {
  const std::string utf8 = text.toStdString();
  // Runs before the parser, so a value nested too deeply is never built.
  if (!nestedWithin(utf8, maxNesting)) {
    throw JsonReadError("not JSON, or nested deeper than " + std::to_string(maxNesting) +
                        " levels");
  }
  try {
    return Json::parse(utf8);
  } catch (const Json::parse_error& e) {
    // The parser's own message quotes the text it read last, which may be part of a password.
    throw JsonReadError("not JSON: syntax error at byte " + std::to_string(e.byte));
  } catch (const Json::exception&) {
    // Takes the library's other errors, such as a number too large for a double (1e999).
    throw JsonReadError("not JSON");
  }
}

Json parseObject(const QString& text) {
  Json value = parse(text);
  if (!value.is_object()) throw JsonReadError("expected a JSON object");
  return value;
}

QString dump(const Json& value) {
  // An indent of -1 keeps the text on one line, and false leaves non-ASCII characters unescaped.
  // The replace handler writes U+FFFD for invalid UTF-8, where the default handler would throw.
  return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

const Json* member(const Json& object, const char* key) {
  // Without this test a list or a number would look like an object lacking the key, because find()
  // returns end() for them.
  if (!object.is_object())
    throw JsonReadError(std::string("expected an object holding \"") + key + "\"");
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

QString requireText(const Json& object, const char* key) {
  return asText(required(object, key), key);
}

QString optText(const Json& object, const char* key, const QString& fallback) {
  const Json* v = member(object, key);
  return v ? asText(*v, key) : fallback;
}

// A present empty text gives an engaged optional holding "", distinct from nullopt.
std::optional<QString> optNullableText(const Json& object, const char* key) {
  const Json* v = member(object, key);
  if (!v) return std::nullopt;
  return asText(*v, key);
}

qint64 requireInt(const Json& object, const char* key) {
  return asInt(required(object, key), key);
}

qint64 optInt(const Json& object, const char* key, qint64 fallback) {
  const Json* v = member(object, key);
  return v ? asInt(*v, key) : fallback;
}

std::optional<qint64> optNullableInt(const Json& object, const char* key) {
  const Json* v = member(object, key);
  if (!v) return std::nullopt;
  return asInt(*v, key);
}

double requireReal(const Json& object, const char* key) {
  return asReal(required(object, key), key);
}

double optReal(const Json& object, const char* key, double fallback) {
  const Json* v = member(object, key);
  return v ? asReal(*v, key) : fallback;
}

std::optional<double> optNullableReal(const Json& object, const char* key) {
  const Json* v = member(object, key);
  if (!v) return std::nullopt;
  return asReal(*v, key);
}

bool requireBool(const Json& object, const char* key) {
  return asBool(required(object, key), key);
}

bool optBool(const Json& object, const char* key, bool fallback) {
  const Json* v = member(object, key);
  return v ? asBool(*v, key) : fallback;
}

const Json& requireObject(const Json& object, const char* key) {
  const Json& v = required(object, key);
  if (!v.is_object()) fail(key, "a map");
  return v;
}

const Json* optObject(const Json& object, const char* key) {
  const Json* v = member(object, key);
  if (v && !v->is_object()) fail(key, "a map");
  return v;
}

// Absent, null and [] all give an empty list. One element that is not a text, null included, makes
// the whole read throw.
QStringList optTextList(const Json& object, const char* key) {
  const Json* v = member(object, key);
  QStringList out;
  if (!v) return out;
  if (!v->is_array()) fail(key, "a list");
  for (const Json& e : *v) out.append(asText(e, key));
  return out;
}

int checkIndex(const Json& value, const char* what, int count) {
  const qint64 i = asInt(value, what);
  // The comparison is made in 64 bits, before narrowing, so 4294967296 is refused instead of
  // becoming 0. With a count of 5, 0 to 4 pass; a count of 0 refuses every index.
  if (i < 0 || i >= count) {
    throw JsonReadError(std::string("\"") + what + "\": index " + std::to_string(i) +
                        " out of range");
  }
  return int(i);
}

int requireIndex(const Json& object, const char* key, int count) {
  return checkIndex(required(object, key), key, count);
}

std::optional<int> optIndex(const Json& object, const char* key, int count, bool negativeIsNone) {
  const Json* v = member(object, key);
  if (!v) return std::nullopt;
  // With the flag set, -1 gives nullopt; without it, -1 reaches checkIndex() and throws. An index
  // of `count` or more throws either way.
  if (negativeIsNone && asInt(*v, key) < 0) return std::nullopt;
  return checkIndex(*v, key, count);
}

// The element texts are inserted as they stand, so each must already be valid JSON: "1" and "{}"
// give "[1, {}]", and an empty list gives "[]".
QString joinArrayText(const QStringList& elementTexts) {
  return QStringLiteral("[") + elementTexts.join(QStringLiteral(", ")) + QStringLiteral("]");
}

}  // namespace jsonio
