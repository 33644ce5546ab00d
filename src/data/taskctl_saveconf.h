#pragma once
// Writing the server list and the settings to the stored preferences.

#include <QStringList>
#include <functional>

class TaskCtlProvider;

namespace SaveConf {

/// Called when a save has finished, with the titles of the servers whose secrets the credential
/// store refused (their secrets stay in memory for this session).
using NasSaveDone = std::function<void(QStringList failedTitles)>;

/// Writes "nasList": each server's secrets go to the credential store first, and its entry is
/// written without them. An entry whose secrets were stored in clear keeps them until the store
/// confirms. Entries that could not be read at start-up are written back unchanged.
/// Saves run one after another; a save asked for during another runs after it.
void nasSave(TaskCtlProvider& ctl, NasSaveDone done = {});

/// Writes "globalConf".
void configSave(TaskCtlProvider& ctl);

}  // namespace SaveConf
