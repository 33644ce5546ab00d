#pragma once
// The name of an aria2 download that carries no torrent name, from its first file.

#include <QString>

/// The last part of the file's path; while aria2 has no path for it (a download that failed
/// before it began, as on a 404), the last segment of the file's address, else the address.
/// Empty when the file has neither.
QString aria2FileName(const QString& path, const QString& uri);
