/*
 * Pairs of JSON input and expected output for the server reader and writer. The expected texts are
 * compared character for character, so their key order and lack of spaces are part of what is
 * tested. Changing a value in a full text means changing it in its stored text too.
 */
#pragma once
// JSON texts of the server-record tests. They live apart from the test class because moc
// misreads raw string literals holding "//".

inline const char* const kFullServerText =
    R"({"uuid":"u-1","title":"Box","type":1,"url":"http://127.0.0.1:8080",)"
    R"("auth":{"account":{"user":"admin","passwd":"pw","token":"tk"},"clientCert":null,)"
    R"("basic":{"user":"b","passwd":"bpw","token":"btk"}},"token":"st","enabled":false,"deleted":true})";
inline const char* const kMinimalServerText =
    R"({"uuid":"u","title":"t","url":"http://h","auth":{"account":{"user":"a","passwd":"p"}},"token":""})";
// The auth part as written after reading kMinimalServerText: the missing token becomes an empty
// string, the missing clientCert and basic become null.
inline const char* const kMinimalAuthText =
    R"({"account":{"user":"a","passwd":"p","token":""},"clientCert":null,"basic":null})";
inline const char* const kStoredFullText =
    R"({"uuid":"u-1","title":"Box","type":1,"url":"http://127.0.0.1:8080",)"
    R"("auth":{"account":{"user":"admin"},"clientCert":null,"basic":{"user":"b"}},)"
    R"("enabled":false,"deleted":true})";
inline const char* const kStoredBareText =
    R"({"uuid":"u","title":"t","type":0,"url":"http://h",)"
    R"("auth":{"account":{"user":"a"},"clientCert":null,"basic":null},)"
    R"("enabled":true,"deleted":false})";
