// Wide strings: UTF-8 and UTF-16 conversions, fixed UTF-16 file fields, ASCII case folding and a
// wide formatter with the Windows meaning of %s (a wide string argument).
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

namespace plat
{

// Invalid input sequences become U+FFFD; nothing fails.
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);
std::u16string WideToUtf16(std::wstring_view wide);
std::wstring Utf16ToWide(std::u16string_view utf16);

// Number of UTF-16 code units the text takes (a character outside the BMP counts two).
size_t Utf16Length(std::wstring_view wide);

// Order by UTF-16 code units as unsigned 16-bit values (the order of the saved maps).
bool Utf16Less(std::wstring_view a, std::wstring_view b);
struct Utf16LessFn
{
    bool operator()(const std::wstring& a, const std::wstring& b) const { return Utf16Less(a, b); }
};

// ASCII-only case folding: a-z and A-Z, nothing else.
char AsciiUpper(char c);
wchar_t AsciiUpper(wchar_t c);
std::wstring AsciiUpper(std::wstring_view text);
std::string AsciiUpper(std::string_view text);
bool IEqualsAscii(std::wstring_view a, std::wstring_view b);
bool IEqualsAscii(std::string_view a, std::string_view b);
int ICompareAscii(std::wstring_view a, std::wstring_view b);
bool IStartsWithAscii(std::wstring_view text, std::wstring_view prefix);

// A fixed field of exactly `units` UTF-16LE code units: the text is cut at `units` units (never splitting a
// surrogate pair), padded with zero units, and has no terminator when it fills the field.
void AppendUtf16Field(std::string& out, std::wstring_view text, size_t units);
// Reads a field of `units` units up to its first zero unit.
std::wstring DecodeUtf16Field(const void* data, size_t units);
bool WriteUtf16Field(FILE* file, std::wstring_view text, size_t units);
bool ReadUtf16Field(FILE* file, std::wstring& text, size_t units);

// printf with the Windows wide meaning: %s and %c take wide arguments (const wchar_t*, wchar_t),
// %S, %hs and %hc narrow ones, %ls and %lc wide; numbers and flags as usual.
std::wstring WFormat(const wchar_t* format, ...);
std::wstring VWFormat(const wchar_t* format, va_list args);

} // namespace plat
