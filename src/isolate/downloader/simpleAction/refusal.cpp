/*
 * Builds one error message from the server title and the operation's name, without contacting the
 * server.
 */
#include "isolate/downloader/simpleAction/refusal.h"

namespace SimpleAction {

DownloaderMsg refusal(const QString& serverTitle, MissionType type) {
  return DownloaderMsg::error(serverTitle + QStringLiteral(" can't do this action: ") +
                              QString::fromLatin1(missionTypeNames.name(type)) + u'.');
}

}  // namespace SimpleAction
