/*
 * Splits a server's secrets from the rest of its data and joins them again. The secrets are
 * gathered from a live model and travel as one JSON text through toSecret and fromSecret, while
 * nasStoredForm yields the entry without them. On the way back, fillInto has to run on a stored
 * entry before NasModel::fromJson, which requires the server token. For entries that still hold
 * secrets in clear, carriedBy detects them and readFrom extracts them.
 */
#include "model/nas_credentials.h"

using namespace jsonio;

namespace {
const char* const kSecretKeys[] = {"passwd", "token"};

// The key's presence decides, not its value: an empty passwd still counts as carried.
bool mapCarries(const Json& entry, const char* map) {
  const auto it = entry.find(map);
  if (it == entry.end() || !it->is_object()) return false;
  for (const char* key : kSecretKeys) {
    if (it->contains(key)) return true;
  }
  return false;
}

// A missing key and a non-string value both give a null QString, so a malformed field reads as no
// secret.
QString textOr(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                               : QString();
}

// J is deduced as Json or const Json, so readFrom gets a read-only pointer and fillInto a writable
// one. The pointer refers into entry; null means that auth or the map is absent or not an object.
template <typename J>
J* accountMap(J& entry, const char* map) {
  const auto auth = entry.find("auth");
  if (auth == entry.end() || !auth->is_object()) return nullptr;
  const auto account = auth->find(map);
  if (account == auth->end() || !account->is_object()) return nullptr;
  return &*account;
}
}  // namespace

NasCredentials NasCredentials::of(const NasModel& nas) {
  NasCredentials c;
  c.passwd = nas.auth->account.passwd;
  c.token = nas.auth->account.token;
  if (nas.auth->basic) {
    c.basicPasswd = nas.auth->basic->passwd;
    c.basicToken = nas.auth->basic->token;
  }
  c.serverToken = nas.token;
  return c;
}

bool NasCredentials::carriedBy(const Json& entry) {
  if (!entry.is_object()) return false;
  if (entry.contains("token")) return true;
  const auto auth = entry.find("auth");
  if (auth == entry.end() || !auth->is_object()) return false;
  return mapCarries(*auth, "account") || mapCarries(*auth, "basic");
}

NasCredentials NasCredentials::readFrom(const Json& entry) {
  NasCredentials c;
  if (const Json* account = accountMap(entry, "account")) {
    c.passwd = textOr(*account, "passwd");
    c.token = textOr(*account, "token");
  }
  if (const Json* basic = accountMap(entry, "basic")) {
    c.basicPasswd = textOr(*basic, "passwd");
    c.basicToken = textOr(*basic, "token");
  }
  c.serverToken = textOr(entry, "token");
  return c;
}

void NasCredentials::fillInto(Json& entry) const {
  if (Json* account = accountMap(entry, "account")) {
    (*account)["passwd"] = text(passwd);
    (*account)["token"] = text(token);
  }
  // Maps are filled but not created: for an entry without a basic map, both basic secrets are left
  // out.
  if (Json* basic = accountMap(entry, "basic")) {
    (*basic)["passwd"] = text(basicPasswd);
    (*basic)["token"] = text(basicToken);
  }
  entry["token"] = text(serverToken);
}

QString NasCredentials::toSecret() const {
  return dump(Json{{"passwd", text(passwd)},
                   {"token", text(token)},
                   {"basicPasswd", text(basicPasswd)},
                   {"basicToken", text(basicToken)},
                   {"serverToken", text(serverToken)}});
}

NasCredentials NasCredentials::fromSecret(const QString& secret) {
  const Json json = parseObject(secret);
  // The values are positional and must follow the order in which the fields are declared.
  return NasCredentials{optText(json, "passwd"), optText(json, "token"),
                        optText(json, "basicPasswd"), optText(json, "basicToken"),
                        optText(json, "serverToken")};
}

Json nasStoredForm(const NasModel& nas) {
  Json entry = nas.toJson();
  Json& auth = entry["auth"];
  for (const char* map : {"account", "basic"}) {
    // Keys can be erased from an object only, so a null map is passed over.
    if (!auth[map].is_object()) continue;
    for (const char* key : kSecretKeys) auth[map].erase(key);
  }
  entry.erase("token");
  return entry;
}
