/*
 * Keeps the last text in a field and counts writes, so rewriting equal text still shows.
 */
#pragma once
// A clipboard held in memory.

#include "platform/clipboard.h"

class FakeClipboard : public Clipboard {
 public:
  std::optional<QString> text() const override { return content; }
  void setText(const QString& text) override {
    content = text;
    ++writes;
  }
  std::optional<QString> content;
  int writes = 0;
};
