#pragma once
// Network images of the QML views (movie backdrops and posters) go through a disk cache, so
// scrolling and redrawing do not fetch them again.

class QQmlEngine;

/// Gives `engine` network access managers that keep images in the cache folder; call before
/// the first view is loaded.
void installImageCache(QQmlEngine& engine);
