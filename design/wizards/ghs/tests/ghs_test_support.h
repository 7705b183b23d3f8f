#pragma once
// What the GHS wizard's tests share: a settings folder and a scratch folder of their own, the
// English string table, the messages shown, and the application state put back afterwards.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "design/shell/tavik_app.h"

namespace ghs_test {

struct Message {
  std::uint32_t id;
  std::u16string text;
};

class GhsTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes a file of the scratch folder (folders made as needed).
  // The bound model's default interface language (MD12) and the interface language; 2 is English.
  static void SetLanguages(std::uint32_t model, int ui);
  void WriteFile(const std::filesystem::path& relative, std::string_view bytes = "x") const;

  std::filesystem::path dir;  // scratch folder, removed afterwards
  std::vector<Message> messages;

 private:
  std::array<COLORREF, CTavikApp::kColorSlots> savedColors_{};
  int savedUiLanguage_ = 0;
  CModelInfo savedModel_;
};

}  // namespace ghs_test
