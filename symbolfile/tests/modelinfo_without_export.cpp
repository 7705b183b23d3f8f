// Stands in for a model-information library that lacks its one export.

extern "C" __attribute__((visibility("default"))) int fnModelInfoDLL_Other() { return 0; }
