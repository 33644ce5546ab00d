#include "data/nas_list_clipboard.h"

#include "data/taskctl.h"
#include "data/taskctl_show_snack.h"
#include "generated/l10n.h"
#include "platform/clipboard.h"

#include <QPointer>

namespace NasListClipboard {
namespace {

const char* const kSecretKeys[] = {"passwd", "token", "clientCert"};
const QString kMask = QStringLiteral("******");

bool isSecretKey(const std::string& key) {
  return std::any_of(std::begin(kSecretKeys), std::end(kSecretKeys),
                     [&](const char* secret) { return key == secret; });
}

// Every value under a secret key, at any depth, becomes the mask; absent ones stay absent.
void mask(Json& value) {
  if (!value.is_object()) return;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (isSecretKey(it.key()) && !it.value().is_null()) {
      it.value() = kMask.toStdString();
    } else {
      mask(it.value());
    }
  }
}

QString joined(const QList<NasModel>& servers, bool masked) {
  QStringList texts;
  texts.reserve(servers.size());
  for (const NasModel& nas : servers) {
    Json json = nas.toJson();
    if (masked) mask(json);
    texts.append(jsonio::dump(json));
  }
  return jsonio::joinArrayText(texts);
}

void confirmThen(TaskCtlProvider& ctl, const QString& question, std::function<void()> then) {
  if (!ctl.dialogs) return;
  QPointer<TaskCtlProvider> guard(&ctl);
  ctl.dialogs->confirmCard(question, SheetAccent::primary,
                           [guard, then = std::move(then)](std::optional<bool> yes) {
                             if (guard && yes.value_or(false)) then();
                           });
}

void showReadFailure(TaskCtlProvider& ctl, const QString& title = {}, const QString& detail = {}) {
  SnackOptions options;
  options.red = true;
  options.title = title;
  options.detail = detail;
  ShowSnack::showSnackBar(ctl, S::current().failedToReadClipboard(), options);
}

void appendAll(TaskCtlProvider& ctl, const QString& text) {
  QList<NasModel> servers;
  try {
    servers = readText(text);
  } catch (const std::exception& e) {
    showReadFailure(ctl, QStringLiteral("Bad JSON"), QString::fromUtf8(e.what()));
    return;
  }
  for (const NasModel& nas : servers) ctl.nasEdit(nas.copyWith({}, ctl.services.newUuid()));
}

}  // namespace

QString exportText(const QList<NasModel>& servers) {
  return joined(servers, false);
}

QString maskedText(const QList<NasModel>& servers) {
  return joined(servers, true);
}

QList<NasModel> readText(const QString& text) {
  try {
    return jsonio::readArrayText(text, &NasModel::fromJson);
  } catch (const JsonReadError&) {
    throw;
  } catch (const std::exception& e) {
    // The JSON library's own errors, for example a value of another kind than expected.
    throw JsonReadError(e.what());
  }
}

void exportNasList(TaskCtlProvider& ctl, Clipboard& clipboard) {
  QPointer<TaskCtlProvider> guard(&ctl);
  Clipboard* board = &clipboard;
  confirmThen(ctl, S::current().copyConfReminder(), [guard, board] {
    TaskCtlProvider& c = *guard;
    if (c.haptics) c.haptics->lightImpact();
    board->setText(exportText(c.nasList));
    SnackOptions options;
    options.title = S::current().copied();
    options.detail = maskedText(c.nasList);
    ShowSnack::showSnackBar(c, S::current().tapToViewCopiedContent().toUpper(), options);
  });
}

void importNasList(TaskCtlProvider& ctl, Clipboard& clipboard) {
  QPointer<TaskCtlProvider> guard(&ctl);
  Clipboard* board = &clipboard;
  confirmThen(ctl, S::current().importConfReminder(), [guard, board] {
    const std::optional<QString> text = board->text();
    if (!text || text->isEmpty()) return showReadFailure(*guard);
    appendAll(*guard, *text);
  });
}

}  // namespace NasListClipboard
