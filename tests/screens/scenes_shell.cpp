// The shell's scenes: the window on each page, the legal notice, the confirmation sheets, the
// snack bar with its detail sheet, and a sheet frame with a clear button.
#include "data/request_notice.h"
#include "data/taskctl_show_snack.h"
#include "data/taskctl_task_control.h"
#include "generated/l10n.h"
#include "index/sheet_host.h"
#include "scene.h"
#include "snack_options.h"

#include <QQmlComponent>
#include <QQuickItem>

namespace {
NasModel aria2Server() {
  NasModel nas;
  nas.uuid = QStringLiteral("screens-aria2");
  nas.title = outside("aria2");
  nas.type = NasType::aria2;
  return nas;
}

void openConfirm(ScreenContext&) {
  SheetHost::instance()->confirmCard(S::current().removeOrNot(), SheetAccent::red,
                                     [](std::optional<bool>) {});
}

void openRemove(ScreenContext&, std::optional<qint64> count, std::optional<NasModel> nas) {
  const QString text =
      count ? S::current().removeInBulk(*count)
            : "[" + outside("ubuntu-24.04-desktop-amd64.iso") + "]\n" + S::current().removeOrNot();
  SheetHost::instance()->confirmRemoveCard(text, SheetAccent::red, count, nas,
                                           [](std::optional<RemoveChoice>) {});
}

void showError(ScreenContext& c) {
  TaskControl::showCommandError(
      *c.ctl, outside("NAS1"),
      outside("Torrent hash was not found: 0123456789abcdef0123456789abcdef01234567\n"
              "the daemon answered 404 to <b>torrents/pause</b>"));
}

void hideSnack(ScreenContext& c) {
  QMetaObject::invokeMethod(c.find("snackBar"), "hide");
}

PortMessage answerOf(DownloaderMsg result) {
  return MissionDataModel{std::nullopt, MissionType::pauseAndStart, std::move(result)};
}

// aria2's answer to a batch pause of `total` downloads, of which it refused those in `refused`:
// finished and failed downloads, with their titles.
ServerAnswers aria2Batch(qsizetype total, const QStringList& refused) {
  ServerAnswers server;
  server.title = outside("aria2");
  DownloaderMsg result;
  result.calls = total;
  for (qsizetype k = 0; k < refused.size(); ++k) {
    const QString gid = QStringLiteral("2089b05ecca3d8%1").arg(k, 2, 10, QChar(u'0'));
    result.failedCalls.append({gid, outside("GID#" + gid + " cannot be paused now")});
    server.taskTitles.insert(gid, outside(refused[k]));
  }
  server.answers = {answerOf(result)};
  return server;
}

void showNotice(ScreenContext& c, const Notice& notice) {
  ShowSnack::showSnackBar(*c.ctl, notice.message, notice.options);
}

// A batch pause over twelve aria2 downloads, seven of them finished or failed.
void showPartlyFailed(ScreenContext& c) {
  showNotice(c, RequestNotice::noticeOf({aria2Batch(
                    12, {"ubuntu-24.04-desktop-amd64.iso", "debian-12.5.0-amd64-netinst.iso",
                         "Big Buck Bunny 1080p", "archlinux-2024.05.01-x86_64.iso",
                         "fedora-workstation-40.iso", "small.bin", "no-such-file.bin"})}));
}

// A batch over three servers: aria2 refused two of its three tasks, qBittorrent did not answer
// in time, Transmission carried it out.
void showAcrossServers(ScreenContext& c) {
  ServerAnswers tr{outside("NAS1"), {answerOf({})}, {}};
  DownloaderMsg late = DownloaderMsg::error(QStringLiteral("Receive time-out (10 s)."));
  late.unansweredSeconds = 10;
  ServerAnswers qb{outside("qBittorrent"), {answerOf(late)}, {}};
  showNotice(c,
             RequestNotice::noticeOf({tr, qb, aria2Batch(3, {"small.bin", "no-such-file.bin"})}));
}

void openSnackDetail(ScreenContext& c) {
  QMetaObject::invokeMethod(c.find("snackBar"), "openDetail");
}
void closeSnackDetail(ScreenContext& c) {
  c.closePopup("snackDetailSheet");
  hideSnack(c);
}

// A sheet built from the frame alone, as the server editor uses it: header and one text field
// with its clear button.
std::unique_ptr<QObject> frameSheet;
void openFrame(ScreenContext& c) {
  QQmlComponent component(c.engine);
  component.setData(R"(
    import QtQuick
    import QtQuick.Controls
    import QtQuick.Layouts
    import Morvik
    BottomSheet {
      objectName: "frameSheet"
      contentItem: BottomUpView {
        icon: MaterialIcon { name: "dns"; color: Theme.accentText }
        title: Label { text: Texts.s.editProfile("NAS1"); font.family: Theme.titleFont;
                       font.pixelSize: 18; font.bold: true; color: Theme.accentText }
        action: SheetCancelButton {}
        RowLayout {
          Layout.fillWidth: true
          TextField { id: field; Layout.fillWidth: true; text: "http://192.168.1.2:9091" }
          TextFromClearBotton { shown: field.text !== ""; size: 26; onPressed: field.clear() }
        }
      }
    })",
                    QUrl(QStringLiteral("qrc:/screens/frame.qml")));
  QVariantMap initial{{QStringLiteral("parent"), QVariant::fromValue(c.window->contentItem())}};
  frameSheet.reset(component.createWithInitialProperties(initial));
  if (!frameSheet) qFatal("%s", qPrintable(component.errorString()));
  QMetaObject::invokeMethod(frameSheet.get(), "open");
}

const SceneRegistrar shellScenes{
    {QStringLiteral("window-tasks"), [](ScreenContext& c) { c.showPage("tasks"); }, {}},
    {QStringLiteral("window-rss"), [](ScreenContext& c) { c.showPage("rss"); },
     [](ScreenContext& c) { c.showPage("tasks"); }},
    {QStringLiteral("window-more"), [](ScreenContext& c) { c.showPage("more"); },
     [](ScreenContext& c) { c.showPage("tasks"); }},
    {QStringLiteral("legal-notice"),
     [](ScreenContext& c) { QMetaObject::invokeMethod(c.find("legalNotice"), "open"); },
     [](ScreenContext& c) { c.closePopup("legalNotice"); }},
    {QStringLiteral("confirm-card"), openConfirm,
     [](ScreenContext& c) { c.closePopup("confirmCard"); }},
    {QStringLiteral("confirm-remove-card"),
     [](ScreenContext& c) { openRemove(c, std::nullopt, std::nullopt); },
     [](ScreenContext& c) { c.closePopup("confirmRemoveCard"); }},
    {QStringLiteral("confirm-remove-card-batch-aria2"),
     [](ScreenContext& c) { openRemove(c, 12, aria2Server()); },
     [](ScreenContext& c) { c.closePopup("confirmRemoveCard"); }},
    {QStringLiteral("snack-error"), showError, hideSnack},
    {QStringLiteral("snack-error-detail"),
     [](ScreenContext& c) {
       showError(c);
       openSnackDetail(c);
     },
     closeSnackDetail},
    {QStringLiteral("snack-success"),
     [](ScreenContext& c) {
       ShowSnack::showSnackBar(*c.ctl,
                               outside("NAS1") + ": " + S::current().actionSuccess().toUpper(),
                               snackOptions({}, {}, false, true));
     },
     hideSnack},
    // A command the server took and did not answer in time: neither a failure nor a success.
    {QStringLiteral("snack-unanswered"),
     [](ScreenContext& c) {
       ShowSnack::showSnackBar(*c.ctl, outside("NAS1") + ": " + S::current().commandUnanswered(10));
     },
     hideSnack},
    // A batch of which some tasks failed, on one server and across three.
    {QStringLiteral("snack-batch-partial"), showPartlyFailed, hideSnack},
    {QStringLiteral("snack-batch-partial-detail"),
     [](ScreenContext& c) {
       showPartlyFailed(c);
       openSnackDetail(c);
     },
     closeSnackDetail},
    {QStringLiteral("snack-batch-servers"), showAcrossServers, hideSnack},
    {QStringLiteral("snack-batch-servers-detail"),
     [](ScreenContext& c) {
       showAcrossServers(c);
       openSnackDetail(c);
     },
     closeSnackDetail},
    {QStringLiteral("sheet-frame"), openFrame,
     [](ScreenContext&) {
       if (frameSheet) frameSheet.release()->deleteLater();
     }},
};
}  // namespace
