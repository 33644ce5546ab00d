/*
 * Connects the downloader interface to the Transmission RPC helpers and decides when the next task
 * list must be a whole one. Simple queries go straight to dioTr, while login, lists and task
 * actions go to their own helpers. A changed session id, or settings that newly need tracker data,
 * raise the ask for a whole list.
 */
#include "isolate/downloader/transmission.h"

#include "isolate/downloader/getTorrentList/get_torrent_list_tr.h"
#include "isolate/downloader/login/login_tr.h"
#include "isolate/downloader/simpleAction/simple_action_tr.h"
#include "isolate/downloader/toDio/dio_tr.h"
#include "isolate/downloader/transmission_fields.h"

namespace {

template <std::size_t N>
QStringList textsOf(const std::array<std::string_view, N>& names) {
  QStringList out;
  out.reserve(qsizetype(N));
  for (std::string_view name : names) out.append(QString::fromLatin1(name));
  return out;
}

}  // namespace

// Both lists are filled during static initialisation, so static objects in other source files must
// not read them from their own initialisers.
const QStringList Transmission::listFields = textsOf(TransmissionFields::list);
const QStringList Transmission::detailFields = textsOf(TransmissionFields::detail);

void Transmission::login(Done done) {
  Login::loginTr(*this, std::move(done));
}

void Transmission::relogin(const GlobalConfig& config_, const NasModel& nas_, Done done) {
  // With no id held, takeSessionId accepts the next one as a first id and does not ask for a whole
  // list on its account.
  sessionId.clear();
  Downloader::relogin(config_, nas_, std::move(done));
}

void Transmission::getNasData(Done done) {
  DioTr::dioTr(*this, Json::object(), QStringLiteral("session-get"), std::move(done));
}

void Transmission::getNasSpeedData(Done done) {
  DioTr::dioTr(*this, Json::object(), QStringLiteral("session-stats"), std::move(done));
}

void Transmission::getTorrentList(Done done) {
  GetTorrentList::getTorrentListTr(*this, std::move(done));
}

void Transmission::getTorrentDetail(const Json& id, Done done) {
  Json arguments = Json::object();
  // One task is asked for with its trackers whatever the settings say.
  arguments["fields"] = jsonio::textList(getTorrentListFileds(true, true));
  arguments["ids"] = Json::array({id});
  DioTr::dioTr(*this, arguments, QStringLiteral("torrent-get"), std::move(done));
}

void Transmission::torrentSimpleActionWithType(MissionType type, const Json& arguments,
                                               const Json& ids, Done done) {
  SimpleAction::torrentSimpleActionWithTypeTr(*this, type, arguments, ids, std::move(done));
}

void Transmission::setConfig(const GlobalConfig& next) {
  // config still holds the old settings here, so this comparison must come before the base call.
  // Only a change from not asking to asking counts.
  if (!TransmissionFields::listAsksTrackerStats(config) &&
      TransmissionFields::listAsksTrackerStats(next))
    askWholeList();
  Downloader::setConfig(next);
}

void Transmission::takeSessionId(const QString& id) {
  // Holding "a", a reply with "a" changes nothing and one with "b" asks for a whole list; the
  // comparison must precede the assignment.
  if (!sessionId.isEmpty() && id != sessionId) askWholeList();
  sessionId = id;
}

QStringList Transmission::getTorrentListFileds(bool trackerStats, bool withDetail) const {
  QStringList fields = listFields;
  if (trackerStats) fields.append(QString::fromLatin1(TransmissionFields::trackerStats));
  if (withDetail) fields += detailFields;
  return fields;
}
