#include "isolate/downloader/makeDio/make_dio.h"

#include <QRegularExpression>
#include <QUrl>

namespace MakeDio {

namespace {

/// An address text that may not parse, without user info and query, for refusal texts.
QString withoutSecrets(QString url) {
  static const QRegularExpression userInfo(QStringLiteral("^([^:/?#]*://)[^/?#]*@"));
  url.replace(userInfo, QStringLiteral("\\1"));
  const qsizetype cut = url.indexOf(QRegularExpression(QStringLiteral("[?#]")));
  return cut < 0 ? url : url.left(cut);
}

}  // namespace

QString checkUrl(const QString& url) {
  const QUrl parsed(url, QUrl::StrictMode);
  if (!parsed.isValid()) return QStringLiteral("Bad URL \"%1\"").arg(withoutSecrets(url));
  if (!parsed.scheme().startsWith(QLatin1String("http"))) {
    return QStringLiteral("Bad URL scheme \"%1\", must be start with \"http(s)\".")
        .arg(parsed.scheme());
  }
  if (parsed.host().isEmpty()) return QStringLiteral("URL host is empty.");
  return {};
}

HttpOptions baseOptions(const NasModel& nas, const GlobalConfig& config) {
  HttpOptions options;
  options.baseUrl = nas.url;
  // Every request has a time-out, within a sane range whatever the stored setting.
  options.timeout = std::chrono::seconds(config.httpConf.safeTimeout());
  // The referrer names the server, never the account written into its address.
  const QUrl referer = QUrl(nas.url).adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
  options.headers.append({"Referer", referer.toEncoded()});
  return options;
}

QString setUp(std::unique_ptr<HttpClient>& client, const NasModel& nas, const GlobalConfig& config,
              const HttpHeaders& extraHeaders) {
  QString refusal = checkUrl(nas.url);
  if (!refusal.isEmpty()) return refusal;
  HttpOptions options = baseOptions(nas, config);
  options.headers += extraHeaders;
  if (!client) client = std::make_unique<HttpClient>();
  client->setOptions(std::move(options));
  return {};
}

}  // namespace MakeDio
