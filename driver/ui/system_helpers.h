#pragma once
// System helpers of the driver: the system-generation code, number parsing and the build text.

// The system generation the driver's behaviour switches on (101..211). This platform answers
// as the newest workstation generation.
inline constexpr int kOsVersionCodeThisPlatform = 211;
int GetOsVersionCode();

// Spaces, an optional sign, decimal digits up to the first non-digit; null or no digits give 0.
long ParseSignedDecimal(const char16_t* text);

const char16_t* GetDriverBuildText();
