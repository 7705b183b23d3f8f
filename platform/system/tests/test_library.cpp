// A small library for the loading tests, with the export the model-information callers use.
extern "C" __attribute__((visibility("default"))) int fnModelInfoDLL_GetInfo(void* record) {
  if (!record) return 256;
  *static_cast<unsigned char*>(record) = 42;
  return 256;
}
