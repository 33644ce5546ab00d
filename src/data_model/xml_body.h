#pragma once
// A feed body as the XML reader takes it: UTF-8, whatever encoding the feed is written in.

#include <QByteArray>
#include <QString>

namespace XmlBody {

struct Utf8 {
  /// The body's characters in UTF-8, with the XML declaration as written (its encoding is no
  /// longer the body's); empty on an error.
  QByteArray text;
  /// Why the body cannot be decoded: an encoding unknown here.
  QString error;
  /// Whether the XML declaration said the document stands alone, before it was blanked out.
  bool standalone = false;
};

/// The characters of `body`, in the encoding that its byte order mark or the pattern of its
/// first "<" shows (UTF-8, UTF-16, UTF-32), else the one its XML declaration names, else UTF-8.
/// A UTF-8 body is handed over as it is, with its errors for the reader to find.
///
/// A standalone declaration is blanked out: the reader reads every feed as one whose document
/// type may be declared outside it, so that HTML's named entities, which feeds use without
/// declaring them, reach it as undeclared entities instead of failing the document.
Utf8 utf8(const QByteArray& body);

}  // namespace XmlBody
