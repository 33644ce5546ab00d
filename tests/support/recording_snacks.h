/*
 * Appends each message with its options in call order and displays nothing; messages() gives the
 * texts alone, `shown` the full pairs.
 */
#pragma once
// Keeps every snack bar the state object would show.

#include "data/snack_presenter.h"

#include <QList>

class RecordingSnacks : public SnackPresenter {
 public:
  struct Shown {
    QString message;
    SnackOptions options;
  };
  void showSnackBar(const QString& message, const SnackOptions& options) override {
    shown.append({message, options});
  }
  QStringList messages() const {
    QStringList out;
    for (const Shown& s : shown) out.append(s.message);
    return out;
  }
  QList<Shown> shown;
};
