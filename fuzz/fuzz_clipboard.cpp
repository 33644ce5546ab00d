// The clipboard imports: a server list (the drawer's import) and a tracker-alias list. Any text
// is read whole or refused; what is read is exported and reads back the same, the runtime
// values it carries are held, and the server list's masked export holds no secret.
#include "data/nas_list_text.h"
#include "data_model/json_read.h"
#include "fuzz_support.h"
#include "view/profile/tracker_alias_clipboard.h"

namespace {

/// Every member named passwd, token or clientCert, at any depth, is masked or null.
void checkMasked(const Json& value) {
  if (value.is_array()) {
    for (const Json& v : value) checkMasked(v);
    return;
  }
  if (!value.is_object()) return;
  for (const auto& [key, v] : value.items()) {
    if (key == "passwd" || key == "token" || key == "clientCert") {
      fuzz::check(v.is_null() || v == "******", "the masked export shows a secret");
    } else {
      checkMasked(v);
    }
  }
}

void servers(const QString& text) {
  QList<NasModel> read;
  try {
    read = NasListClipboard::readText(text);
  } catch (const JsonReadError&) {
    return;
  }
  for (const NasModel& nas : read) fuzz::checkRuntimeRecord(*nas.tmp);
  const QString exported = NasListClipboard::exportText(read);
  fuzz::check(NasListClipboard::exportText(NasListClipboard::readText(exported)) == exported,
              "an exported server list reads back differently");
  checkMasked(Json::parse(NasListClipboard::maskedText(read).toStdString()));
}

void aliases(const QString& text) {
  const auto read = TrackerAliasClipboard::importText(text);
  const auto* list = std::get_if<QList<TrackerAlias>>(&read);
  if (!list) {
    fuzz::check(!std::get<TrackerAliasClipboard::ImportError>(read).description.isEmpty(),
                "an alias list refused without a reason");
    return;
  }
  const auto again = TrackerAliasClipboard::importText(TrackerAliasClipboard::exportText(*list));
  const auto* back = std::get_if<QList<TrackerAlias>>(&again);
  fuzz::check(back && *back == *list, "an exported alias list reads back differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  servers(text);
  aliases(text);
  return 0;
}
