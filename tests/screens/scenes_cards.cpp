// The editing cards: category (with rows and empty), location (with its menu, and for aria2),
// title, tags (picked and typed, and all removed), speed limit, and trackers (add, edit, and the
// armed removal).
#include "index/sheet_host.h"
#include "scene.h"
#include "window_items.h"

#include <QQuickItem>

namespace {
// The uuid comes from the type alone, so two servers of one type share it, and a list should hold
// each type once.
NasModel cardServer(NasType type) {
  NasModel nas;
  nas.uuid = QStringLiteral("screens-cards-%1").arg(int(type));
  nas.title = outside(QStringLiteral("NAS%1").arg(int(type)));
  nas.type = type;
  nas.enabled = false;
  // The second category has no path, which gives the card a row without one; the empty path is not
  // passed through outside(), so it stays empty.
  nas.tmp->categories = {{outside("movies"), outside("/volume1/movies")},
                         {outside("linux"), QString()},
                         {outside("music"), outside("/volume1/music/lossless")}};
  nas.tmp->tags = {outside("iso"), outside("4k"), outside("archive"), outside("seeding forever")};
  return nas;
}

// Takes the plain path and marks it here; a caller that marked it already would have it marked
// twice.
std::shared_ptr<TaskModel> task(const QString& savePath) {
  auto t = std::make_shared<TaskModel>();
  t->title = outside("ubuntu-24.04-desktop-amd64.iso");
  t->fileModel.savePath = outside(savePath);
  return t;
}

// The callback drops the card's answer: a scene only shows the card.
void open(const QString& sheet, const QVariantMap& props) {
  SheetHost::instance()->open(sheet, props, [](std::optional<QVariant>) {});
}

// Sets the text of the visible field `name` once its sheet stands.
void fill(ScreenContext& c, const QString& name, const QString& text) {
  // Runs the event loop so that the sheet just asked for can build its fields. A field that is
  // still not found is skipped without a failure.
  QTest::qWait(50);
  if (QObject* field = c.find(name)) field->setProperty("text", text);
}

void press(ScreenContext& c, const QString& name) {
  // Longer than the nominal 250 ms entry animation, so that the click is not aimed at an item
  // still moving.
  QTest::qWait(300);
  if (auto* item = qobject_cast<QQuickItem*>(c.find(name))) clickItem(c.window, item);
}

// One slot for the real list: every withServers() needs its restoreServers() before the next call,
// or the scene's own servers would be saved over the real ones.
QList<NasModel> savedServers;
void withServers(ScreenContext& c) {
  savedServers = c.ctl->nasList;
  c.ctl->nasList = {cardServer(NasType::qb), cardServer(NasType::tr)};
}
void restoreServers(ScreenContext& c) {
  c.ctl->nasList = savedServers;
}

// One slot as well, filled by withTasks() and put back by the hide step of each location scene.
QList<TaskPtr> savedTasks;
void withTasks(ScreenContext& c) {
  savedTasks = c.ctl->allTasks;
  // Four tasks but three distinct paths: /volume1/downloads comes twice, and outside() gives both
  // the same text, so they still compare equal.
  c.ctl->allTasks = {task("/volume1/downloads"), task("/volume1/movies"),
                     task("/volume1/downloads"), task("/volume2/linux-isos")};
}

// Entry 0 keeps its three categories and entry 1 has them cleared. The current category is "linux"
// in both cases, so it matches a row in the first and none in the second.
void openCategory(ScreenContext& c, bool withCategories) {
  withServers(c);
  const NasModel nas = c.ctl->nasList[withCategories ? 0 : 1];
  if (!withCategories) c.ctl->nasList[1].tmp->categories.clear();
  SheetHost::instance()->changeCatetgoryCard(nas, outside("linux"), [](std::optional<QString>) {});
}

// The server goes straight to the card and the server list is left alone, so hiding these scenes
// restores only the tasks. The task's own path is also one of the listed ones.
void openLocation(ScreenContext& c, NasType type, bool menu) {
  withTasks(c);
  SheetHost::instance()->changeLocationCard(task(QStringLiteral("/volume1/downloads")),
                                            cardServer(type), [](std::optional<LocationChoice>) {});
  if (menu) press(c, QStringLiteral("savePathMenuButton"));
}

// The servers are swapped first because the card gets the uuid of entry 0. Tags are marked with
// the same outside() as the server's, so "iso" in both is one tag, and the button to tap is found
// by the marked name.
void openTags(ScreenContext& c, const QStringList& tags, const QString& typed,
              const QStringList& taps) {
  withServers(c);
  open(QStringLiteral("EditTagsCard"), {{QStringLiteral("nasUuid"), c.ctl->nasList[0].uuid},
                                        {QStringLiteral("tags"), outsideEach(tags)}});
  // An empty text stays empty; passed through outside() it could come back as markup and no longer
  // stand for nothing typed.
  fill(c, QStringLiteral("tagField"), typed.isEmpty() ? typed : outside(typed));
  for (const QString& tag : taps) press(c, QStringLiteral("knownTag_") + outside(tag));
}

void openSpeedLimit(ScreenContext& c) {
  SheetHost::instance()->speedLimitCard([](std::optional<SpeedLimitChoice>) {});
  fill(c, QStringLiteral("downloadInput"), QStringLiteral("2048"));
}

// With a tracker in the properties the card edits it, without one it adds. The armed state needs
// the remove button, and the one scene asking for it also edits.
void openTracker(ScreenContext& c, bool editing, bool armed) {
  QVariantMap props;
  if (editing) {
    props.insert(QStringLiteral("tracker"),
                 QVariantMap{{"announce", outside("https://tracker.example.org:443/announce")}});
  }
  open(QStringLiteral("TrackerEditCard"), props);
  if (!editing) {
    // Each address is marked by itself, so the line break between them stays plain and the field
    // still holds two lines.
    fill(c, QStringLiteral("trackerField"),
         outside("udp://tracker.example.org:1337/announce") + "\n" +
             outside("https://tracker.example.net/announce"));
  }
  if (armed) {
    press(c, QStringLiteral("removeTrackerButton"));
    QTest::qWait(2200);  // the bar is part full
  }
}

// Only the functions are stored at static initialization; they call outside() when a scene is
// shown, by which time the check has set its marking. Each hide step undoes what its show step
// swapped: servers for category and tags, tasks for location, nothing for the others.
const SceneRegistrar cardScenes{
    {QStringLiteral("card-category"), [](ScreenContext& c) { openCategory(c, true); },
     [](ScreenContext& c) {
       c.closePopup("changeCategoryCard");
       restoreServers(c);
     }},
    {QStringLiteral("card-category-empty"), [](ScreenContext& c) { openCategory(c, false); },
     [](ScreenContext& c) {
       c.closePopup("changeCategoryCard");
       restoreServers(c);
     }},
    {QStringLiteral("card-location"), [](ScreenContext& c) { openLocation(c, NasType::tr, false); },
     [](ScreenContext& c) {
       c.closePopup("changeLocationCard");
       c.ctl->allTasks = savedTasks;
     }},
    {QStringLiteral("card-location-menu"),
     [](ScreenContext& c) { openLocation(c, NasType::qb, true); },
     [](ScreenContext& c) {
       // The menu goes before the card it was opened from; if it is already gone, closePopup()
       // does nothing.
       c.closePopup("savePathMenu");
       c.closePopup("changeLocationCard");
       c.ctl->allTasks = savedTasks;
     }},
    {QStringLiteral("card-location-aria2"),
     [](ScreenContext& c) { openLocation(c, NasType::aria2, false); },
     [](ScreenContext& c) {
       c.closePopup("changeLocationCard");
       c.ctl->allTasks = savedTasks;
     }},
    {QStringLiteral("card-title"),
     [](ScreenContext&) {
       open(QStringLiteral("ChangeTitleCard"),
            {{QStringLiteral("title"), outside("ubuntu-24.04-desktop-amd64.iso")}});
     },
     [](ScreenContext& c) { c.closePopup("changeTitleCard"); }},
    {QStringLiteral("card-tags"),
     [](ScreenContext& c) {
       // Starts with two of the server's four tags, types two more as one text with a comma, and
       // taps "4k", which the server knows but the card was not given.
       openTags(c, {QStringLiteral("iso"), QStringLiteral("archive")}, QStringLiteral("linux, lts"),
                {QStringLiteral("4k")});
     },
     [](ScreenContext& c) {
       c.closePopup("editTagsCard");
       restoreServers(c);
     }},
    {QStringLiteral("card-tags-remove-all"),
     [](ScreenContext& c) {
       // The only tag given is also the one tapped, which leaves the card with none.
       openTags(c, {QStringLiteral("iso")}, QString(), {QStringLiteral("iso")});
     },
     [](ScreenContext& c) {
       c.closePopup("editTagsCard");
       restoreServers(c);
     }},
    {QStringLiteral("card-speed-limit"), openSpeedLimit,
     [](ScreenContext& c) { c.closePopup("speedLimitCard"); }},
    {QStringLiteral("card-tracker-add"), [](ScreenContext& c) { openTracker(c, false, false); },
     [](ScreenContext& c) { c.closePopup("trackerEditCard"); }},
    {QStringLiteral("card-tracker-edit"), [](ScreenContext& c) { openTracker(c, true, false); },
     [](ScreenContext& c) { c.closePopup("trackerEditCard"); }},
    {QStringLiteral("card-tracker-armed"), [](ScreenContext& c) { openTracker(c, true, true); },
     [](ScreenContext& c) { c.closePopup("trackerEditCard"); }},
};
}  // namespace
