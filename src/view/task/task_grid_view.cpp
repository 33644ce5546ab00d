#include "task_grid_view.h"

#include "task_card_slot.h"
#include "task_grid_rules.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <algorithm>

namespace {
/// Cards kept hidden for reuse beyond those in view.
constexpr std::size_t kPoolSize = 12;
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
  for (const auto& c : std::as_const(modelConnections_)) disconnect(c);
  modelConnections_.clear();
  destroyCards();
  model_ = model;
  if (model_) {
    modelConnections_
        << connect(model_, &QAbstractItemModel::dataChanged, this, &TaskGridView::onDataChanged)
        << connect(model_, &TaskGridModel::refreshed, this, &TaskGridView::onRefreshed)
        << connect(model_, &TaskGridModel::editModeChanged, this, &TaskGridView::destroyCards);
  }
  layoutDirty_ = true;
  polish();
  emit modelChanged();
}

void TaskGridView::setDelegate(QQmlComponent* delegate) {
  if (delegate_ == delegate) return;
  destroyCards();
  delegate_ = delegate;
  polish();
  emit delegateChanged();
}

void TaskGridView::setWindowWidth(qreal width) {
  if (qFuzzyCompare(windowWidth_, width)) return;
  windowWidth_ = width;
  layoutDirty_ = true;
  polish();
}

void TaskGridView::setViewportY(qreal y) {
  if (qFuzzyCompare(viewportY_ + 1, y + 1)) return;
  viewportY_ = y;
  polish();
  emit viewportChanged();
}

void TaskGridView::setViewportHeight(qreal h) {
  if (qFuzzyCompare(viewportHeight_, h)) return;
  viewportHeight_ = h;
  polish();
  emit viewportChanged();
}

void TaskGridView::setBuffer(qreal b) {
  buffer_ = std::max<qreal>(0, b);
  polish();
  emit viewportChanged();
}

void TaskGridView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (!qFuzzyCompare(newGeometry.width(), oldGeometry.width())) {
    layoutDirty_ = true;
    polish();
  }
}

QQuickItem* TaskGridView::itemOf(const QString& key) const {
  for (const Card& c : live_) {
    if (c.key == key) return c.item;
  }
  return nullptr;
}

void TaskGridView::updatePolish() {
  // Cards measured while they are placed move the others: a few passes settle it.
  inPolish_ = true;
  for (int pass = 0; pass < 4; ++pass) {
    if (layoutDirty_) relayout();
    updateVisible();
    if (!layoutDirty_) break;
  }
  inPolish_ = false;
}

void TaskGridView::relayout() {
  layoutDirty_ = false;
  const int columnsBefore = layout_.columns();
  const double cellBefore = layout_.cellWidth();
  layout_.setGeometry(width(), TaskGrid::columnCount(windowWidth_ > 0 ? windowWidth_ : width()));
  const double cell = layout_.cellWidth();
  if (!qFuzzyCompare(cell + 1, cellBefore + 1)) measured_.clear();  // heights follow the width

  // The top visible card, to keep it where it is when measured heights move it.
  QString anchorKey;
  double anchorOffset = 0;
  if (keepAnchor_ && model_) {
    double best = std::numeric_limits<double>::max();
    for (int row : layout_.rowsIn(viewportY_, viewportY_ + 1)) {
      const QRectF r = layout_.rect(row);
      if (r.top() < best) {
        best = r.top();
        anchorKey = model_->keyAt(row);
        anchorOffset = r.top() - viewportY_;
      }
    }
  }
  keepAnchor_ = false;

  const double heightBefore = layout_.contentHeight();
  const int count = model_ ? model_->count() : 0;
  layout_.layout(count, [&](int row) {
    const auto it = measured_.constFind(model_->keyAt(row));
    return it != measured_.cend() ? *it : model_->estimatedHeight(row, cell);
  });
  if (!qFuzzyCompare(heightBefore, layout_.contentHeight())) emit contentHeightChanged();
  if (columnsBefore != layout_.columns() || !qFuzzyCompare(cell + 1, cellBefore + 1))
    emit geometryChanged();
  if (!anchorKey.isEmpty()) {
    const double dy = layout_.rect(model_->rowOf(anchorKey)).top() - viewportY_ - anchorOffset;
    if (std::abs(dy) >= 0.5) emit anchorShift(dy);
  }
}

void TaskGridView::updateVisible() {
  if (!model_ || !delegate_) return;
  const std::vector<int> rows =
      layout_.rowsIn(viewportY_ - buffer_, viewportY_ + viewportHeight_ + buffer_);
  QHash<QString, int> wanted;
  wanted.reserve(qsizetype(rows.size()));
  for (int row : rows) wanted.insert(model_->keyAt(row), row);

  const std::size_t before = live_.size() + pool_.size();
  std::vector<Card> kept;
  kept.reserve(rows.size());
  for (Card& c : live_) {
    const auto it = wanted.find(c.key);
    if (it == wanted.end()) {
      release(c);
      continue;
    }
    const bool changed = allChanged_ || changedKeys_.contains(c.key);
    c.slot->bind(*it, c.key, changed);
    if (changed) onMeasured(c.slot, c.item);
    place(c, *it);
    wanted.erase(it);
    kept.push_back(c);
  }
  live_ = std::move(kept);
  for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
    Card c = takeCard();
    if (!c.item) break;
    c.key = it.key();
    c.slot->bind(it.value(), c.key, true);
    onMeasured(c.slot, c.item);
    place(c, it.value());
    c.item->setVisible(true);
    live_.push_back(c);
  }
  changedKeys_.clear();
  allChanged_ = false;
  while (pool_.size() > kPoolSize) {
    dispose(pool_.back());
    pool_.pop_back();
  }
  if (before != live_.size() + pool_.size()) emit liveCountChanged();
}

void TaskGridView::place(const Card& card, int row) {
  const QRectF r = layout_.rect(row);
  card.item->setPosition(r.topLeft());
  card.item->setWidth(r.width());
}

TaskGridView::Card TaskGridView::takeCard() {
  if (!pool_.empty()) {
    Card c = pool_.back();
    pool_.pop_back();
    return c;
  }
  Card c;
  QQmlContext* context = delegate_->creationContext();
  if (!context) context = qmlContext(this);
  c.slot = new TaskCardSlot(model_, this);
  QObject* made = delegate_->beginCreate(context);
  c.item = qobject_cast<QQuickItem*>(made);
  if (!c.item) {
    delete made;
    delete c.slot;
    qWarning("task grid: the card delegate is not an item: %s",
             qPrintable(delegate_->errorString()));
    return {};
  }
  QQmlEngine::setObjectOwnership(c.item, QQmlEngine::CppOwnership);
  c.item->setParent(this);
  c.item->setParentItem(this);
  delegate_->setInitialProperties(c.item, {{QStringLiteral("card"), QVariant::fromValue(c.slot)}});
  delegate_->completeCreate();
  TaskCardSlot* slot = c.slot;
  QQuickItem* item = c.item;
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
  if (had) {
    polish();
    emit liveCountChanged();
  }
}

void TaskGridView::onDataChanged(const QModelIndex& top, const QModelIndex& bottom) {
  if (bottom.row() - top.row() > 64) {
    allChanged_ = true;
    return;
  }
  for (int row = top.row(); row <= bottom.row(); ++row) changedKeys_.insert(model_->keyAt(row));
}

void TaskGridView::onRefreshed() {
  layoutDirty_ = true;
  polish();
}

void TaskGridView::onMeasured(TaskCardSlot* slot, QQuickItem* item) {
  const QString& key = slot->boundKey();
  if (key.isEmpty()) return;
  const double h = item->implicitHeight();
  const auto it = measured_.constFind(key);
  if (it != measured_.cend() && qFuzzyCompare(*it, h)) return;
  measured_.insert(key, h);
  layoutDirty_ = true;
  keepAnchor_ = true;
  if (!inPolish_) polish();
}
