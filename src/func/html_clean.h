#pragma once
// Feed descriptions are HTML from the network. Before they are shown as rich text they are
// reduced to a small set of text-formatting tags without attributes, so the renderer loads
// nothing: scripts, styles, frames, images and other embedded content are dropped with their
// content, and links keep only an http or https address.

#include <QString>

namespace HtmlClean {

QString clean(const QString& html);

}  // namespace HtmlClean
