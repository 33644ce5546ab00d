#include "data/nas_list_text.h"

#include <algorithm>

namespace NasListClipboard {
namespace {

const char* const kSecretKeys[] = {"passwd", "token", "clientCert"};
const QString kMask = QStringLiteral("******");

bool isSecretKey(const std::string& key) {
  return std::any_of(std::begin(kSecretKeys), std::end(kSecretKeys),
                     [&](const char* secret) { return key == secret; });
}

// Every value under a secret key, at any depth, becomes the mask; absent ones stay absent.
void mask(Json& value) {
  if (!value.is_object()) return;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (isSecretKey(it.key()) && !it.value().is_null()) {
      it.value() = kMask.toStdString();
    } else {
      mask(it.value());
    }
  }
}

QString joined(const QList<NasModel>& servers, bool masked) {
  QStringList texts;
  texts.reserve(servers.size());
  for (const NasModel& nas : servers) {
    Json json = nas.toJson();
    if (masked) mask(json);
    texts.append(jsonio::dump(json));
  }
  return jsonio::joinArrayText(texts);
}

}  // namespace

QString exportText(const QList<NasModel>& servers) {
  return joined(servers, false);
}

QString maskedText(const QList<NasModel>& servers) {
  return joined(servers, true);
}

QList<NasModel> readText(const QString& text) {
  try {
    return jsonio::readArrayText(text, &NasModel::fromJson);
  } catch (const JsonReadError&) {
    throw;
  } catch (const std::exception& e) {
    // The JSON library's own errors, for example a value of another kind than expected.
    throw JsonReadError(e.what());
  }
}

}  // namespace NasListClipboard
