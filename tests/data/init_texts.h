/*
 * Server descriptions as JSON in two shapes. The first four have a "uuid", a numeric "type" and a
 * nested "auth" object; the legacy ones have an "id", a "downloader" number and a flat user name
 * and password. Texts split over several raw literals are joined by the compiler, so each piece
 * must end where the next continues.
 */
#pragma once
// Stored preference texts of the start-up tests. They live apart from the test class because moc
// misreads raw string literals holding "//".

inline const char* const kStoredServer =
    R"({"uuid":"u-1","title":"Box","type":0,"url":"http://127.0.0.1:9091",)"
    R"("auth":{"account":{"user":"admin"},"clientCert":null,"basic":null},"enabled":true,"deleted":false})";
inline const char* const kStoredQbServer =
    R"({"uuid":"u-4","title":"Box2","type":1,"url":"http://127.0.0.1:8080",)"
    R"("auth":{"account":{"user":"admin"},"clientCert":null,"basic":null},"enabled":true,"deleted":false})";
// Unlike the two stored servers above, this one carries a password and tokens in the text itself,
// and no "enabled" or "deleted".
inline const char* const kClearServer =
    R"({"uuid":"u-2","title":"Clear","type":1,"url":"http://127.0.0.1:8080",)"
    R"("auth":{"account":{"user":"admin","passwd":"plain-pw","token":""}},"token":""})";
// Switched off by "enabled", with an empty user and no "deleted" key.
inline const char* const kDisabledServer =
    R"({"uuid":"u-3","title":"Off","type":2,"url":"http://127.0.0.1:6800",)"
    R"("auth":{"account":{"user":""},"clientCert":null,"basic":null},"enabled":false})";
inline const char* const kLegacyQb =
    R"({"id":1,"downloader":1,"title":"Q","url":"http://127.0.0.1:8080","username":"q","password":"qpw"})";
inline const char* const kLegacyAria2 =
    R"({"id":2,"downloader":2,"title":"A","url":"http://127.0.0.1:6800","username":"","password":"apw","ignoreSSLCheck":true})";
// The kind 3 is used by no other text here; the rest of the object has the usual legacy keys.
inline const char* const kLegacyBadKind =
    R"({"id":3,"downloader":3,"title":"X","url":"http://127.0.0.1:1","username":"","password":""})";
