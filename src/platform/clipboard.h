#pragma once
// The system clipboard, plain text only.

#include <QString>
#include <optional>

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  /// The clipboard's plain text; none when it holds no text.
  virtual std::optional<QString> text() const = 0;
  /// Replaces the clipboard's content with `text`.
  virtual void setText(const QString& text) = 0;
};
