// Every field of the settings forms whose text a Save cannot send as typed: the task settings
// tabs and the global speed-limit pages of each kind, saved over probe servers that answer
// success. What the Save leaves out is not in the request, the notice says which field, why and
// what the server keeps, in place of a plain success, and the field then shows that value.
#include "data/taskctl.h"
#include "probe_servers.h"
#include "view/profile/speed_limit_model.h"
#include "view/task/task_detail/task_aria2_config_model.h"
#include "view/task/task_detail/task_qb_config_model.h"
#include "view/task/task_detail/task_tr_config_model.h"

#include <QTest>

namespace {

/// The Transmission settings tab of a task of the server "tr", filled from its last detail
/// reply.
std::unique_ptr<TaskTrConfigModel> trTab(ProbeRig& rig) {
  LimitModel l;
  l.dlSpeed = 100;
  l.upSpeed = 200;
  l.connections = 50;
  l.ratio = 2;
  l.time = 30;
  l.seedRatioMode = 1;
  l.seedIdleMode = 1;
  TaskModel task;
  task.uuid = qint64(7);
  task.nasUUID = QStringLiteral("tr");
  task.limitModel = l;
  auto tab = std::make_unique<TaskTrConfigModel>(&rig.ctl, nullptr);
  tab->setTask(task);
  return tab;
}

/// The servers' global limits as their polls reported them (KB/s for Transmission, bytes per
/// second for the others).
void reportGlobalLimits(TaskCtlProvider& ctl) {
  for (NasModel& nas : ctl.nasList) {
    LimitModel& l = nas.tmp->limit;
    switch (nas.type) {
      case NasType::tr:
        l.dlSpeed = 300;
        l.upSpeed = 400;
        l.altDlSpeed = 50;
        l.altUpSpeed = 60;
        break;
      case NasType::qb:
        l.dlSpeed = 1024 * 1024;
        l.upSpeed = 500 * 1024;
        l.altDlSpeed = 100 * 1024;
        l.altUpSpeed = 200 * 1024;
        break;
      case NasType::aria2:
        l.dlSpeed = 2048 * 1024;
        l.upSpeed = 0;
        l.altDlSpeed = 10 * 1024;
        l.altUpSpeed = 30 * 1024;
        break;
    }
  }
}

/// What the server of `kind` is asked to set, as one text: the argument map, and for
/// qBittorrent the JSON text it carries.
QString sentText(const SentMission& m, NasType kind) {
  if (kind == NasType::qb) return QString::fromStdString(m.qb.value("json", std::string()));
  return jsonio::dump(kind == NasType::tr ? m.tr : m.aria2);
}

/// Answers the first mission the probe of `server` received.
void answerFirst(ProbeRig& rig, const QString& server, const DownloaderMsg& answer) {
  const auto& probe = rig.probes.inboxes[server];
  const auto request =
      std::get<MissionDataModel>(probe->envelopes(WorkerMsgType::mission).value(0).data);
  PortHub::instance().send(*request.sendPort, MissionDataModel{std::nullopt, request.type, answer});
}

}  // namespace

class TestUnsentFields : public QObject {
  Q_OBJECT

 private slots:
  void everyFieldASaveCannotSend_data() {
    QTest::addColumn<QString>("form");  // "task" or "global"
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");      // as it stands in the request
    QTest::addColumn<QString>("line");     // empty: sent as typed, a plain success
    QTest::addColumn<QString>("shown");    // the field after Save
    QTest::addColumn<bool>("unreported");  // the server never reported the field's limit
    const auto row = [](const char* name, const char* form, const char* server, const char* field,
                        const char* typed, const char* key, const char* line, const char* shown,
                        bool unreported = false) {
      QTest::newRow(name) << form << server << field << typed << key << line << shown << unreported;
    };
    // Transmission's task settings: it has no limit of 0 that means none (a speed of 0 with
    // its box on passes nothing, a ratio of 0 under "limit to" stops seeding, a peer limit of
    // 0 takes no peers), and it ignores an idle limit of 0.
    row("tr peer limit emptied", "task", "tr", "connections", "", "\"peer-limit\"",
        "Maximum number of connections: not sent, the field is empty. The server keeps 50.", "50");
    row("tr peer limit of letters", "task", "tr", "connections", "many", "\"peer-limit\"",
        "Maximum number of connections: not sent, the field holds no whole number. The server "
        "keeps 50.",
        "50");
    row("tr download limit emptied", "task", "tr", "dl", " ", "\"downloadLimit\"",
        "Download speed limit: not sent, the field is empty. The server keeps 100 KB/s.", "100");
    row("tr upload limit of a fraction", "task", "tr", "up", "1.5", "\"uploadLimit\"",
        "Upload speed limit: not sent, the field holds no whole number. The server keeps 200 KB/s.",
        "200");
    row("tr ratio of letters", "task", "tr", "ratio", "x", "\"seedRatioLimit\"",
        "Ratio limit: not sent, the field holds no number. The server keeps 2.", "2");
    row("tr idle limit emptied", "task", "tr", "idle", "", "\"seedIdleLimit\"",
        "Time limit: not sent, the field is empty. The server keeps 30 minutes.", "30");
    row("tr idle limit of 0", "task", "tr", "idle", "0", "\"seedIdleLimit\"",
        "Time limit: not sent, the server takes only a value above 0. The server keeps 30 "
        "minutes.",
        "30");
    // Sent as typed: a peer limit of 0 is the user's, a fractional ratio is a ratio.
    row("tr peer limit of 0", "task", "tr", "connections", "0", "\"peer-limit\":0", "", "0");
    row("tr fractional ratio", "task", "tr", "ratio", "1.5", "\"seedRatioLimit\":1.5", "", "1.5");

    // The global pages: an empty field on every kind, and on Transmission a field without a
    // whole number.
    row("tr global download emptied", "global", "tr", "dl", "", "\"speed-limit-down\"",
        "Global Speed Limit · Download speed limit: not sent, the field is empty. The server "
        "keeps 300 KB/s.",
        "300");
    row("tr temporary upload of letters", "global", "tr", "altUp", "abc", "\"alt-speed-up\"",
        "Temporary Speed Limit · Upload speed limit: not sent, the field holds no whole number. "
        "The server keeps 60 KB/s.",
        "60");
    row("qb global upload emptied", "global", "qb", "up", "", "\"up_limit\"",
        "Global Speed Limit · Upload speed limit: not sent, the field is empty. The server keeps "
        "500 KB/s.",
        "500");
    row("qb temporary download emptied", "global", "qb", "altDl", "", "\"alt_dl_limit\"",
        "Temporary Speed Limit · Download speed limit: not sent, the field is empty. The server "
        "keeps 100 KB/s.",
        "100");
    row("aria2 global download emptied", "global", "ar", "dl", "", "\"max-overall-download-limit\"",
        "Global Speed Limit · Download speed limit: not sent, the field is empty. The server "
        "keeps 2048 KB/s.",
        "2048");
    row("aria2 per-task download never reported", "global", "ar", "altDl", "",
        "\"max-download-limit\"",
        "Speed Limit for Each Task · Download speed limit: not sent, the field is empty. The "
        "server keeps the value it has.",
        "", true);
    // qBittorrent's 0 is no limit, and aria2 refuses what it cannot read: sent as they are.
    row("qb letters are no limit", "global", "qb", "dl", "abc", "\"dl_limit\": 0", "", "abc");
    row("aria2 letters go to the server", "global", "ar", "up", "abc",
        "\"max-overall-upload-limit\":\"abcK\"", "", "abc");
  }
  void everyFieldASaveCannotSend() {
    QFETCH(QString, form);
    QFETCH(QString, server);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QFETCH(QString, line);
    QFETCH(QString, shown);
    QFETCH(bool, unreported);
    ProbeRig rig;
    reportGlobalLimits(rig.ctl);
    if (unreported) {
      LimitModel& l = rig.ctl.nasList[rig.probes.order.indexOf(server)].tmp->limit;
      (field == u"dl"      ? l.dlSpeed
       : field == u"up"    ? l.upSpeed
       : field == u"altDl" ? l.altDlSpeed
                           : l.altUpSpeed)
          .reset();
    }
    const NasType kind = server == u"tr"   ? NasType::tr
                         : server == u"qb" ? NasType::qb
                                           : NasType::aria2;
    std::unique_ptr<QObject> page;
    if (form == u"task") {
      page = trTab(rig);
    } else {
      auto limits = std::make_unique<SpeedLimitModel>(&rig.ctl, nullptr);
      limits->setNasUuid(server);
      page = std::move(limits);
    }
    QVERIFY(page->setProperty(qPrintable(field), typed));
    QMetaObject::invokeMethod(page.get(), "save");

    const QList<SentMission> sent = rig.probes.sentTo(server, 1);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sentText(sent[0], kind).contains(key), line.isEmpty());
    // The server carries out what was sent.
    answerFirst(rig, server, DownloaderMsg{});
    QVERIFY(QTest::qWaitFor([&] { return !rig.snacks.shown.isEmpty(); }, 1000));
    const RecordingSnacks::Shown notice = rig.snacks.shown.last();
    const QString title = server.toUpper();
    if (line.isEmpty()) {
      QVERIFY(notice.options.green);
      QCOMPARE(notice.message, title + QStringLiteral(": SUCCESS"));
    } else {
      QVERIFY(!notice.options.green && !notice.options.red);
      QCOMPARE(notice.options.title,
               title + QStringLiteral(": Saved, but not every field was sent"));
      QCOMPARE(notice.message, line);
    }
    QCOMPARE(page->property(qPrintable(field)).toString(), shown);
  }

  // Several fields left out in one Save: one line each, top to bottom, and the rest is sent.
  void severalFieldsInOneNotice() {
    ProbeRig rig;
    const std::unique_ptr<TaskTrConfigModel> owned = trTab(rig);
    TaskTrConfigModel& tab = *owned;
    tab.setIdle("0");
    tab.setConnections("");
    tab.setDl("250");
    tab.save();
    const QList<SentMission> sent = rig.probes.sentTo("tr", 1);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(jsonio::dump(sent[0].tr),
             QStringLiteral(R"({"downloadLimit":250,"downloadLimited":false,"seedRatioLimit":2.0,)"
                            R"("seedRatioMode":1,"uploadLimited":false,"uploadLimit":200,)"
                            R"("seedIdleMode":1})"));
    answerFirst(rig, "tr", DownloaderMsg{});
    QVERIFY(QTest::qWaitFor([&] { return !rig.snacks.shown.isEmpty(); }, 1000));
    QCOMPARE(
        rig.snacks.shown.last().message.split(u'\n'),
        (QStringList{
            "Maximum number of connections: not sent, the field is empty. The server keeps 50.",
            "Time limit: not sent, the server takes only a value above 0. The server keeps 30 "
            "minutes."}));
    QCOMPARE((QStringList{tab.dl(), tab.connections(), tab.idle()}),
             (QStringList{"250", "50", "30"}));
  }

  // A refused Save is a failure, whatever was left out of it; its fields still show what the
  // server keeps.
  void aRefusedSaveIsAFailure() {
    ProbeRig rig;
    reportGlobalLimits(rig.ctl);
    SpeedLimitModel page(&rig.ctl, nullptr);
    page.setNasUuid("tr");
    page.setDl("");
    page.save();
    QCOMPARE(rig.probes.sentTo("tr", 1).size(), 1);
    answerFirst(rig, "tr", DownloaderMsg::error("HTTP 409: Conflict"));
    QVERIFY(QTest::qWaitFor([&] { return !rig.snacks.shown.isEmpty(); }, 1000));
    QVERIFY(rig.snacks.shown.last().options.red);
    QCOMPARE(page.dl(), QStringLiteral("300"));
  }
};

QTEST_GUILESS_MAIN(TestUnsentFields)
#include "tst_unsent_fields.moc"
