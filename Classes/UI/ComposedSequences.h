// A text's composed character sequences, as the platform enumerates them (by composed character
// sequences): user-perceived characters found by ICU's character break iterator over UTF-16.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// UTF-8 as UTF-16 units; false for malformed or cut-off text (then `units` is unspecified).
bool UTF8ToUTF16Units(const std::string& text, std::u16string& units);

// The end offset (in units) of each composed sequence of the units, in order; false when the
// break iterator is not available (ends is then empty). Any thread; one iterator per thread.
bool ComposedSequenceEnds(const char16_t* units, size_t count, std::vector<size_t>& ends);
