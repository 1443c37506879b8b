// Writes the narrow string and character literals of a C++ source in CP949, for compilers
// whose execution character set can only be UTF-8: each non-ASCII character of such a literal
// becomes its CP949 bytes as octal escapes. Comments, wide and UTF literals (L, u, U, u8) and
// raw strings are copied unchanged.
#pragma once

#include <string>

// The converted source in *out; false, with the line and the text in *error, where a literal
// holds a character that CP949 has not.
bool ConvertLiterals(const std::string& source, std::string* out, std::string* error);
