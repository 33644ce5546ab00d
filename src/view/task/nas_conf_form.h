#pragma once
// The rules of the server configuration editor: the working record it starts from, when it may
// save, the URL hint and tip, and the record it returns. A failed test is said as every login
// result is (LoginFailure).

#include "model/nas_model.h"

#include <QString>
#include <functional>
#include <optional>

namespace NasConfForm {

/// The five texts the user edits.
struct Fields {
  QString title;
  QString url;
  QString user;
  QString passwd;
  QString token;
};

/// The fields of `edited` (empty texts for a new server).
Fields fieldsOf(const std::optional<NasModel>& edited);

/// The working record: the edited server's uuid and kind, or a new uuid and Transmission; fresh
/// runtime record, enabled, not deleted. What the form does not show (client certificate,
/// basic-authorisation account, the record's own token) is kept from the edited server.
NasModel startRecord(const std::optional<NasModel>& edited,
                     const std::function<QString()>& newUuid);

/// `start` with the fields copied in (all five, whatever the kind). The result shares nothing
/// with `start` or the server it was made from.
NasModel savedRecord(const NasModel& start, NasType type, const Fields& fields);

/// Save & Exit is possible once title and URL both hold text.
bool canSave(const QString& title, const QString& url);

/// The example address in the URL field.
QString urlHint(NasType type);

/// The Transmission address advice added to the test's notices; empty when none applies.
QString urlTip(NasType type, const QString& url);

}  // namespace NasConfForm
