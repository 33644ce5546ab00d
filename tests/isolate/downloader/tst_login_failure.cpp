// What a failed login says, in both languages: each kind's refusal of the account in the
// program's words, any other failure as the client put it.
#include "generated/l10n.h"
#include "isolate/downloader/login/login_failure.h"

#include <QTest>

// Each row pairs a language, a client kind and a login result with the text expected from
// LoginFailure::text, and one test function checks them all. The data function writes its cases
// once per language and puts the language in the row name, so a failing row shows which one broke.
// Refusal texts are stored as short keys, which the test swaps for the strings of the row's
// language just before it compares.
Q_DECLARE_METATYPE(NasType)
Q_DECLARE_METATYPE(UserLang)

class TestLoginFailure : public QObject {
  Q_OBJECT
 private slots:
  void refusalsInTheProgramsWords_data() {
    QTest::addColumn<UserLang>("lang");
    QTest::addColumn<NasType>("type");
    QTest::addColumn<DownloaderMsg>("result");
    QTest::addColumn<QString>("text");  // "-": none, the login succeeded; "password", "token",
                                        // "qb": the refusal texts
    DownloaderMsg ok;
    ok.ok = "login success";
    for (UserLang lang : {UserLang::en, UserLang::zh}) {
      const QString in = lang == UserLang::en ? " (en)" : " (zh)";
      const auto row = [&](const char* name) -> QTestData& {
        return QTest::newRow(qPrintable(name + in));
      };
      const auto failure = [](const QString& err, std::optional<int> status) {
        return DownloaderMsg::error(err, status);
      };
      row("401 tr") << lang << NasType::tr << failure("The server answered 401.", 401)
                    << "password";
      row("403 qb") << lang << NasType::qb << failure("403 Forbidden", 403) << "password";
      // For the refusal statuses the number decides, not the error text: "Unauthorized" with 400
      // becomes the token text, while 410 below keeps its own "gone".
      row("400 aria2") << lang << NasType::aria2 << failure("Unauthorized", 400) << "token";
      row("404 aria2") << lang << NasType::aria2 << failure("404", 404) << "token";
      row("409 tr") << lang << NasType::tr << failure("409", 409) << "password";
      row("410 as it stands") << lang << NasType::tr << failure("gone", 410) << "gone";
      row("500 as it stands") << lang << NasType::qb << failure("boom", 500) << "boom";
      // This refusal comes with status 200, so the body has to mark it, and only for qb: the same
      // answer from tr stays "Fails.".
      row("qb Fails.") << lang << NasType::qb << failure("Fails.", 200) << "qb";
      row("Fails. of another kind") << lang << NasType::tr << failure("Fails.", 200) << "Fails.";
      row("no status") << lang << NasType::aria2 << failure("Connection refused", std::nullopt)
                       << "Connection refused";
      // An empty error yields no text even with status 401.
      row("empty err") << lang << NasType::tr << failure("", 401) << "-";
      row("success") << lang << NasType::tr << ok << "-";
    }
  }
  void refusalsInTheProgramsWords() {
    QFETCH(UserLang, lang);
    QFETCH(NasType, type);
    QFETCH(DownloaderMsg, result);
    QFETCH(QString, text);
    const S texts = S::forLanguage(lang);
    if (text == "password") text = texts.authFailed("PASSWORD");
    if (text == "token") text = texts.authFailed("TOKEN");
    if (text == "qb") text = texts.qbLoginRefused();
    QCOMPARE(LoginFailure::text(result, type, texts).value_or("-"), text);
  }
};

QTEST_GUILESS_MAIN(TestLoginFailure)
#include "tst_login_failure.moc"
