// The feed screens: the item list with read and unread rows, an item's detail page, the source
// drawer and the source editor. The sources are disabled while the page loads, so nothing is
// fetched.
#include "data/taskctl_rss.h"
#include "index/sheet_host.h"
#include "scene.h"

#include <QQuickItem>
#include <QTest>

namespace {

RssItem item(const QString& title, const QString& guid, qint64 length, QStringList categories,
             const QString& date) {
  RssItem i;
  i.title = outside(title);
  i.guid = guid;
  i.link = outside(QStringLiteral("https://tracker.example/details.php?id=") + guid);
  i.description = outside(
      QStringLiteral(
          "<p><b>%1</b></p><p>Source: Blu-ray<br>Video: 1920×1080 x264<br>Audio: DTS 5.1</p>"
          "<img src=\"https://tracker.example/poster.jpg\"><ul><li>Subtitles: English</li></ul>")
          .arg(title));
  i.categories = outsideEach(categories);
  if (!date.isEmpty()) i.pubDate = outside(date);
  if (length >= 0)
    i.enclosure = RssEnclosure{outside(QStringLiteral("https://tracker.example/") + guid), length};
  return i;
}

void fill(ScreenContext& c) {
  c.ctl->rssList = {
      Rss{"feed-1", outside("Tracker movies"), outside("https://tracker.example/rss?passkey=x"),
          outside("HD only"), false},
      Rss{"feed-2", outside("Linux ISOs"), outside("https://isos.example/feed.xml"), "", false}};
  c.ctl->rssItems = {
      {"feed-1", item("Big.Buck.Bunny.2008.1080p.BluRay.x264", "g1", 4613734400, {"Movies", "HD"},
                      "Tue, 10 Jun 2025 04:00:00 GMT")},
      {"feed-1", item("Sintel.2010.2160p.WEB-DL.HEVC", "g2", 12884901888, {"Movies"},
                      "Mon, 09 Jun 2025 21:15:00 GMT")},
      {"feed-2", item("debian-12.5.0-amd64-netinst.iso", "g3", 659554304, {}, "")},
      {"feed-2", item("ubuntu-24.04-desktop-amd64.iso", "g4", -1, {"Linux", "Desktop"}, "")},
      {"gone", item("A source that was removed", "g5", 1024, {}, "")},
      // A torrent file of a few hundred bytes as the enclosure.
      {"feed-2", item("archlinux-2024.06.01-x86_64.iso", "g6", 193, {"Linux"}, "")},
  };
  c.ctl->rssItems[3].item.guid.reset();
  c.ctl->readRssItems = {"g2"};
  c.ctl->notifyListeners();
  c.showPage("rss");
  // The load of the shown page finds no enabled source and says so; the scenes show the list.
  QMetaObject::invokeMethod(c.find("snackBar"), "hide");
}

void clear(ScreenContext& c) {
  c.ctl->rssList.clear();
  c.ctl->rssItems.clear();
  c.ctl->readRssItems.clear();
  c.ctl->notifyListeners();
  c.showPage("tasks");
}

/// The first item's detail page, with the item's description `times` times over, scrolled to
/// the end of what the page shows of it.
void openLongDetail(ScreenContext& c, int times) {
  fill(c);
  RssItem& first = c.ctl->rssItems[0].item;
  first.description = first.description->repeated(times);
  c.ctl->notifyListeners();
  QMetaObject::invokeMethod(c.find("rssFileList"), "openDetail", Q_ARG(QVariant, 0),
                            Q_ARG(QVariant, QVariant()));
  QObject* body = c.find("rssDetailBody");
  const bool shown = QTest::qWaitFor(
      [body] { return body && !body->property("text").toString().isEmpty(); }, 5000);
  auto* flick = body ? qobject_cast<QQuickItem*>(body->parent()) : nullptr;
  if (!shown || !flick) return;
  QTest::qWait(50);  // the text lays out
  flick->setProperty("contentY", flick->property("contentHeight").toReal() - flick->height());
}

void enableFirst(ScreenContext& c) {
  c.ctl->rssList[0].enabled = true;
  c.ctl->notifyListeners();
}

}  // namespace

static const SceneRegistrar rssScenes{
    {QStringLiteral("rss-list"), fill, clear},
    {QStringLiteral("rss-item"),
     [](ScreenContext& c) {
       fill(c);
       QMetaObject::invokeMethod(c.find("rssFileList"), "openDetail", Q_ARG(QVariant, 0),
                                 Q_ARG(QVariant, QVariant()));
     },
     [](ScreenContext& c) {
       c.closePopup("rssItemDetail");
       clear(c);
     }},
    // A description of several megabytes: the page shows its start, cut and marked.
    {QStringLiteral("rss-item-long"), [](ScreenContext& c) { openLongDetail(c, 20000); },
     [](ScreenContext& c) {
       c.closePopup("rssItemDetail");
       clear(c);
     }},
    {QStringLiteral("rss-sources"),
     [](ScreenContext& c) {
       fill(c);
       enableFirst(c);
       QMetaObject::invokeMethod(c.find("rssDrawer"), "open");
     },
     [](ScreenContext& c) {
       c.closePopup("rssDrawer");
       clear(c);
     }},
    {QStringLiteral("rss-source-editor"),
     [](ScreenContext& c) {
       fill(c);
       SheetHost::instance()->open(
           QStringLiteral("ItemAddCard"),
           {{"values", QVariantMap{{"id", "feed-1"},
                                   {"title", outside("Tracker movies")},
                                   {"url", outside("https://tracker.example/rss?passkey=x")},
                                   {"remark", outside("HD only")},
                                   {"isNew", false}}}},
           [](std::optional<QVariant>) {});
     },
     [](ScreenContext& c) {
       c.closePopup("itemAddCard");
       clear(c);
     }},
};
