// The device's command-line quoting: blanks separate arguments, double
// quotes group them, a backslash is literal unless it precedes a quote
// (2n backslashes and a quote: n backslashes and a grouping quote; 2n+1:
// n backslashes and a literal quote), and "" inside a group is one quote.
#pragma once

#include <string>
#include <vector>

std::vector<std::u16string> SplitCommandLine(const std::u16string& line);
// Where the text after the first argument (and its blanks) begins.
size_t EndOfFirstArgument(const std::u16string& line);
// One argument quoted so that SplitCommandLine gives it back unchanged.
std::u16string QuoteArgument(const std::u16string& argument);
