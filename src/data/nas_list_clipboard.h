#pragma once
// The server list on the clipboard: the export of every configuration, credentials included,
// and the import that appends the servers of such a text (its text form: nas_list_text.h).

#include "data/nas_list_text.h"

#include <QList>
#include <QString>

class Clipboard;
class TaskCtlProvider;

namespace NasListClipboard {

/// After a confirmation, puts the export text on the clipboard with a light tick and shows a
/// snack bar whose detail is the masked text.
void exportNasList(TaskCtlProvider& ctl, Clipboard& clipboard);
/// After a confirmation, reads the clipboard and appends every server of it under a fresh uuid
/// through nasEdit; a text that is not wholly readable adds nothing and says why.
void importNasList(TaskCtlProvider& ctl, Clipboard& clipboard);

}  // namespace NasListClipboard
