#include "data_model/xml_text.h"

#include <QStringDecoder>

namespace XmlText {

QString decoded(const QByteArray& body, const QString& encoding) {
  if (encoding.isEmpty()) {
    const auto detected = QStringConverter::encodingForData(body, u'<');
    return QStringDecoder(detected.value_or(QStringConverter::Utf8)).decode(body);
  }
  QStringDecoder decoder(encoding.toLatin1().constData());
  // Every encoding the reader takes writes the characters of markup and names alike; one that
  // cannot be decoded here is counted by its bytes.
  return decoder.isValid() ? QString(decoder.decode(body)) : QString::fromLatin1(body);
}

}  // namespace XmlText
