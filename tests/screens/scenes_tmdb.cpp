// The movie match sheet with results (posters served from loopback), without an installation
// key, and the details view.
#include "index/sheet_host.h"
#include "scene.h"
#include "tmdb_fake_service.h"

#include <QTest>

namespace {
TmdbFakeService& service() {
  static TmdbFakeService s;
  return s;
}

void openWithResults(ScreenContext& c) {
  service().shown = outside;
  service().install(*c.ctl);
  SheetHost::instance()->open(QStringLiteral("TmdbCardView"),
                              {{QStringLiteral("taskTitle"), outside("Some.Movie.2020.1080p")}},
                              [](std::optional<QVariant>) {});
  QTest::qWait(100);
  QObject* model = c.find(QStringLiteral("tmdbCardModel"));
  QMetaObject::invokeMethod(model, "tapWord", Q_ARG(int, 1));
  QMetaObject::invokeMethod(model, "tapWord", Q_ARG(int, 0));
  QMetaObject::invokeMethod(model, "search");
  QTest::qWait(700);  // the reply and the posters arrive
}

// An installation without a movie-database key: the search says where one goes.
void openWithoutKey(ScreenContext& c) {
  openWithResults(c);
  c.ctl->tmdbApiKey.clear();
  QMetaObject::invokeMethod(c.find(QStringLiteral("tmdbCardModel")), "search");
  QTest::qWait(300);
}

void openDetails(ScreenContext& c) {
  openWithResults(c);
  QVariantMap entry;
  QMetaObject::invokeMethod(c.find(QStringLiteral("tmdbCardModel")), "details",
                            Q_RETURN_ARG(QVariantMap, entry), Q_ARG(int, 0));
  QMetaObject::invokeMethod(c.find(QStringLiteral("tmdbDetailsView")), "show",
                            Q_ARG(QVariant, entry));
  QTest::qWait(500);
}

void closeAll(ScreenContext& c) {
  c.closePopup(QStringLiteral("tmdbDetailsView"));
  c.closePopup(QStringLiteral("tmdbCardView"));
}

const SceneRegistrar tmdbScenes{
    {QStringLiteral("tmdb-card-results"), openWithResults, closeAll},
    {QStringLiteral("tmdb-details"), openDetails, closeAll},
    {QStringLiteral("tmdb-card-no-key"), openWithoutKey, closeAll},
};
}  // namespace
