#include "data_model/xml_body.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace XmlBody {
namespace {

/// A pseudo-attribute of the XML declaration: where it stands in the body, and its value.
struct Pseudo {
  qsizetype start = -1;
  qsizetype end = -1;
  QString value;
};

/// The pseudo-attribute `name` of the XML declaration that opens `text` (after a UTF-8 byte
/// order mark), in an encoding that writes ASCII as ASCII; start -1 when there is none.
Pseudo pseudoAttribute(QByteArrayView text, QStringView name) {
  const qsizetype from = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  if (!text.sliced(from).startsWith("<?xml")) return {};
  // The declaration is short: a body whose start holds no end of one has none that counts.
  const qsizetype end = text.first(std::min<qsizetype>(text.size(), 512)).indexOf("?>", from);
  if (end < 0) return {};
  static const QRegularExpression pseudo(QStringLiteral(R"re(\s([a-z]+)\s*=\s*(["'])(.*?)\2)re"));
  const QString declaration = QString::fromLatin1(text.sliced(from, end - from));
  for (auto it = pseudo.globalMatch(declaration); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(1) == name)
      return {from + m.capturedStart(), from + m.capturedEnd(), m.captured(3)};
  }
  return {};
}

/// Blanks out the standalone declaration; whether it said "yes".
bool blankStandalone(QByteArray& text) {
  const Pseudo standalone = pseudoAttribute(text, u"standalone");
  if (standalone.start < 0) return false;
  // Blanks keep every later line and column where it was.
  text.replace(standalone.start, standalone.end - standalone.start,
               QByteArray(standalone.end - standalone.start, ' '));
  return standalone.value == u"yes";
}

}  // namespace

Utf8 utf8(const QByteArray& body) {
  std::optional<QStringConverter::Encoding> encoding =
      QStringConverter::encodingForData(body, u'<');
  QByteArray name;
  if (!encoding) {
    name = pseudoAttribute(body, u"encoding").value.toLatin1();
    encoding = name.isEmpty() ? QStringConverter::Utf8
                              : QStringConverter::encodingForName(name.constData());
  }
  Utf8 out;
  if (encoding == QStringConverter::Utf8) {
    out.text = body;
  } else {
    // Encodings beyond Qt's own, such as GBK, GB18030 and Big5, by their names.
    QStringDecoder decoder =
        encoding ? QStringDecoder(*encoding) : QStringDecoder(name.constData());
    if (!decoder.isValid()) {
      out.error = QStringLiteral("Encoding %1 is unsupported").arg(QString::fromLatin1(name));
      return out;
    }
    // Bytes that are not of the encoding stand for the replacement character, as ever.
    out.text = QString(decoder.decode(body)).toUtf8();
  }
  out.standalone = blankStandalone(out.text);
  return out;
}

}  // namespace XmlBody
