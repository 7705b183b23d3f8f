#pragma once
// The safety-sign wizard's work on the sign itself, free of any window: the template and its
// sub-template loaded into the result document, the answers read back from the objects tagged
// with element numbers, every answer written into a fresh copy of the sub-template, a marking's
// cells laid out on its stripe, and the switched-off parts dropped at the end. The wizard frame
// owns one and hands its pages' answers to it.

#include <cstdint>
#include <filesystem>
#include <string>

#include "design/document/tavik_doc.h"
#include "design/wizards/signs/safety/safety_sign_state.h"

class SafetySignBuilder {
 public:
  static constexpr std::uint32_t kMsgPageSize = 2907;
  static constexpr std::uint32_t kMsgCannotChange = 2908;
  static constexpr std::uint32_t kMsgCannotRead = 2916;
  // A template whose label a sign cannot take: its size and the sides a sign may have.
  static constexpr std::uint32_t kMsgTemplateSize = 2915;
  // The wizard's paths: the symbol sign, the marking, and the start before a template is chosen.
  static constexpr int kSymbolPath = 0, kMarkingPath = 1, kStartPath = 2;

  explicit SafetySignBuilder(CTavikDoc* result) : m_pResultDocument(result) {}

  // 1 when the template and its sub-template were loaded, read back and applied.
  int OpenTemplate(const std::u16string& fileName, const std::u16string& folder);
  int GetPath() const { return m_state.IsValid() ? m_state.GetWizardPath() : kStartPath; }
  // The last cut frame's or stripe's rectangle (unchanged without either); 0 without a document.
  int GetCutFrameRect(plat::Rect* rect) const;
  int ReadStateFromDocument(SafetySignState* state, bool fromTemplate);
  // Rebuilds the sign: the answers' sub-template variant reloaded and every part written into it.
  int ApplyState(const SafetySignState& state);

  // Each stores its part and rebuilds the sign; 0 after message 2908 when that fails.
  int SetOutline(const SafetyOutline& outline);
  int SetMainText(const SafetyTextItem& line1, const SafetyTextItem& line2);
  int SetSubText(const SafetyTextItem& line1, const SafetyTextItem& line2);
  int SetHeaderFooter(const SafetyTextItem& header, const SafetyTextItem& footer);
  int SetLayout(const SafetyLayoutArea& layout);
  int SetMarkingStripe(const SafetyStripe& stripe);
  int SetMarkingLayout(const SafetyMarkingLayout& layout);
  int SetMarkingText(const SafetyMarkingText& text);

  // The marking's stripe divided into the text's cells, each with a copy of the model text and,
  // with the frame flag, a frame; the document then holds the stripe, the frames and the texts.
  int BuildMarkingCells(const SafetyMarkingText& text);
  // The texts and backings of switched-off items and a hidden outline leave the sign (its Insert).
  int FinishWizard();

  // The template's name up to and including "[END]", which a user template keeps of its source
  // so that it opens on the same path and sub-templates.
  std::u16string GetUserTemplatePrefix() const;
  // Writes the sign as root/group/(prefix + name); 1, or -1 after saying why it could not be written.
  int SaveUserTemplate(const std::filesystem::path& root, const std::u16string& group, const std::u16string& name);

  CTavikDoc* m_pResultDocument;
  SafetySignState m_state;

 private:
  int Store(bool stored);
  int ResizeLabel(const SafetyLayoutArea& layout);
  int ResizeMarkingLabel(const SafetyMarkingLayout& layout);
  int ScaleObjectsToRect(const plat::Rect& rect);
  int ScaleObjectAttributes(const SafetyLayoutArea& layout, const plat::Rect& templateRect);
  int ApplyOutline(const SafetyOutline& outline);
  int UpdateTextObjects(const SafetyTextItem& item);
  int ApplyMarkingStripe(const SafetyStripe& stripe);
  int RemoveDisabledItemObjects(const SafetyTextItem& item, int path);
  int RemoveOutlineRects(const SafetyOutline& outline);
};
