/*
 * Places task cards in a masonry and keeps card items only for the rows around the viewport. Model
 * signals, resizes and scrolling place no card themselves: they note what is out of date and ask
 * for a polish. updatePolish then runs relayout, which turns heights into positions, and
 * updateVisible, which hands cards to the rows in range. Binding a card measures it, and
 * onMeasured feeds the real height back and marks the layout dirty, so the two steps alternate.
 * Heights are held by row in heights_ and by task key in measured_, so they outlast both a reorder
 * and the reuse of a card.
 */
#include "task_grid_view.h"

#include "task_card_slot.h"
#include "task_grid_rules.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <algorithm>
#include <limits>

namespace {
/// Cards kept hidden for reuse beyond those in view.
constexpr std::size_t kPoolSize = 12;
// Larger than any row: the minimum taken in markDirty is then the changed row, and `dirtyFrom_ <
// count` is false while nothing is marked.
constexpr int kClean = std::numeric_limits<int>::max();

/// Whether a change of `roles` can change a card's estimated height (no roles: any).
bool changesHeight(const QList<int>& roles) {
  // A role that affects estimatedHeight has to be listed here, or onDataChanged keeps the old
  // estimate of rows not yet measured.
  static const QList<int> lines{TaskGridModel::HasUploadRole, TaskGridModel::CategoryRole,
                                TaskGridModel::TagsRole,      TaskGridModel::TrackersRole,
                                TaskGridModel::ErrorRole,     TaskGridModel::AddedRole,
                                TaskGridModel::EtaRole};
  return roles.isEmpty() ||
         std::any_of(roles.begin(), roles.end(), [](int r) { return lines.contains(r); });
}
}  // namespace

TaskGridView::TaskGridView(QQuickItem* parent)
    : QQuickItem(parent),
      layout_(MasonryLayout::Spacing{TaskGrid::gap, TaskGrid::marginX, TaskGrid::marginY}) {
  setFlag(ItemHasContents, false);
}

TaskGridView::~TaskGridView() {
  destroyCards();
}

void TaskGridView::setModel(TaskGridModel* model) {
  if (model_ == model) return;
  // The old model is cut off first, so that none of its signals can alter heights that belong to
  // the new one. The cards go too, because each slot was constructed with the old model.
  for (const auto& c : std::as_const(modelConnections_)) disconnect(c);
  modelConnections_.clear();
  destroyCards();
  model_ = model;
  heightsStale_ = true;
  if (model_) {
    // Row signals carry a parent index before the range; this adapts them to handlers that take
    // the range alone.
    const auto rows = [this](void (TaskGridView::*handle)(int, int)) {
      return
          [this, handle](const QModelIndex&, int first, int last) { (this->*handle)(first, last); };
    };
    // Each connection is stored so that the next setModel can undo it. Inserts, removes and moves
    // patch the height lists in place, while a layout change or reset rebuilds them. A change of
    // edit mode discards the cards, and the polish requested by destroyCards makes new ones.
    modelConnections_
        << connect(model_, &QAbstractItemModel::dataChanged, this, &TaskGridView::onDataChanged)
        << connect(model_, &QAbstractItemModel::rowsInserted, this,
                   rows(&TaskGridView::onRowsInserted))
        << connect(model_, &QAbstractItemModel::rowsRemoved, this,
                   rows(&TaskGridView::onRowsRemoved))
        << connect(model_, &QAbstractItemModel::rowsMoved, this,
                   [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                     onRowsMoved(first, last, to);
                   })
        << connect(model_, &QAbstractItemModel::layoutChanged, this, &TaskGridView::onRowsReordered)
        << connect(model_, &QAbstractItemModel::modelReset, this, &TaskGridView::onRowsReordered)
        << connect(model_, &TaskGridModel::refreshed, this, &TaskGridView::onRefreshed)
        << connect(model_, &TaskGridModel::editModeChanged, this, &TaskGridView::destroyCards);
  }
  markDirty(0);
  emit modelChanged();
}

void TaskGridView::setDelegate(QQmlComponent* delegate) {
  if (delegate_ == delegate) return;
  // Before the switch, because pooled cards of the old component would otherwise be handed out
  // again by takeCard.
  destroyCards();
  delegate_ = delegate;
  polish();
  emit delegateChanged();
}

void TaskGridView::setWindowWidth(qreal width) {
  if (qFuzzyCompare(windowWidth_, width)) return;
  windowWidth_ = width;
  markDirty(0);
}

void TaskGridView::setViewportY(qreal y) {
  // qFuzzyCompare works relative to the values and is of no use against 0, which is a normal
  // scroll position; adding 1 to both sides gets round that.
  if (qFuzzyCompare(viewportY_ + 1, y + 1)) return;
  viewportY_ = y;
  // A height held back earlier is handed over before the cards are placed, so the scroll range is
  // up to date once the viewport moves.
  updateExtent(true);
  polish();
  emit viewportChanged();
}

void TaskGridView::setViewportHeight(qreal h) {
  if (qFuzzyCompare(viewportHeight_, h)) return;
  viewportHeight_ = h;
  updateExtent(true);
  polish();
  emit viewportChanged();
}

void TaskGridView::setLiveExtent(bool live) {
  if (liveExtent_ == live) return;
  liveExtent_ = live;
  if (live) updateExtent(true);
  emit liveExtentChanged();
}

void TaskGridView::setBuffer(qreal b) {
  buffer_ = std::max<qreal>(0, b);
  polish();
  emit viewportChanged();
}

void TaskGridView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (!qFuzzyCompare(newGeometry.width(), oldGeometry.width())) markDirty(0);
}

QQuickItem* TaskGridView::itemOf(const QString& key) const {
  // Cards in the buffer are found as well, although they are transparent. A task whose row has no
  // card gives null.
  for (const Card& c : live_) {
    if (c.key == key) return c.item;
  }
  return nullptr;
}

void TaskGridView::forceLayout() {
  updatePolish();
  // relayout may have held the height back, so it is handed over here.
  updateExtent(true);
}

void TaskGridView::updatePolish() {
  // Cards measured while they are placed move the others: a few passes settle it.
  inPolish_ = true;
  // If a card estimated at 120 measures 140, the first pass marks the layout dirty and the second
  // moves what follows it. A change still open after the fourth pass stays in layoutDirty_ for the
  // next polish.
  for (int pass = 0; pass < 4; ++pass) {
    if (layoutDirty_) relayout();
    updateVisible();
    if (!layoutDirty_) break;
  }
  inPolish_ = false;
}

void TaskGridView::relayout() {
  // Cleared at the start, so that a mark set by a handler of the signals below is not lost.
  layoutDirty_ = false;
  const int columnsBefore = layout_.columns();
  const double cellBefore = layout_.cellWidth();
  layout_.setGeometry(width(), TaskGrid::columnCount(windowWidth_ > 0 ? windowWidth_ : width()));
  const double cell = layout_.cellWidth();
  const bool cellChanged = !qFuzzyCompare(cell + 1, cellBefore + 1);
  if (cellChanged) {
    measured_.clear();  // heights follow the width
    heightsStale_ = true;
  }
  const int count = model_ ? model_->count() : 0;
  // A count that differs from the list also forces a rebuild: layoutFrom needs one height per row.
  // This comes after setGeometry because estimates depend on the cell width.
  if (heightsStale_ || std::size_t(count) != heights_.size()) rebuildHeights();
  // With another number of columns, rows above the first changed one move as well.
  if (columnsBefore != layout_.columns()) dirtyFrom_ = 0;

  // The top visible card, to keep it where it is when measured heights move it.
  QString anchorKey;
  double anchorOffset = 0;
  if (keepAnchor_ && model_) {
    double best = std::numeric_limits<double>::max();
    // Several columns can cross the viewport's top edge; the card that starts highest is taken.
    // This has to precede layoutFrom, which overwrites the positions read here. A card at 950 with
    // the viewport at 1000 gives an offset of -50.
    for (int row : layout_.rowsIn(viewportY_, viewportY_ + 1)) {
      const QRectF r = layout_.rect(row);
      if (r.top() < best) {
        best = r.top();
        anchorKey = model_->keyAt(row);
        anchorOffset = r.top() - viewportY_;
      }
    }
  }
  // Good for one layout. Only onMeasured sets it, so inserting or removing rows does not by itself
  // shift the scroll position.
  keepAnchor_ = false;

  // With row 40 of 100 changed, rows 0 to 39 keep their places. The second test covers a removal
  // at the end: taking away row 99 marks 99, which is not below the new count of 99, yet the
  // layout still has to shrink.
  if (dirtyFrom_ < count || layout_.count() != count) layout_.layoutFrom(dirtyFrom_, heights_);
  dirtyFrom_ = kClean;
  updateExtent(false);
  if (columnsBefore != layout_.columns() || cellChanged) emit geometryChanged();
  if (!anchorKey.isEmpty()) {
    // If the card from 950 now starts at 980, dy is 980 - 1000 + 50 = 30; scrolling by 30 puts it
    // back 50 above the edge.
    const double dy = layout_.rect(model_->rowOf(anchorKey)).top() - viewportY_ - anchorOffset;
    if (std::abs(dy) >= 0.5) emit anchorShift(dy);
  }
}

// Needs a model and a non-null `measured`. The lookup goes by task key, so a measured height is
// found again wherever the task's row has moved.
double TaskGridView::heightOf(int row, bool* measured) const {
  const auto it = measured_.constFind(model_->keyAt(row));
  *measured = it != measured_.cend();
  return *measured ? *it : model_->estimatedHeight(row, layout_.cellWidth());
}

void TaskGridView::rebuildHeights() {
  const int count = model_ ? model_->count() : 0;
  heights_.assign(std::size_t(count), 0);
  measuredRow_.assign(std::size_t(count), false);
  for (int row = 0; row < count; ++row) {
    bool measured = false;
    heights_[std::size_t(row)] = heightOf(row, &measured);
    measuredRow_[std::size_t(row)] = measured;
  }
  heightsStale_ = false;
  dirtyFrom_ = 0;
}

void TaskGridView::updateExtent(bool now) {
  const double height = layout_.contentHeight();
  if (qFuzzyCompare(extent_ + 1, height + 1)) return;
  // When the old end and the new one both lie more than a viewport below what is built, neither
  // can be seen before the viewport moves, and moving it gives the height first.
  const double reach = viewportY_ + 2 * viewportHeight_ + buffer_;
  // With the viewport at 1000, 800 high, and a buffer of 320, the reach is 2920: a change from
  // 5000 to 5200 waits, one from 5000 to 2500 does not. A waiting change leaves extent_ as it was,
  // so later calls compare with the last height given out.
  if (!now && !liveExtent_ && viewportHeight_ > 0 && std::min(extent_, height) > reach) return;
  extent_ = height;
  emit contentHeightChanged();
}

void TaskGridView::markDirty(int row) {
  // Marks merge to the lowest row: 40 and then 12 leaves 12. A negative row, such as the -1 of
  // onMeasured without a model, counts as 0 and places everything again.
  dirtyFrom_ = std::min(dirtyFrom_, std::max(0, row));
  layoutDirty_ = true;
  if (!inPolish_) polish();
}

void TaskGridView::updateVisible() {
  if (!model_ || !delegate_) return;
  const std::vector<int> rows =
      layout_.rowsIn(viewportY_ - buffer_, viewportY_ + viewportHeight_ + buffer_);
  // Matching by task key lets a card stay with its task when rows shift. Matches are erased below,
  // so what is left are the tasks that still need a card.
  QHash<QString, int> wanted;
  wanted.reserve(qsizetype(rows.size()));
  for (int row : rows) wanted.insert(model_->keyAt(row), row);

  const std::size_t before = live_.size() + pool_.size();
  std::vector<Card> kept;
  std::vector<Card> freed;  // handed to new rows as they are, without hiding them in between
  kept.reserve(rows.size());
  for (Card& c : live_) {
    const auto it = wanted.find(c.key);
    if (it == wanted.end()) {
      freed.push_back(c);
      continue;
    }
    // An unchanged card is bound too, since its row may differ, but it is not measured again.
    const bool changed = allChanged_ || changedKeys_.contains(c.key);
    c.slot->bind(*it, c.key, changed);
    if (changed) {
      settle(c.item);
      onMeasured(c.slot, c.item);
    }
    place(c, *it);
    wanted.erase(it);
    kept.push_back(c);
  }
  live_ = std::move(kept);
  for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
    Card c;
    if (!freed.empty()) {
      c = freed.back();
      freed.pop_back();
    } else {
      c = takeCard();
      // Stopping here gives one warning per pass for a delegate that fails, not one per row.
      if (!c.item) break;
    }
    // Placed and shown before it is bound: its texts are laid out once, at their width, and
    // lines that follow its visibility are measured as they will be drawn.
    c.key = it.key();
    place(c, it.value());
    c.item->setVisible(true);
    c.slot->bind(it.value(), c.key, true);
    settle(c.item);
    onMeasured(c.slot, c.item);
    live_.push_back(c);
  }
  // Ten cards freed and seven rows to fill leave three for the pool.
  for (const Card& c : freed) release(c);
  // Keys of tasks without a card can be dropped too: a card given to a new row is bound as changed
  // anyway.
  changedKeys_.clear();
  allChanged_ = false;
  while (pool_.size() > kPoolSize) {
    dispose(pool_.back());
    pool_.pop_back();
  }
  if (before != live_.size() + pool_.size()) emit liveCountChanged();
}

void TaskGridView::settle(QQuickItem* item) {
  // Positioners lay out in the window's polish passes, one nesting level per pass, and the
  // card's height follows only at the end. Laid out here, innermost first, the card has its
  // height now and the grid places it in this pass.
  const QList<QQuickItem*> children = item->childItems();
  for (QQuickItem* child : children) settle(child);
  // The positioner base class is private to Qt Quick, so it is recognised by name and its
  // forceLayout is invoked by name.
  if (item->inherits("QQuickBasePositioner")) QMetaObject::invokeMethod(item, "forceLayout");
}

void TaskGridView::place(const Card& card, int row) {
  const QRectF r = layout_.rect(row);
  card.item->setPosition(r.topLeft());
  card.item->setWidth(r.width());
  // Cards of the buffer are built but not drawn.
  const bool inView = r.bottom() >= viewportY_ && r.top() <= viewportY_ + viewportHeight_;
  // Opacity and not visibility, because lines that follow the card's visibility would be measured
  // differently in a hidden card.
  card.item->setOpacity(inView ? 1 : 0);
}

TaskGridView::Card TaskGridView::takeCard() {
  if (!pool_.empty()) {
    Card c = pool_.back();
    pool_.pop_back();
    return c;
  }
  Card c;
  // The component's own context lets the delegate see the ids and properties around its
  // declaration; a component without one gets the context of this view.
  QQmlContext* context = delegate_->creationContext();
  if (!context) context = qmlContext(this);
  c.slot = new TaskCardSlot(model_, this);
  // Creation is split in two so that `card` is set before completeCreate finishes the bindings
  // that read it.
  QObject* made = delegate_->beginCreate(context);
  c.item = qobject_cast<QQuickItem*>(made);
  if (!c.item) {
    delete made;
    delete c.slot;
    qWarning("task grid: the card delegate is not an item: %s",
             qPrintable(delegate_->errorString()));
    return {};
  }
  // The view deletes its cards in dispose, so the QML garbage collector must leave them alone. The
  // QObject parent governs lifetime and the parent item puts the card in the scene; both are
  // needed.
  QQmlEngine::setObjectOwnership(c.item, QQmlEngine::CppOwnership);
  c.item->setParent(this);
  c.item->setParentItem(this);
  delegate_->setInitialProperties(c.item, {{QStringLiteral("card"), QVariant::fromValue(c.slot)}});
  delegate_->completeCreate();
  TaskCardSlot* slot = c.slot;
  QQuickItem* item = c.item;
  // Catches heights that change between binds. The connection lasts through every reuse of the
  // card; while it is pooled its key is empty and onMeasured ignores it.
  connect(item, &QQuickItem::implicitHeightChanged, this,
          [this, slot, item] { onMeasured(slot, item); });
  return c;
}

void TaskGridView::release(Card card) {
  card.item->setVisible(false);
  card.slot->bind(-1, QString(), false);
  card.key.clear();
  pool_.push_back(card);
}

void TaskGridView::dispose(const Card& card) {
  // Later: the card may be handling the event that led here.
  card.item->setVisible(false);
  card.item->setParentItem(nullptr);
  card.item->deleteLater();
  card.slot->deleteLater();
}

void TaskGridView::destroyCards() {
  const bool had = !live_.empty() || !pool_.empty();
  for (std::vector<Card>* list : {&live_, &pool_}) {
    for (Card& c : *list) dispose(c);
    list->clear();
  }
  // Positions are still valid, so a polish without markDirty is enough to build cards again.
  if (had) {
    polish();
    emit liveCountChanged();
  }
}

void TaskGridView::onDataChanged(const QModelIndex& top, const QModelIndex& bottom,
                                 const QList<int>& roles) {
  // Rows 0 to 64 are still noted by key; rows 0 to 65 set the flag, and updateVisible then treats
  // every built card as changed.
  if (bottom.row() - top.row() > 64)
    allChanged_ = true;
  else
    for (int row = top.row(); row <= bottom.row(); ++row) changedKeys_.insert(model_->keyAt(row));
  // Measured rows keep their height until their card measures them again.
  if (heightsStale_ || !changesHeight(roles)) return;
  const double cell = layout_.cellWidth();
  for (int row = top.row(); row <= bottom.row() && row < int(heights_.size()); ++row) {
    if (measuredRow_[std::size_t(row)]) continue;
    const double h = model_->estimatedHeight(row, cell);
    if (qFuzzyCompare(h, heights_[std::size_t(row)])) continue;
    heights_[std::size_t(row)] = h;
    markDirty(row);
  }
}

void TaskGridView::onRowsInserted(int first, int last) {
  if (!heightsStale_) {
    std::vector<double> heights;
    std::vector<bool> measured;
    // A task that was removed and comes back gets its measured height, since removal leaves
    // measured_ alone. The values are collected first so that the tail of each list shifts once.
    for (int row = first; row <= last; ++row) {
      bool m = false;
      heights.push_back(heightOf(row, &m));
      measured.push_back(m);
    }
    heights_.insert(heights_.begin() + first, heights.begin(), heights.end());
    measuredRow_.insert(measuredRow_.begin() + first, measured.begin(), measured.end());
  }
  markDirty(first);
}

void TaskGridView::onRowsRemoved(int first, int last) {
  if (!heightsStale_) {
    // `last` is inclusive: 3 to 5 erases three entries. Both lists must change together, as they
    // share the row index.
    heights_.erase(heights_.begin() + first, heights_.begin() + last + 1);
    measuredRow_.erase(measuredRow_.begin() + first, measuredRow_.begin() + last + 1);
  }
  markDirty(first);
}

void TaskGridView::onRowsMoved(int first, int last, int destination) {
  // `destination` counts the rows before the move; the block ends up right before it.
  const bool down = destination > last;
  // Rows 2 and 3 moved to destination 6 end up at 4 and 5, because the two rows leaving above
  // shift the target up.
  const int to = down ? destination - (last - first + 1) : destination;
  if (!heightsStale_) {
    const auto move = [&](auto& v) {
      // Moving down, rows 2 and 3 to 6 rotates the range 2 to 5 so that old row 4 comes first.
      // Moving up, rows 4 and 5 to 1 rotates 1 to 5 so that old row 4 comes first.
      if (down)
        std::rotate(v.begin() + first, v.begin() + last + 1, v.begin() + destination);
      else
        std::rotate(v.begin() + destination, v.begin() + first, v.begin() + last + 1);
    };
    move(heights_);
    move(measuredRow_);
  }
  markDirty(std::min(first, to));
}

void TaskGridView::onRowsReordered() {
  heightsStale_ = true;
  markDirty(0);
}

// When no estimate changed, onDataChanged asks for no polish; the keys it collected reach their
// cards in the next one, such as this.
void TaskGridView::onRefreshed() {
  // Cards follow their tasks to their new rows.
  polish();
}

void TaskGridView::onMeasured(TaskCardSlot* slot, QQuickItem* item) {
  const QString& key = slot->boundKey();
  if (key.isEmpty()) return;
  const double h = item->implicitHeight();
  const auto it = measured_.constFind(key);
  // An equal height ends here without a mark, which is what lets the passes of updatePolish come
  // to rest.
  if (it != measured_.cend() && qFuzzyCompare(*it, h)) return;
  measured_.insert(key, h);
  keepAnchor_ = true;
  const int row = model_ ? model_->rowOf(key) : -1;
  // While the lists are stale, measured_ alone is enough: rebuildHeights reads the height from
  // there.
  if (!heightsStale_ && row >= 0 && row < int(heights_.size())) {
    heights_[std::size_t(row)] = h;
    measuredRow_[std::size_t(row)] = true;
  }
  markDirty(row);
}
