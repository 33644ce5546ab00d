#pragma once
// Feed descriptions are HTML from the network. Before they are shown as rich text they are
// reduced to a small set of text-formatting tags without attributes, so the renderer loads
// nothing: scripts, styles, frames, images and other embedded content are dropped with their
// content, and links keep only an http or https address.

#include <QString>

#include <limits>

namespace HtmlClean {

/// The most of a description that an item's page shows: rich text of this size lays out in a
/// tenth of a second or so, and a description is seldom longer.
inline constexpr qsizetype maxShownChars = 64 * 1024;

/// How much of a description is read for each character the cleaned text may hold: markup that
/// is dropped (attributes, styles, scripts) seldom makes up more than three quarters of it.
inline constexpr qsizetype readPerShownChar = 4;

/// The cleaned HTML, at most `maxChars` characters long: cleaning stops where the next piece
/// would not fit, and a text cut short ends in "…". Of `html` no more than `maxChars` times
/// readPerShownChar characters are read, so that time grows with `maxChars`, whatever the
/// length of `html`; a description longer than that ends in "…" where reading stopped.
QString clean(const QString& html, qsizetype maxChars = std::numeric_limits<qsizetype>::max());

}  // namespace HtmlClean
