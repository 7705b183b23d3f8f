#pragma once
// Documents, views and frames, and the route commands take through them: the active view, its
// document, the frame, then the application.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace plat {

class ControlBar;
class Menu;
class View;

class Document : public CommandTarget {
 public:
  ~Document() override;
  void AddView(View* view);
  void RemoveView(View* view);
  const std::vector<View*>& views() const { return views_; }
  // Tells every view but `sender` that the document changed.
  void UpdateAllViews(View* sender, std::intptr_t hint = 0);
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }
  bool IsModified() const { return modified_; }
  void SetTitle(std::u16string_view title) { title_ = title; }
  const std::u16string& GetTitle() const { return title_; }

 private:
  std::vector<View*> views_;
  bool modified_ = false;
  std::u16string title_;
};

class View : public Window {
 public:
  ~View() override;
  Document* GetDocument() const { return document_; }
  void SetDocument(Document* document);
  // The view's table, then its document's.
  bool OnCmdMsg(Route& route) override;
  virtual void OnUpdate(View* sender, std::intptr_t hint);
  // Draws the view; `surface` has its origin at the document's (0, 0).
  virtual void OnDraw(PaintSurface& surface);
  void OnPaint(PaintSurface& surface) override;
  // The frame made `activateView` its active view in place of `deactiveView`, or the frame
  // became active again with `this` as its active view (both are `this` then).
  virtual void OnActivateView(bool activate, View* activateView, View* deactiveView);

 private:
  Document* document_ = nullptr;
};

// A view over an area larger than its window: scroll bars, positions in device pixels.
class ScrollView : public View {
 public:
  void SetScrollSizes(Size total, Size page = {}, Size line = {});
  Size GetTotalSize() const { return total_; }
  Point GetScrollPosition() const;
  void ScrollToPosition(Point position);
  void OnPaint(PaintSurface& surface) override;
  void OnHScroll(int code, int pos) override;
  void OnVScroll(int code, int pos) override;
  void OnSize(int cx, int cy) override;
  bool OnMouseWheel(unsigned flags, int delta, Point point) override;

 private:
  void UpdateBars();
  void Scroll(int bar, int code, int pos);
  Size total_;
  Size page_;
  Size line_;
};

class FrameWindow : public Window {
 public:
  FrameWindow();
  ~FrameWindow() override;
  // A top-level frame with an optional menu bar from a MENU resource (0: none).
  bool CreateFrame(std::u16string_view title, const Rect& rect, unsigned menuId = 0);
  void SetActiveView(View* view);
  View* GetActiveView() const { return activeView_; }
  // The active view (and its document), the frame's table, then the application.
  bool OnCmdMsg(Route& route) override;
  // Updates the menu bar's items through the route.
  void OnIdleUpdateCmdUI() override;
  Menu* GetMenu() const { return menu_.get(); }
  void OnSize(int cx, int cy) override;
  // A frame made active again re-activates its view.
  void OnActivate(bool active, bool minimized) override;

  // Bars along the frame's sides, laid out in the order added (the first outermost); the view
  // takes what is left. Bars add themselves when they are created.
  void AddControlBar(ControlBar* bar);
  const std::vector<ControlBar*>& controlBars() const { return bars_; }
  virtual void RecalcLayout();

 private:
  View* activeView_ = nullptr;
  std::vector<ControlBar*> bars_;
  std::unique_ptr<Menu> menu_;
};

}  // namespace plat
