#pragma once
// The task grid's virtualised masonry: only the cards that reach into the viewport, plus a
// buffer above and below, exist as items, whatever the number of tasks. Positions live here,
// beside the list: a card is placed from a height estimated from its record, then from its
// measured height, keeping the top visible card in place. The heights are kept in the list's
// row order and follow its inserts, removes and moves, so a change re-places only the rows from
// the first one it touched. Cards that leave the viewport are pointed at the rows that come
// into view (the rest wait hidden in a small pool); cards of the buffer are built but drawn
// transparent.
//
// The item sits in a Flickable's content: the QML side binds viewportY and viewportHeight to
// the Flickable, contentHeight back to it, and applies anchorShift to its contentY.
//
// Any change of an item's size draws the window again. A card that changes its height far below
// the viewport moves only the end of the content, which nobody sees until they scroll: such a
// change waits in the layout and reaches contentHeight when the viewport moves, when the end
// comes near what is in view, or while liveExtent says the scroll extent is watched (its scroll
// bar shown).

#include "masonry_layout.h"
#include "task_grid_model.h"

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <vector>

class TaskCardSlot;

class TaskGridView : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(TaskGridModel* model READ model WRITE setModel NOTIFY modelChanged)
  Q_PROPERTY(QQmlComponent* delegate READ delegate WRITE setDelegate NOTIFY delegateChanged)
  /// The window's width: it sets the column count.
  Q_PROPERTY(qreal windowWidth READ windowWidth WRITE setWindowWidth NOTIFY geometryChanged)
  Q_PROPERTY(qreal viewportY READ viewportY WRITE setViewportY NOTIFY viewportChanged)
  Q_PROPERTY(
      qreal viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY viewportChanged)
  /// Height kept built above and below the viewport.
  Q_PROPERTY(qreal buffer READ buffer WRITE setBuffer NOTIFY viewportChanged)
  /// The height of the content as the Flickable is given it (see above).
  Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY contentHeightChanged)
  /// Whether every change of the content height is to be given at once.
  Q_PROPERTY(bool liveExtent READ liveExtent WRITE setLiveExtent NOTIFY liveExtentChanged)
  Q_PROPERTY(int columns READ columns NOTIFY geometryChanged)
  Q_PROPERTY(qreal cellWidth READ cellWidth NOTIFY geometryChanged)
  /// Card items alive, shown and pooled.
  Q_PROPERTY(int liveCount READ liveCount NOTIFY liveCountChanged)

 public:
  explicit TaskGridView(QQuickItem* parent = nullptr);
  ~TaskGridView() override;

  TaskGridModel* model() const { return model_; }
  void setModel(TaskGridModel* model);
  QQmlComponent* delegate() const { return delegate_; }
  void setDelegate(QQmlComponent* delegate);
  qreal windowWidth() const { return windowWidth_; }
  void setWindowWidth(qreal width);
  qreal viewportY() const { return viewportY_; }
  void setViewportY(qreal y);
  qreal viewportHeight() const { return viewportHeight_; }
  void setViewportHeight(qreal h);
  qreal buffer() const { return buffer_; }
  void setBuffer(qreal b);
  qreal contentHeight() const { return extent_; }
  bool liveExtent() const { return liveExtent_; }
  void setLiveExtent(bool live);
  int columns() const { return layout_.columns(); }
  qreal cellWidth() const { return layout_.cellWidth(); }
  int liveCount() const { return int(live_.size() + pool_.size()); }

  /// The live card item of the task `key`, if it is in view.
  Q_INVOKABLE QQuickItem* itemOf(const QString& key) const;
  /// Where the card of `row` is placed.
  Q_INVOKABLE QRectF cellRect(int row) const { return layout_.rect(row); }
  /// Places everything now rather than before the next frame, and gives the content height
  /// as it is (tests, benchmarks).
  Q_INVOKABLE void forceLayout();

 signals:
  void modelChanged();
  void delegateChanged();
  void geometryChanged();
  void viewportChanged();
  void contentHeightChanged();
  void liveExtentChanged();
  void liveCountChanged();
  /// Measured heights moved the top visible card: scroll by `dy` to keep it in place.
  void anchorShift(qreal dy);

 protected:
  void updatePolish() override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  struct Card {
    QString key;
    QQuickItem* item = nullptr;
    TaskCardSlot* slot = nullptr;
  };

  void relayout();
  void updateVisible();
  Card takeCard();
  void release(Card card);
  void destroyCards();
  void dispose(const Card& card);
  void onDataChanged(const QModelIndex& top, const QModelIndex& bottom, const QList<int>& roles);
  void onRowsInserted(int first, int last);
  void onRowsRemoved(int first, int last);
  void onRowsMoved(int first, int last, int destination);
  void onRowsReordered();
  void onRefreshed();
  void onMeasured(TaskCardSlot* slot, QQuickItem* item);
  void place(const Card& card, int row);
  /// Lays out the positioners inside `item` now.
  static void settle(QQuickItem* item);
  /// The height the layout takes for `row`: measured, or else estimated.
  double heightOf(int row, bool* measured) const;
  /// The rows from `row` on are to be placed again.
  void markDirty(int row);
  void rebuildHeights();
  /// Gives the layout's content height to contentHeight, unless it may wait (`now` false).
  void updateExtent(bool now);

  QPointer<TaskGridModel> model_;
  QPointer<QQmlComponent> delegate_;
  qreal windowWidth_ = 0;
  qreal viewportY_ = 0;
  qreal viewportHeight_ = 0;
  qreal buffer_ = 320;
  MasonryLayout layout_;
  double extent_ = 0;
  bool liveExtent_ = false;
  bool layoutDirty_ = true;
  /// The first row whose height or place may have changed since the last layout.
  int dirtyFrom_ = 0;
  bool keepAnchor_ = false;
  bool inPolish_ = false;
  /// The height and whether it was measured of each row of the model, in its order; rebuilt
  /// from measured_ when the model changed its order as a whole.
  std::vector<double> heights_;
  std::vector<bool> measuredRow_;
  bool heightsStale_ = true;
  std::vector<Card> live_;
  std::vector<Card> pool_;
  QHash<QString, double> measured_;
  QSet<QString> changedKeys_;
  bool allChanged_ = false;
  QList<QMetaObject::Connection> modelConnections_;
};
