// Writing and reading an archive of 100,000 small objects, as a large label or a big paste.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "platform/archive/archive.h"
#include "platform/archive/file_stream.h"
#include "platform/archive/memory_file.h"

namespace {

constexpr int kObjects = 100000;

class BenchShape : public plat::Object {
  PLAT_SERIAL(BenchShape, plat::Object, 0)
  void Serialize(plat::Archive& ar) override {
    // Both branches must list the fields in the same order, or a value read back lands in the
    // wrong member.
    if (ar.IsStoring()) {
      ar << position << angle << color << name;
    } else {
      ar >> position >> angle >> color >> name;
    }
  }
  plat::Rect position;
  std::int32_t angle = 0;
  std::uint32_t color = 0;
  std::u16string name;
};

// Adds no fields and inherits Serialize, so the list holds two classes with records of the same
// content.
class BenchMark : public BenchShape {
  PLAT_SERIAL(BenchMark, BenchShape, 0)
};

std::vector<std::unique_ptr<BenchShape>> MakeObjects() {
  std::vector<std::unique_ptr<BenchShape>> objects;
  for (int i = 0; i < kObjects; ++i) {
    // Every fourth object is a BenchMark, 25,000 of the 100,000. The conditional converts both
    // pointers to the base type.
    auto shape = i % 4 == 0 ? std::make_unique<BenchMark>() : std::make_unique<BenchShape>();
    shape->position = {i, i + 1, i + 100, i + 50};
    shape->angle = i % 3600;
    shape->color = static_cast<std::uint32_t>(i % 40);
    // The last letter cycles through A to Z: object 27 is named "Text B", as 27 % 26 is 1.
    shape->name = u"Text " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
    objects.push_back(std::move(shape));
  }
  return objects;
}

std::vector<std::uint8_t> Write(const std::vector<std::unique_ptr<BenchShape>>& objects) {
  plat::MemoryFile file;
  plat::Archive ar(file, plat::Archive::Mode::store);
  ar.WriteObjectList(objects);
  return file.Detach();
}

void SetRate(benchmark::State& state, std::size_t bytes) {
  // kIsRate divides the total by the measured time: 10 iterations in 2 seconds give 1,000,000 / 2
  // = 500,000 objects/s.
  state.counters["objects/s"] =
      benchmark::Counter(double(kObjects) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["bytes"] = double(bytes);
}

void BM_WriteObjects(benchmark::State& state) {
  // Built ahead of the loop, so that creating the objects is not timed. Freeing the written bytes
  // is, as they go out of scope within each iteration.
  const auto objects = MakeObjects();
  std::size_t size = 0;
  for (auto _ : state) {
    auto bytes = Write(objects);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  SetRate(state, size);
}
BENCHMARK(BM_WriteObjects)->Unit(benchmark::kMillisecond);

void BM_ReadObjects(benchmark::State& state) {
  // The input is written once, outside the timing. The objects read from it are created and
  // destroyed in each iteration, and both count.
  const auto bytes = Write(MakeObjects());
  for (auto _ : state) {
    plat::MemoryFile file(bytes);
    plat::Archive ar(file, plat::Archive::Mode::load);
    std::vector<std::unique_ptr<BenchShape>> objects;
    ar.ReadObjectList(objects);
    benchmark::DoNotOptimize(objects.data());
  }
  SetRate(state, bytes.size());
}
BENCHMARK(BM_ReadObjects)->Unit(benchmark::kMillisecond);

// The same through a disk file and its buffer.
void BM_FileRoundTrip(benchmark::State& state) {
  const auto objects = MakeObjects();
  // The process id keeps two benchmark runs at the same time from sharing a file.
  const auto path = std::filesystem::temp_directory_path() / ("bench_archive_" + std::to_string(::getpid()));
  std::size_t size = 0;
  for (auto _ : state) {
    {
      plat::FileStream file(path, plat::FileStream::Mode::create);
      plat::Archive ar(file, plat::Archive::Mode::store);
      ar.WriteObjectList(objects);
      // Close() pushes out the bytes still in the buffer and throws if that fails, so the reader
      // below finds the whole file. Mode::create empties the file again in the next iteration.
      file.Close();
    }
    plat::FileStream file(path, plat::FileStream::Mode::read);
    size = file.Length();
    plat::Archive ar(file, plat::Archive::Mode::load);
    std::vector<std::unique_ptr<BenchShape>> read;
    ar.ReadObjectList(read);
    benchmark::DoNotOptimize(read.data());
  }
  std::filesystem::remove(path);
  SetRate(state, size);
}
BENCHMARK(BM_FileRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
