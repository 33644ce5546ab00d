#pragma once
// The fields of a qBittorrent form post, from an argument map. A file part (the torrent files of
// an added task) crosses the thread boundary as its path and name, and is read only when the
// request is sent, in the thread that sends it.

#include "data_model/json_read.h"
#include "isolate/downloader/makeDio/http_client.h"

#include <QString>
#include <variant>

namespace QbForm {

/// The form value of a file part: {"filePath": path, "fileName": name}.
Json file(const QString& path, const QString& fileName);
bool isFile(const Json& value);

/// One field per entry of `form`, in its order, named by its key, its value as text ("true" or
/// "false" for a bool, a number in decimal notation, the empty text for null); a list gives one
/// field of that name per element, a file value a file part, read now. On a file that cannot be
/// read, the error text.
std::variant<FormFields, QString> fields(const Json& form);

}  // namespace QbForm
