#pragma once
// The picture: a raster picture inserted from a picture file. The object keeps the file's bytes
// exactly as they were read (they travel inside the label file) and keeps what they decode to
// until they change, so any format the image readers know can be placed. It scales with eight handles and
// turns in quarter turns; it prints in full colour or in one ink, and in a white ink as a white
// silhouette of its opaque pixels.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "design/document/frame.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"

// A decoded picture as a picture object keeps it. An opaque picture's pixels live in a frozen
// bitmap, which a printed page holds as it is: the object keeping them for the screen costs the
// print no copy of a whole photograph. A picture with transparency keeps its decoded pixels.
struct KeptPicture {
  int width = 0, height = 0;
  plat::Bitmap opaquePixels;  // an opaque picture's pixels
  plat::Picture picture;      // as decoded; its pixels moved to opaquePixels when it is opaque
  // The decoded picture with its pixels, for drawing that changes them.
  plat::Picture Copy() const;
};

class CDrawImageObj : public CFrame {
  PLAT_SERIAL(CDrawImageObj, CFrame, 0)

 public:
  CDrawImageObj();
  explicit CDrawImageObj(const plat::Rect& rect);

  void Serialize(plat::Archive& ar) override;
  int GetHandleCursor(int handle) const override;
  void Draw(plat::Dc& dc) override;
  void OnOpen(CDocumentView* view) override;
  void MoveHandleTo(int handle, int x, int y, CDocumentView* view, std::uint32_t flags) override;
  void TrackRect(const plat::Rect& rect, CDocumentView* view) override;
  CFrame* Clone(CTavikDoc* doc) override;
  void CopyAttributes(CFrame* dst, const CFrame* src) const override;
  bool Rotate90(const plat::Rect& bounds) override;
  bool SetColorIndex(int index) override;
  int IsCmykPrint() const override { return m_bCmykPrint; }
  void SetCmykPrint(int flag) override { m_bCmykPrint = flag; }
  void DrawInColorZero(plat::Dc& dc, std::int32_t pass) override;
  void DrawSilhouette(plat::Dc& dc, int dx, int dy, std::int32_t a, std::int32_t b, std::int32_t c) override;
  std::unique_ptr<CFrame> CloneForUndo() const override;

  // Draws the decoded picture into the unturned rectangle, turned by the quarter turns about its
  // centre; undecodable bytes draw nothing.
  virtual void DrawImage(plat::Dc& dc, int left, int top, int right, int bottom);

  // Reads a picture file into this object (once) and sizes the object to the picture, a pixel
  // a document unit. 1 when the bytes were read and kept, 0 when the file cannot be read (why in
  // `error`) or the object holds a picture already.
  int LoadImageFile(const std::filesystem::path& path, std::error_code* error = nullptr);
  // The bytes of a picture file a user names: a regular file of at most kMaxPictureFileBytes
  // (a folder, pipe, device or larger file is refused before it is read).
  static std::error_code ReadPictureBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);
  // What the user is told of a picture file that cannot be read: its name and why.
  static std::u16string PictureRefusalText(const std::filesystem::path& path, const std::error_code& error);
  static constexpr std::uint64_t kMaxPictureFileBytes = 256u << 20;
  // Places the picture of w x h at the base rectangle's top-left with the quarter turns.
  void PlacePicture(int w, int h);

  void TrackResize(const plat::Rect& rect, CDocumentView* view);

  // The picture the bytes decode to, null when they do not: decoded once and kept (copies and
  // undo share it) until the bytes change, as a decode may take long and every paint draws it.
  const KeptPicture* DecodedPicture() const;

  std::int32_t m_bCmykPrint = 0;
  std::int32_t m_nQuarterTurns = 0;
  std::vector<std::uint8_t> m_pictureBytes;

 private:
  // The picture drawn as the white silhouette of its opaque pixels.
  void DrawWhiteSilhouette(plat::Dc& dc);

  // The bytes' decoding, told from other bytes by their size and hash.
  struct Decoding {
    bool done = false;
    std::size_t size = 0, hash = 0;
    std::shared_ptr<const KeptPicture> picture;
  };
  mutable Decoding m_decoding;
};

void RegisterImageObjTraits();

// Draws a decoded picture turned clockwise on the page by quarter turns into `area`, the place
// the turned picture takes; `white` draws each pixel that is not transparent white.
void DrawTurnedPicture(plat::Dc& dc, plat::Picture picture, int quarterTurns, const plat::Rect& area,
                       bool white);
// Draws a kept picture as DrawTurnedPicture draws it decoded: an opaque one drawn unturned in its
// colours straight from its kept pixels.
void DrawKeptPicture(plat::Dc& dc, const KeptPicture& kept, int quarterTurns, const plat::Rect& area, bool white);
