#pragma once
// The system clipboard through Qt, plain text only.

#include "platform/clipboard.h"

class SystemClipboard : public Clipboard {
 public:
  std::optional<QString> text() const override;
  void setText(const QString& text) override;
};
