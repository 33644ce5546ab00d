#pragma once
// The server list as clipboard text: the export of every configuration, credentials included,
// its masked form for showing what was copied, and the reading of such a text.

#include "model/nas_model.h"

#include <QList>
#include <QString>

namespace NasListClipboard {

/// "[", each server's full JSON text (credentials included), compact, joined by ", ", and "]".
QString exportText(const QList<NasModel>& servers);
/// The export text with every password, token and client certificate replaced by a mask, for
/// showing what was copied.
QString maskedText(const QList<NasModel>& servers);
/// Reads every element of an export text; throws JsonReadError with the reason on the first
/// element that cannot be read, so that nothing is taken from a text that is partly wrong.
QList<NasModel> readText(const QString& text);

}  // namespace NasListClipboard
