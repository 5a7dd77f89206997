// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decoder pane to assistive tools: a list whose items are its rows
// (named by their labels; the focused row's value the item the keyboard is
// on), focus moves told as they happen. The context menu's entries are a
// QMenu's, accessible as they are.
#include <QAccessible>
#include <QAccessibleWidget>
#include <vector>

#include "decoders/qt/decoder_pane.h"

namespace zv {

namespace {

// Lets assistive tools read the decoder pane, whose rows are painted and are no widgets of their
// own. Once the factory is installed, Qt gets from it a list interface for the pane, which makes
// an item per row position when first asked and keeps it until the list interface is destroyed. An
// item holds just the pane and an index, and reads text, place and state from the pane at each
// call. The DecoderPane methods at the end take those texts from the annotation store.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Stands for a row position, not for a decoder: when rows come or go, the same item describes
// whatever is at its index now.
class PaneRowAccessible : public QAccessibleInterface {
 public:
  PaneRowAccessible(DecoderPane* pane, int index) : pane_(pane), index_(index) {}
  // The pane may be gone (the QPointer is then null) or show fewer rows than when the item was
  // made.
  bool isValid() const override { return pane_ && index_ < int(pane_->Rows().size()); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return pane_ ? pane_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(pane_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  void setText(QAccessible::Text, const QString&) override {}
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    const DecoderPane::ShownRow r = pane_->Rows()[size_t(index_)];
    if (t == QAccessible::Name) return pane_->RowLabel(r);
    if (t == QAccessible::Description) return pane_->RowSummary(r);
    // Only the focused row has a value, and only while an item in it is chosen.
    if (t == QAccessible::Value && pane_->FocusRow() == index_ && pane_->FocusItem())
      return pane_->ItemText(r, *pane_->FocusItem());
    return {};
  }
  QRect rect() const override {
    if (!isValid()) return {};
    // With FirstRow 3, row 5 starts two row heights down; a row scrolled off above gets a negative
    // y.
    const int y = (index_ - pane_->FirstRow()) * DecoderPane::kRowHeight;
    return QRect(pane_->mapToGlobal(QPoint(0, y)), QSize(pane_->width(), DecoderPane::kRowHeight));
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.focusable = true;
    s.selectable = true;
    const bool inSight = index_ >= pane_->FirstRow() && index_ < pane_->FirstRow() + pane_->RowsInSight();
    s.invisible = !inSight;
    s.offscreen = !inSight;
    // Focused needs the keyboard in the pane as well; selected stays on the focus row when another
    // widget has it.
    s.focused = pane_->hasFocus() && pane_->FocusRow() == index_;
    s.selected = pane_->FocusRow() == index_;
    return s;
  }

 private:
  QPointer<DecoderPane> pane_;
  int index_;
};

class PaneAccessible : public QAccessibleWidget {
 public:
  explicit PaneAccessible(DecoderPane* pane) : QAccessibleWidget(pane, QAccessible::List) {}
  ~PaneAccessible() override {
    // child() registered the items with Qt, which keeps them until they are deleted by id.
    for (QAccessible::Id id : rows_) QAccessible::deleteAccessibleInterface(id);
  }
  int childCount() const override { return int(Pane()->Rows().size()); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // Filled in order, so asking for row 4 first makes items 0 to 4 and an id's place in rows_
    // stays its row index.
    while (int(rows_.size()) <= index)
      rows_.push_back(QAccessible::registerAccessibleInterface(new PaneRowAccessible(Pane(), int(rows_.size()))));
    return QAccessible::accessibleInterface(rows_[size_t(index)]);
  }
  int indexOfChild(const QAccessibleInterface* c) const override {
    for (size_t k = 0; k < rows_.size(); ++k)
      if (QAccessible::accessibleInterface(rows_[k]) == c) return int(k);
    return -1;
  }
  QAccessibleInterface* focusChild() const override {
    return Pane()->hasFocus() && Pane()->FocusRow() >= 0 ? child(Pane()->FocusRow()) : nullptr;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = Pane()->mapFromGlobal(QPoint(x, y));
    if (!Pane()->rect().contains(at)) return nullptr;
    // at.y() is not negative here, so the division rounds down to the row.
    const int k = Pane()->FirstRow() + at.y() / DecoderPane::kRowHeight;
    return k < childCount() ? child(k) : nullptr;
  }

 private:
  DecoderPane* Pane() const { return static_cast<DecoderPane*>(widget()); }
  mutable std::vector<QAccessible::Id> rows_;
};

// The key is a class name, and that name is what makes the cast to DecoderPane valid. Null leaves
// other classes to other factories.
QAccessibleInterface* PaneFactory(const QString& key, QObject* object) {
  if (key == QLatin1String("zv::DecoderPane") && object && object->isWidgetType())
    return new PaneAccessible(static_cast<DecoderPane*>(object));
  return nullptr;
}

}  // namespace

void InstallPaneAccessibility() {
  // The initialiser runs at the first call; later calls do nothing.
  static const bool installed = [] {
    QAccessible::installFactory(PaneFactory);
    return true;
  }();
  (void)installed;
}

QString DecoderPane::RowLabel(const ShownRow& r) const {
  const AnnotationStore::Entry* e = store_.Find(r.Id);
  if (e == nullptr) return {};
  // Without a run, or collapsed, the row stands for the whole entry: its title, or the decoder's
  // name if the title is empty and there is a run.
  if (!e->Run || r.Collapsed) return Q(e->Title.empty() && e->Run ? e->Run->DecoderName() : e->Title);
  return Q(e->Run->Row(r.Row).Name);
}

QString DecoderPane::RowSummary(const ShownRow& r) const {
  const AnnotationStore::Entry* e = store_.Find(r.Id);
  if (e == nullptr) return {};
  // Without a run there is nothing to count, so the note is told instead.
  if (!e->Run) return Q(e->Note);
  return QString("%1个注释").arg(e->Run->Count(r.Row));
}

QString DecoderPane::ItemText(const ShownRow& r, size_t k) const {
  const AnnotationStore::Entry* e = store_.Find(r.Id);
  if (e == nullptr || !e->Run || k >= e->Run->Count(r.Row)) return {};
  // The longest text, as no box limits its width here.
  return Q(e->Run->LongestText(e->Run->At(r.Row, k).Texts));
}

}  // namespace zv
