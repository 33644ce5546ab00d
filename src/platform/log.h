#pragma once
// Debug-log categories. Nothing written here is shown to the user, and no secret is ever written.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(logInit)
Q_DECLARE_LOGGING_CATEGORY(logState)
Q_DECLARE_LOGGING_CATEGORY(logWorker)
Q_DECLARE_LOGGING_CATEGORY(logHttp)
Q_DECLARE_LOGGING_CATEGORY(logTexts)
