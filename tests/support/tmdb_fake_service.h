#pragma once
// A loopback stand-in for the movie database: a search reply of three results whose posters it
// also serves, and the installation settings that point the state object at it. `shown` makes
// the reply's texts (titles, names, overviews) what a test needs.

#include "data/taskctl.h"
#include "scripted_http_server.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <functional>

class TmdbFakeService {
 public:
  static inline const QString apiKey = QStringLiteral("00112233445566778899aabbccddeeff");

  TmdbFakeService() {
    server.setHandler([this](const ScriptedRequest& request) {
      if (request.path == "/3/search/multi") return ScriptedResponse::json(200, searchReply());
      if (request.path.startsWith("/t/p/w500/")) {
        ScriptedResponse r;
        r.withHeader("Content-Type", "image/png");
        r.withHeader("Cache-Control", "max-age=3600");
        r.body = poster(request.path.endsWith("b.png") ? QColor("#3b6ea5") : QColor("#a5533b"));
        return r;
      }
      return ScriptedResponse::json(404, R"({"status_message":"Not found."})");
    });
  }

  /// Points `ctl` at this service.
  void install(TaskCtlProvider& ctl) const {
    ctl.tmdbApiKey = apiKey;
    ctl.services.install.tmdbApiBase = server.url();
    ctl.services.install.tmdbImageBase = server.url();
  }

  QByteArray searchReply() const {
    return QStringLiteral(R"({"page":1,"results":[
      {"id":603,"media_type":"movie","title":%1,"release_date":"2020-03-30",
       "poster_path":"/a.png","backdrop_path":"/b.png","overview":%2},
      {"id":1399,"media_type":"tv","name":%3,"first_air_date":"2021-04-17",
       "poster_path":"/b.png","overview":%4},
      {"id":287,"media_type":"person","name":%5}],"success":true})")
        .arg(quoted("Some Movie"),
             quoted("A quiet town, a loud summer, and one film reel that should not exist."),
             quoted("Some Movie: The Series"), quoted("The story goes on."), quoted("Some Actor"))
        .toUtf8();
  }

  /// A text of the reply as a JSON string.
  QString quoted(const QString& text) const {
    const QByteArray array = QJsonDocument(QJsonArray{shown(text)}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
  }

  static QByteArray poster(const QColor& color) {
    QImage image(200, 300, QImage::Format_RGB32);
    image.fill(color);
    QPainter p(&image);
    p.setPen(Qt::white);
    p.drawRect(20, 20, 160, 260);
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
  }

  std::function<QString(const QString&)> shown = [](const QString& text) { return text; };
  ScriptedHttpServer server;
};
