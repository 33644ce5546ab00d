#pragma once
// Checks that a window shows outside text as text. A MarkupTrap turns a text into one that
// carries markup and an image from a loopback server of its own, and records every request
// that server gets; itemsReadingMarkup() lists the visible text items that would render such
// markup instead of showing it.

#include <QHash>
#include <QQmlContext>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocument>
#include <algorithm>

class MarkupTrap : public QObject {
 public:
  MarkupTrap() {
    if (!server_.listen(QHostAddress::LocalHost)) qFatal("the markup trap cannot listen");
    connect(&server_, &QTcpServer::newConnection, this, &MarkupTrap::accept);
  }

  /// `text` followed by a bold sign and an image from the trap. Each call has an image of its
  /// own, so a request names the text it came from.
  QString mark(const QString& text) {
    marked_.append(text);
    return text + QStringLiteral("<b>&amp;</b>") + imagePrefix() +
           QStringLiteral("%1.png\">").arg(marked_.size() - 1);
  }

  /// The pieces of the markup that a rich text renderer interprets.
  QStringList pieces() const { return {QStringLiteral("<b>"), imagePrefix()}; }

  /// Every connection so far, each as the marked text whose image it asked for (or what it
  /// asked, when it names no image of the trap).
  QStringList requests() const { return requests_; }
  int connections() const { return connections_; }

 private:
  QString imagePrefix() const {
    return QStringLiteral("<img src=\"http://127.0.0.1:%1/").arg(server_.serverPort());
  }

  void accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      ++connections_;
      requests_.append(QStringLiteral("(a connection that sent no request)"));
      const qsizetype slot = requests_.size() - 1;
      connect(socket, &QTcpSocket::readyRead, socket, [this, socket, slot] {
        if (!socket->canReadLine()) return;
        requests_[slot] = describe(QString::fromLatin1(socket->readLine()).trimmed());
        socket->disconnectFromHost();
      });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }

  QString describe(const QString& requestLine) const {
    static const QRegularExpression image(QStringLiteral("^GET /(\\d+)\\.png "));
    const QRegularExpressionMatch m = image.match(requestLine);
    const qsizetype i = m.hasMatch() ? m.captured(1).toInt() : -1;
    if (i < 0 || i >= marked_.size()) return requestLine;
    return QStringLiteral("the image in \"%1\"").arg(marked_[i]);
  }

  QTcpServer server_;
  QStringList marked_;
  QStringList requests_;
  int connections_ = 0;
};

/// Where an item was written (its QML file) and the names of the nearest named items above it.
inline QString whereIs(const QQuickItem* item) {
  QStringList names;
  for (const QQuickItem* i = item; i && names.size() < 3; i = i->parentItem()) {
    if (!i->objectName().isEmpty()) names.prepend(i->objectName());
  }
  const QQmlContext* context = qmlContext(item);
  const QString file = context ? context->baseUrl().fileName() : QStringLiteral("?");
  return QStringLiteral("%1 [%2]").arg(file, names.join(QStringLiteral(" > ")));
}

namespace outside_text_detail {

// Values of Text.textFormat and TextEdit.textFormat.
enum Format { plain = 0, rich = 1, automatic = 2 };

inline bool readsMarkup(const QQuickItem* item, const QString& text) {
  const int format = item->property("textFormat").toInt();
  if (format == plain) return false;
  return format != automatic || Qt::mightBeRichText(text);
}

inline void collect(const QQuickItem* item, const QStringList& pieces, const QSet<QString>& allowed,
                    QStringList& found) {
  if (!item->isVisible()) return;
  if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit")) {
    const QString text = item->property("text").toString();
    const bool marked = std::any_of(pieces.begin(), pieces.end(),
                                    [&](const QString& p) { return text.contains(p); });
    if (marked && !allowed.contains(item->objectName()) && readsMarkup(item, text))
      found.append(QStringLiteral("%1: \"%2\"").arg(whereIs(item), text));
  }
  for (const QQuickItem* child : item->childItems()) collect(child, pieces, allowed, found);
}

}  // namespace outside_text_detail

/// The visible text items under `root` (popups and tool tips of a window are under its content
/// item) whose text holds one of `pieces` and that would render it as markup; those whose
/// object name is in `allowed` are left out.
inline QStringList itemsReadingMarkup(const QQuickItem* root, const QStringList& pieces,
                                      const QSet<QString>& allowed = {}) {
  QStringList found;
  outside_text_detail::collect(root, pieces, allowed, found);
  return found;
}
