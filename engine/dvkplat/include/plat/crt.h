// C run-time behaviour the game's arithmetic assumes: the Windows random generator (RAND_MAX 32767),
// the wide path splitter and number conversions in the C locale.
#pragma once

#include <string>

namespace crt
{

constexpr int kRandMax = 32767;

// The Windows C run-time linear congruential generator: seed = seed * 214013 + 2531011,
// result (seed >> 16) & 0x7FFF. The initial seed is 1, as in that run-time.
void srand(unsigned seed);
int rand();

constexpr int kMaxPath = 260;

// _wsplitpath semantics without drives: dir keeps its trailing separator ('\' or '/'), ext keeps its dot.
// Any output may be null; each output holds at most kMaxPath units including the terminator.
void SplitPath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext);

struct SplitPathResult
{
    std::wstring drive, dir, fname, ext;
};
SplitPathResult SplitPath(const std::wstring& path);

// Leading number of the text in the C locale; text without one gives 0. wtoi saturates at the int range.
double wtof(const wchar_t* text);
int wtoi(const wchar_t* text);

} // namespace crt
