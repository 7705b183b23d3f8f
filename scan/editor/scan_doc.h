#pragma once
// The scan document: the picture in three stages (the source as scanned or loaded, the working
// picture with a white margin, its 1-bit form), the outline traced from the 1-bit picture, the
// symbol record saved or sent to the design program, the editing engine and the undo stack. It
// carries out every operation that changes them; the view asks for them and the frame shows the
// messages. The document reaches its view only through ScanDocumentView.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "scan/editor/doc_undo.h"
#include "scan/editor/edit_bezier.h"
#include "scan/editor/imaging_kit.h"
#include "symbolfile/symbol_data.h"

namespace scan {

// The document's window on its view.
class ScanDocumentView {
 public:
  virtual ~ScanDocumentView() = default;
  // Zoom 100 and no tool.
  virtual void ResetView() = 0;
  // The Edit tool (3).
  virtual void SetEditTool() = 0;
  // The view window's client rectangle, for the fitting zoom.
  virtual plat::Rect ClientRect() const = 0;
  virtual int Zoom() const = 0;
  virtual void SetZoomAndRebuild(int zoom) = 0;
  // Message 0x0501: wParam 3 shows the picture as the background, 0 hides it.
  virtual void ShowBackground(bool show) = 0;
  virtual void RebuildDisplayPicture() = 0;
  // All views updated.
  virtual void UpdateView() = 0;
};

class CTavikScanDoc : public EditorDocument {
 public:
  static constexpr int kZoomLevels[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 150, 200, 400, 800};

  CTavikScanDoc();
  ~CTavikScanDoc() override;
  CTavikScanDoc(const CTavikScanDoc&) = delete;
  CTavikScanDoc& operator=(const CTavikScanDoc&) = delete;

  void SetView(ScanDocumentView* view) { view_ = view; }
  ScanDocumentView* GetFirstView() const { return view_; }
  const std::u16string& GetTitle() const { return title_; }
  void SetTitle(std::u16string title) { title_ = std::move(title); }

  // Picture intake and state.
  int SetPicture(const IKImage* picture, std::u16string_view title);
  int OpenPicture(const IKImage* picture, std::u16string_view title);
  // `title` none: a blank picture of the record's size.
  int SetSymbol(const TAG_SymbolData& record, std::optional<std::u16string_view> title);
  int SetThreshold(std::uint8_t level);
  int TiltPicture(int angle);
  // The editor is not reloaded here: the view's command does that (LoadEditor) whatever the result.
  int MakeOutline();
  void BuildSymbolData();
  void SyncSymbolPoints();

  // Queries.
  bool HasPicture() const { return monoPicture != nullptr; }
  bool HasOutline() const { return !outline.empty(); }
  bool IsSourceMultiLevel() const;
  bool IsPointSelected(int index) const;
  int IsCurrentNode() const { return editor.IsCurrentNode(); }
  int CanUndo() const { return undo.CanUndo(); }
  bool IsPictureModified() const { return pictureModified != 0; }
  bool IsOutlineModified() const { return outlineModified != 0; }
  void ClearPictureModified() { pictureModified = 0; }
  void ClearOutlineModified() { outlineModified = 0; }
  plat::Size GetPictureSize(bool inPixels, int zoom) const;
  plat::Rect GetSelectionRect(bool inPixels, int zoom) const;
  // The box of every outline point, control points included (a curve stays inside them);
  // (-1, -1, -1, -1) without an outline.
  plat::Rect GetOutlineBounds() const;
  int FindNearestPoint(int x, int y, int zoom) const;
  int PrepareLoopMove();
  int FitZoom(const plat::Rect& rect) const;
  const TAG_SymbolData& GetSymbol() const { return symbol; }
  std::uint8_t GetThreshold() const { return threshold; }
  unsigned GetDpi() const { return dpi; }
  const IKImage* GetSourcePicture() const { return sourcePicture.get(); }
  const IKImage* GetMonoPicture() const { return monoPicture.get(); }
  const Outline& GetOutline() const { return outline; }
  CEditBezier& Editor() { return editor; }
  bool HasSourcePicture() const { return hasSourcePicture != 0; }
  plat::Point GetMargin() const { return {marginX, marginY}; }

  // Edits the view asks for: one undo step each, taken back when the edit fails.
  int AddCircle(const plat::Rect& rect);
  int AddPolygon(std::span<const plat::Point> points);
  int AddPoint(int x, int y, int pickDiameter);
  int ToggleStraightCurve();
  int DeletePoints();
  int DeleteSelectedLoops();
  int DeleteHiddenLines();
  int MoveSelectedLoops(int dx, int dy);
  int PasteClipboard(int x, int y);
  int InsertMidpoint();
  void CommitEdit();
  void LoadEditor();

  // Undo: false from PushUndo when no step could be taken (the operation must not go on).
  bool PushUndo();
  void Undo();

  // EditorDocument.
  bool EditorPictureInfo(IKImageInfo* info) const override;
  unsigned EditorDpi() const override { return dpi; }
  Outline& EditorOutline() override { return outline; }
  void EditorRebuildSymbolData() override;

 private:
  friend class CDocUndo;

  void ClearAll();
  void ClearOutline();
  void FreePictures();
  void FreeSymbolArrays();
  void AttachSymbolArrays();
  int BuildWorkingPicture(bool withMargin);
  int ThresholdPicture();
  void UpdatePictureInfo();
  int TakeWorkingPictures(std::u16string_view title, bool showBackground);
  int CreateSymbolPicture(std::u16string_view title);
  int CreateBlankPicture();
  template <class Edit>
  int RunEdit(Edit edit, bool updateViews);
  void UpdateViews() {
    if (view_) view_->UpdateView();
  }

  std::uint8_t threshold = 128;
  std::uint16_t dpi = 400;
  std::int32_t tilted = 0;
  Outline outline;
  TAG_SymbolData symbol{};
  std::vector<TAG_SymbolPoint> symbolPoints;
  std::vector<std::uint8_t> symbolTypes;
  CEditBezier editor;
  CDocUndo undo;
  PictureHandle sourcePicture;
  PictureHandle workPicture;
  PictureHandle monoPicture;
  std::int32_t pictureModified = 0;
  std::int32_t outlineModified = 0;
  std::int32_t marginX = 0;
  std::int32_t marginY = 0;
  std::int32_t hasSourcePicture = 0;
  std::int32_t monoWidth = 0;
  std::int32_t monoHeight = 0;
  PictureHandle savedSource;
  PictureHandle savedWork;
  PictureHandle savedMono;

  ScanDocumentView* view_ = nullptr;
  std::u16string title_;
};

}  // namespace scan
