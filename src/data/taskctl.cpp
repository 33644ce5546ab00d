#include "data/taskctl.h"

TaskCtlProvider::TaskCtlProvider(TaskCtlServices services_, QObject* parent)
    : QObject(parent), services(std::move(services_)), tmdbApiKey(services.install.tmdbApiKey) {}
