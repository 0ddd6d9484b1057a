// Splits a wide text into tokens at any of a set of delimiter characters.
#include "Common/SplitString.h"

#include <algorithm>

void SplitString(std::wstring_view text, std::wstring_view delimiters, std::vector<std::wstring>& out)
{
    out.clear();
    size_t pos = 0;
    while (pos < text.size())
    {
        pos = text.find_first_not_of(delimiters, pos);
        if (pos == std::wstring_view::npos)
            pos = text.size();
        const size_t end = std::min(text.find_first_of(delimiters, pos), text.size());
        out.emplace_back(text.substr(pos, end - pos));
        pos = end;
    }
}
