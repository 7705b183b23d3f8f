#pragma once
// What differs between the model builds of the port monitor. One source is built once per
// model; ThisBuild() is the row of the model being built.

#include <cstdint>
#include <string>

namespace qlport {

struct PortBuild {
  const char* monitorLibrary;    // the monitor's shared library name without "lib" and ".so"
  const char* uiLibrary;         // its user-interface library
  std::uint32_t portSignature;   // PortSignature: tag of every PortRecord
  const char16_t* monitorName;   // monitor name text
  std::uint32_t tcpDescriptionId;
  std::uint32_t nullDescriptionId;
  std::uint32_t fileDescriptionId;
};

enum PortModel { kModelW4 = 0, kModelK9 = 1, kModelCount };
extern const PortBuild kPortBuilds[kModelCount];

// Defined by each build (build_model.cpp compiled with its model).
const PortBuild& ThisBuild();

// The monitor's string table by id; an unknown id gives an empty text.
std::u16string LoadPortString(std::uint32_t id);

}  // namespace qlport
