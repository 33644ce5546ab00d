/*
 * Logs in once with an edited record and turns the answer into either a callback or a red notice.
 * The client is built before anything is shown, so an unknown kind ends the run without a waiting
 * notice. The answer may come after start() has returned, so its callback carries its own copies
 * of the record and the tip.
 */
#include "view/task/nas_login_test.h"

#include "data/taskctl.h"
#include "data/taskctl_show_snack.h"
#include "generated/l10n.h"
#include "isolate/downloader/login/login_failure.h"
#include "view/task/nas_conf_form.h"

#include <QPointer>
#include <algorithm>

namespace NasLoginTest {

namespace {

constexpr int failureSeconds = 8;

std::unique_ptr<Downloader> makeClient(const TaskCtlProvider& ctl, const NasModel& nas) {
  return ctl.makeClient ? ctl.makeClient(nas) : Downloader::setType(nas);
}

void showWaiting(TaskCtlProvider& ctl, const QString& tip) {
  SnackOptions options;
  // The timeout is bounded before the cast: 0 becomes 1, and a huge 64-bit value cannot overflow
  // the int.
  options.duration = int(std::clamp<qint64>(ctl.globalConfig.httpConf.timeout, 1, 3600));
  ShowSnack::showSnackBar(ctl, S::current().testingConnectivity() + tip, options);
}

void showFailure(TaskCtlProvider& ctl, const QString& text, const QString& tip) {
  SnackOptions options;
  options.red = true;
  options.duration = failureSeconds;
  ShowSnack::showSnackBar(ctl, text + tip, options);
}

}  // namespace

void start(TaskCtlProvider& ctl, const NasModel& record,
           std::function<void(const NasModel&)> succeeded) {
  const QString tip = NasConfForm::urlTip(record.type, record.url);
  std::unique_ptr<Downloader> client = makeClient(ctl, record);
  if (!client) return showFailure(ctl, QStringLiteral("Unknown kind of server."), tip);
  showWaiting(ctl, tip);
  // The client lives under the state object until its login has answered, and is deleted once
  // its own call stack has unwound.
  Downloader* test = client.release();
  test->setParent(&ctl);
  QPointer<TaskCtlProvider> guard(&ctl);
  test->relogin(
      ctl.globalConfig, record,
      [guard, test, record, tip, succeeded = std::move(succeeded)](const DownloaderMsg& result) {
        test->deleteLater();
        if (!guard) return;
        // Having a text at all means failure. On success the caller gets the record as it was
        // tested, not what the form holds by now.
        if (const auto text = LoginFailure::text(result, record.type, S::current())) {
          showFailure(*guard, *text, tip);
        } else {
          succeeded(record);
        }
      });
}

}  // namespace NasLoginTest
