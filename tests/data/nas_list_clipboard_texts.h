/*
 * JSON texts of servers: two full descriptions, then short ones that each depart from the expected
 * form in one point. Keeping the rest of a short text regular matters, since a second departure
 * would hide which one a test reacts to.
 */
#pragma once
// Clipboard texts of the server-list tests. They live apart from the test class because moc
// misreads raw string literals holding "//".

inline const char* const kBoxExport =
    R"([{"uuid":"u-1","title":"Box","type":1,"url":"http://127.0.0.1:8080",)"
    R"("auth":{"account":{"user":"admin","passwd":"secret-pw","token":"secret-tk"},)"
    R"("clientCert":"secret-cert","basic":{"user":"b","passwd":"secret-bpw","token":"secret-btk"}},)"
    R"("token":"secret-st","enabled":true,"deleted":false}])";
inline const char* const kPlainServer =
    R"({"uuid":"u-2","title":"Plain","type":2,"url":"http://127.0.0.1:6800",)"
    R"("auth":{"account":{"user":"","passwd":"","token":"secret-rpc"},"clientCert":null,)"
    R"("basic":null},"token":"","enabled":false,"deleted":false})";
// The first entry is complete and the second is not, so a reader that checks only the first would
// miss it.
inline const char* const kSecondLacksUuid =
    R"([{"uuid":"a","title":"A","type":0,"url":"http://h","auth":{"account":{"user":"u","passwd":"p"}},"token":""},)"
    R"({"title":"B","type":0,"url":"http://h","auth":{"account":{"user":"u","passwd":"p"}},"token":""}])";
inline const char* const kTypeThree =
    R"([{"uuid":"a","title":"A","type":3,"url":"http://h","auth":{"account":{"user":"u","passwd":"p"}},"token":""}])";
// The same kind of object as in the lists, but without the array around it.
inline const char* const kBareObject =
    R"({"uuid":"a","title":"A","type":0,"url":"http://h","auth":{"account":{"user":"u","passwd":"p"}},"token":""})";
inline const char* const kTitleIsNumber =
    R"([{"uuid":"a","title":5,"type":0,"url":"http://h","auth":{"account":{"user":"u","passwd":"p"}},"token":""}])";
