#pragma once
// Announce addresses of the filter-sheet tests, apart from the test class because moc misreads
// raw string literals holding "//".

inline const char* const kAnnounceA = "https://Tracker.A.org/announce";
inline const char* const kAnnounceA2 = "udp://tracker.a.org:6969/announce";
inline const char* const kAnnounceB = "http://b.example.net/announce?passkey=1";
inline const char* const kAnnounceC = "http://c.example.com:80/a";
inline const char* const kNoHost = "announce-without-host";
inline const char* const kBroken = "http://[::1/announce";
