#pragma once
// The server list as clipboard text: the export of every configuration, credentials included,
// and the import that appends the servers of such a text.

#include "model/nas_model.h"

#include <QList>
#include <QString>

class Clipboard;
class TaskCtlProvider;

namespace NasListClipboard {

/// "[", each server's full JSON text (credentials included), compact, joined by ", ", and "]".
QString exportText(const QList<NasModel>& servers);
/// The export text with every password, token and client certificate replaced by a mask, for
/// showing what was copied.
QString maskedText(const QList<NasModel>& servers);
/// Reads every element of an export text; throws JsonReadError with the reason on the first
/// element that cannot be read, so that nothing is taken from a text that is partly wrong.
QList<NasModel> readText(const QString& text);

/// After a confirmation, puts the export text on the clipboard with a light tick and shows a
/// snack bar whose detail is the masked text.
void exportNasList(TaskCtlProvider& ctl, Clipboard& clipboard);
/// After a confirmation, reads the clipboard and appends every server of it under a fresh uuid
/// through nasEdit; a text that is not wholly readable adds nothing and says why.
void importNasList(TaskCtlProvider& ctl, Clipboard& clipboard);

}  // namespace NasListClipboard
