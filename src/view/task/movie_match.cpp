/*
 * Turns the movie-database sheet's answer into a TMDBTask and keeps it, one per name, in the state
 * object and the preferences.
 */
#include "movie_match.h"

#include "data/taskctl.h"
#include "platform/log.h"

#include <QJsonDocument>

namespace MovieMatch {

std::optional<TMDBTask> fromSheetValue(const QVariant& value) {
  if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
  // The map goes through JSON text because fromMap() reads a parsed Json value. An exception from
  // parsing or conversion is logged and gives no match.
  const QByteArray text = QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact);
  try {
    return TMDBTask::fromMap(Json::parse(text.toStdString()));
  } catch (const std::exception& e) {
    qCDebug(logState) << "movie match not kept:" << e.what();
    return std::nullopt;
  }
}

void store(TaskCtlProvider& ctl, const TMDBTask& match) {
  auto it = std::find_if(ctl.tmdbList.begin(), ctl.tmdbList.end(),
                         [&](const TMDBTask& t) { return t.name == match.name; });
  if (it != ctl.tmdbList.end())
    *it = match;
  else
    ctl.tmdbList.append(match);
  // The preference holds the whole list as one bracketed text, so every store rewrites all of it.
  QStringList texts;
  for (const TMDBTask& t : std::as_const(ctl.tmdbList)) texts.append(t.toJson());
  if (ctl.services.preferences)
    ctl.services.preferences->setString(PrefKey::tmdbs,
                                        u'[' + texts.join(QStringLiteral(", ")) + u']');
}

}  // namespace MovieMatch
