#pragma once
// The pure parts of the movie-database search: the words of a task title, the query they make,
// the reading of a search reply, the failure texts and the addresses used.

#include "data_model/tmdb_task.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct HttpResult;

namespace TmdbSearch {

inline const QString defaultApiBase = QStringLiteral("https://api.themoviedb.org");
inline const QString defaultImageBase = QStringLiteral("https://image.tmdb.org");
inline const QString unknownError = QStringLiteral("Unknown error.");

/// The title split at every ".", "|" and blank; empty pieces are words too.
QStringList titleWords(const QString& title);
/// A blank and the word for each selected position, in selection order.
QString queryOf(const QStringList& words, const QList<int>& selection);
/// Adds `position` at the end of the selection, or takes it out when it is there.
QList<int> toggled(QList<int> selection, int position);

/// The query parameters of the search, in the order the service is sent them.
QList<QPair<QString, QString>> searchQuery(const QString& apiKey, const QString& query);

/// The base address to use: the installation's, else the service's. None when it is neither https
/// nor a loopback address (a key must never travel in clear over the network).
std::optional<QString> usableBase(const QString& configured, const QString& fallback);
/// The image address of a poster or backdrop path ("/abc.jpg"), under "/t/p/w500/"; none when the
/// path holds anything but letters, digits, ".", "_", "/" and "-", or the base is unusable.
std::optional<QString> imageUrl(const QString& imageBase, const QString& path);

/// The results of a 200 reply, in order, each named `taskTitle`; an element of another shape is
/// left out and logged. A reply that marks a failure ("success" false) or is not an object gives
/// the failure placeholder with its "status_message" or the unknown-error text.
QList<TMDBTask> readResults(const QByteArray& body, const QString& taskTitle);
/// The placeholder of a failed search, carrying `message`.
TMDBTask failure(const QString& taskTitle, const QString& message);
/// The message of a failed exchange: "TMDB ERROR:\n" and the reply's "status_message" when its JSON
/// body has one, else the failure's own message (which never holds the address or its query).
QString failureMessage(const HttpResult& result);

}  // namespace TmdbSearch
