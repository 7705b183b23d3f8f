#pragma once
// The linked image: a picture whose file is named by a database field of the current record.
// It keeps the file's bytes as the picture does, reads the file named by its field again for
// every record into the frame it has, and draws the picture fitted into that frame in its
// proportions, placed left/top, centred or right/bottom along the axis with room to spare.
// Without a picture it shows "Invalid" in its frame, on screen and in print.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "design/picture/draw_image_obj.h"
#include "platform/gdi/gdi_types.h"

// The field name a dropped link leaves: lookups find nothing and the object keeps its value.
std::u16string NoConnectedFieldName();

// The runtime base is the drawing object: a linked image is not a picture to the rest of the
// program, it only draws, turns and resizes as one.
class CMergeImageObj : public CDrawImageObj {
  PLAT_SERIAL(CMergeImageObj, CFrame, 0)

 public:
  CMergeImageObj();
  explicit CMergeImageObj(const plat::Rect& rect);

  void Serialize(plat::Archive& ar) override;
  void ResetAttributes() override;
  void Draw(plat::Dc& dc) override;
  void OnOpen(CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  int ApplyLinkData() override;
  void DisconnectLink() override;
  void DrawInColorZero(plat::Dc& dc, std::int32_t pass) override;
  void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;
  // The silhouette of a linked picture, or of a linked symbol that has no clipart: the turned
  // frame filled black, shifted by (-dx, -dy); nothing for an empty frame or a cut-only object.
  static void DrawFrameSilhouette(CFrame& frame, plat::Dc& dc, int dx, int dy);

  // The stored picture fitted into the unturned rectangle in its proportions, turned with the
  // quarter turns about the rectangle's centre.
  void DrawImage(plat::Dc& dc, int left, int top, int right, int bottom) override;
  // A text centred in the rectangle on one line, and the object's dotted outline.
  virtual void DrawFieldLabel(plat::Dc& dc, const plat::Rect& rect, const std::u16string& text);

  // A new object's picture: the object takes the picture's pixel size at the page origin (500 x
  // 500 without a usable picture). False only when the bytes cannot be held.
  bool LoadImageFile(const std::filesystem::path& path);
  // A record's picture, fitted into the frame the object has: false when the file cannot be read
  // (the object then has no picture); a format that is refused also leaves none.
  bool ReloadImageFile(const std::filesystem::path& path);
  bool HasLinkedField() const;

  std::int32_t m_nAlign = 0;
  std::int32_t m_nImageWidth = 0;
  std::int32_t m_nImageHeight = 0;
  std::u16string m_strFieldName;
  // Kept, copied and stored as it came; nothing here fills it.
  std::u16string m_strReserved;

 private:
  // The file's bytes when their format is one a label takes (JPEG, BMP, WMF, PNG, GIF, TIFF),
  // with the picture's size; false for a file that cannot be read.
  enum class Read { unreadable, refused, taken };
  Read ReadPictureFile(const std::filesystem::path& path);
  void DrawFitted(plat::Dc& dc, const plat::Rect& frame, bool white);

  std::filesystem::path m_refusedFile;  // the last name refused as no picture file, told once
};

// The field label of the linked objects: `text` between blanks centred on one line in the
// normalised rectangle (Arial 30 units high), then the dotted outline of `base` turned by
// `angle` about `centre`, drawn in `color` with `rop`.
void DrawLinkedFieldLabel(plat::Dc& dc, const plat::Rect& rect, const std::u16string& text, const CFrame& obj,
                          plat::ColorRef color, int rop);

void RegisterMergeImageTraits();
