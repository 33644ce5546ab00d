#pragma once

#include <QString>

class Transmission;

namespace MakeDio {
/// The Transmission set-up: the common one plus "Authorization" (Basic, UTF-8 account) and
/// "X-Transmission-Session-Id". Returns the refusal text, or the empty text.
QString makeDioTr(Transmission& client);
}  // namespace MakeDio
