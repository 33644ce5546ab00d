#pragma once
// Reading and writing the project's JSON records with nlohmann::ordered_json.
// Every reader throws JsonReadError when a required key is absent or null, a value has the wrong
// kind, or an enumeration index is out of range; nothing is repaired.

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <string>

using Json = nlohmann::ordered_json;

class JsonReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace jsonio {

Json text(const QString& value);
Json nullableText(const std::optional<QString>& value);
Json nullableInt(const std::optional<qint64>& value);
Json nullableReal(const std::optional<double>& value);
Json textList(const QStringList& values);

/// How deep stored values may nest. Copying, comparing and writing a value recurse once per
/// level, so a deeper stored text is refused when it is read.
inline constexpr int maxNesting = 64;

/// Decodes a JSON text; throws JsonReadError when it is not JSON or nests deeper than
/// `maxNesting` lists and objects.
Json parse(const QString& text);
/// Decodes a JSON text that must hold an object.
Json parseObject(const QString& text);
/// The compact JSON text of a value.
QString dump(const Json& value);

/// The member, or nullptr when it is absent or null. Throws when `object` is no object.
const Json* member(const Json& object, const char* key);

QString requireText(const Json& object, const char* key);
QString optText(const Json& object, const char* key, const QString& fallback = {});
std::optional<QString> optNullableText(const Json& object, const char* key);

qint64 requireInt(const Json& object, const char* key);
qint64 optInt(const Json& object, const char* key, qint64 fallback);
std::optional<qint64> optNullableInt(const Json& object, const char* key);

/// A real; an integer value is taken as a real.
double requireReal(const Json& object, const char* key);
double optReal(const Json& object, const char* key, double fallback);
std::optional<double> optNullableReal(const Json& object, const char* key);

bool requireBool(const Json& object, const char* key);
bool optBool(const Json& object, const char* key, bool fallback);

const Json& requireObject(const Json& object, const char* key);
const Json* optObject(const Json& object, const char* key);

QStringList optTextList(const Json& object, const char* key);

/// An index in 0..count-1; throws otherwise.
int requireIndex(const Json& object, const char* key, int count);
/// Absent or null: none. Negative reads as none when `negativeIsNone`; else must lie in range.
std::optional<int> optIndex(const Json& object, const char* key, int count,
                            bool negativeIsNone = false);
int checkIndex(const Json& value, const char* what, int count);

/// Reads a JSON array text element by element: "[" ... "]" with any spacing.
template <typename Record>
QList<Record> readArrayText(const QString& text, Record (*read)(const Json&)) {
  const Json array = parse(text);
  if (!array.is_array()) throw JsonReadError("expected a JSON array");
  QList<Record> out;
  out.reserve(qsizetype(array.size()));
  for (const Json& element : array) out.append(read(element));
  return out;
}

/// Writes "[", the element texts joined by ", ", and "]".
QString joinArrayText(const QStringList& elementTexts);

}  // namespace jsonio
