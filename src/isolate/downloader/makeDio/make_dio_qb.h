#pragma once

#include <QString>

class QBitTorrent;

namespace MakeDio {

/// The qBittorrent HTTP set-up: the common one with the header "Cookie" set to the session
/// cookie; it also sets `rid` to 0. Gives the refusal text of a bad URL, else the empty text.
QString makeDioQb(QBitTorrent& qb);

}  // namespace MakeDio
