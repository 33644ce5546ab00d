/*
 * Stateless rules that carry a server record through an edit: startRecord() makes the working
 * record, fieldsOf() fills the form, and savedRecord() merges the two into a new record.
 */
#include "view/task/nas_conf_form.h"

namespace NasConfForm {

Fields fieldsOf(const std::optional<NasModel>& edited) {
  if (!edited) return {};
  // An edited server must have its auth set, as it is read here without a check.
  const AccountModel& account = edited->auth->account;
  return {edited->title, edited->url, account.user, account.passwd, account.token};
}

NasModel startRecord(const std::optional<NasModel>& edited,
                     const std::function<QString()>& newUuid) {
  NasModel nas;
  nas.uuid = edited ? edited->uuid : newUuid();
  nas.type = edited ? edited->type : NasType::tr;
  // A new auth object, because the member is a shared pointer: taking over the edited server's
  // pointer would let later changes reach the record in use.
  nas.auth = std::make_shared<AuthModel>();
  if (edited) {
    // Stored data the form cannot show survives an edit.
    nas.auth->clientCert = edited->auth->clientCert;
    nas.auth->basic = edited->auth->basic;
    nas.token = edited->token;
  }
  nas.tmp = std::make_shared<TmpModel>(TmpModel::fresh());
  nas.enabled = true;
  nas.deleted = false;
  return nas;
}

NasModel savedRecord(const NasModel& start, NasType type, const Fields& fields) {
  // A plain copy would share `auth`, and the account written below would then change `start` too.
  NasModel nas = start.deepCopy();
  nas.type = type;
  nas.title = fields.title;
  nas.url = fields.url;
  nas.auth->account = AccountModel{fields.user, fields.passwd, fields.token};
  return nas;
}

bool canSave(const QString& title, const QString& url) {
  return !title.isEmpty() && !url.isEmpty();
}

QString urlHint(NasType type) {
  return type == NasType::tr ? QStringLiteral("http(s)://192.168.1.2:9091/transmission/")
                             : QStringLiteral("http(s)://192.168.1.2:8080/");
}

QString urlTip(NasType type, const QString& url) {
  // The search is case-sensitive and covers the whole address, so the word in the host name also
  // suppresses the tip.
  if (type != NasType::tr || url.contains(QLatin1String("transmission"))) return {};
  return QStringLiteral("\nThe url of transmission could be: \n") + url +
         QStringLiteral(
             "/transmission\nIf there is an error during testing, please try to make "
             "modifications.");
}

}  // namespace NasConfForm
