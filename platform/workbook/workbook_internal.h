#pragma once
// The readers behind plat::Workbook::Open (inside platform/workbook only).

#include <filesystem>
#include <memory>
#include <string>

#include "platform/workbook/workbook.h"

namespace plat {

std::unique_ptr<Workbook> OpenXlsx(const std::filesystem::path& path, std::string* error, const WorkbookLimits& limits);
std::unique_ptr<Workbook> OpenXls(const std::filesystem::path& path, std::string* error, const WorkbookLimits& limits);

}  // namespace plat
