// Splits a wide text into tokens at any of a set of delimiter characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Empties `out`, then fills it with the tokens of `text`: a run of delimiters counts as one, leading
// delimiters are skipped, and a text that ends with delimiters gives a final empty token ("a,,b," gives
// a, b and ""; ",," gives one empty token; an empty text gives no token).
void SplitString(std::wstring_view text, std::wstring_view delimiters, std::vector<std::wstring>& out);
