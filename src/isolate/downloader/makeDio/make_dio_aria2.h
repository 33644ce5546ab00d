#pragma once

#include <QString>

class Aria2;

namespace MakeDio {
/// The aria2 set-up: the common one, no further headers. Returns the refusal text, or empty.
QString makeDioAria2(Aria2& client);
}  // namespace MakeDio
