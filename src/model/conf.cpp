/*
 * Converts a server record to and from a JSON object whose keys must match in toMap and fromMap.
 */
#include "model/conf.h"

using namespace jsonio;

Json Conf::toMap() const {
  return Json{{"id", id},
              {"downloader", downloader},
              {"title", text(title)},
              {"url", text(url)},
              {"username", text(username)},
              {"password", text(password)},
              {"ignoreSSLCheck", ignoreSSLCheck}};
}

// The dumped text includes the password field.
QString Conf::toJson() const {
  return dump(toMap());
}

Conf Conf::fromMap(const Json& json) {
  Conf c;
  c.id = requireInt(json, "id");
  c.downloader = requireInt(json, "downloader");
  c.title = requireText(json, "title");
  c.url = requireText(json, "url");
  c.username = requireText(json, "username");
  c.password = requireText(json, "password");
  // The one field read with a fallback: false, which leaves the SSL check on.
  c.ignoreSSLCheck = optBool(json, "ignoreSSLCheck", false);
  return c;
}
