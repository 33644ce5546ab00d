/*
 * Defines the log categories under one common prefix, which filter rules can match.
 */
#include "platform/log.h"

Q_LOGGING_CATEGORY(logInit, "morvik.init")
Q_LOGGING_CATEGORY(logState, "morvik.state")
Q_LOGGING_CATEGORY(logWorker, "morvik.worker")
Q_LOGGING_CATEGORY(logHttp, "morvik.http")
Q_LOGGING_CATEGORY(logTexts, "morvik.texts")
