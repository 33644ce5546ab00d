/*
 * Builds form fields from a JSON map in which a file part is a small object of path and name. The
 * file is opened only while the fields are built, and the first one that cannot be read ends the
 * build with its error text, dropping the fields made so far.
 */
#include "isolate/downloader/toDio/qb_form.h"

#include <QFile>

using namespace jsonio;

namespace QbForm {

namespace {

constexpr const char* kPath = "filePath";
constexpr const char* kName = "fileName";

/// Adds the field of one value; gives an error text when a file part cannot be read.
QString append(FormFields& out, const QString& name, const Json& value) {
  if (!isFile(value)) {
    out.append(FormField(name, formValueText(value)));
    return {};
  }
  const QString fileName = QString::fromStdString(value[kName].get<std::string>());
  QFile file(QString::fromStdString(value[kPath].get<std::string>()));
  if (!file.open(QIODevice::ReadOnly)) {
    return QStringLiteral("Cannot read the file \"%1\": %2").arg(fileName, file.errorString());
  }
  out.append(FormField::filePart(name, FormField::File{fileName, file.readAll()}));
  return {};
}

}  // namespace

Json file(const QString& path, const QString& fileName) {
  return Json{{kPath, text(path)}, {kName, text(fileName)}};
}

bool isFile(const Json& value) {
  // Exactly these two string members make a file value; another object is sent as plain text. Each
  // contains check comes before the lookup of its key, which must exist in a const object.
  return value.is_object() && value.size() == 2 && value.contains(kPath) &&
         value[kPath].is_string() && value.contains(kName) && value[kName].is_string();
}

std::variant<FormFields, QString> fields(const Json& form) {
  FormFields out;
  for (const auto& item : form.items()) {
    const QString name = QString::fromStdString(item.key());
    const Json& value = item.value();
    if (value.is_array()) {
      // {"a": [1, 2]} gives two fields named "a", and an empty list gives none.
      for (const Json& element : value) {
        if (QString err = append(out, name, element); !err.isEmpty()) return err;
      }
    } else if (QString err = append(out, name, value); !err.isEmpty()) {
      return err;
    }
  }
  return out;
}

}  // namespace QbForm
