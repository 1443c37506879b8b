// A file name as the game holds it (CP949 bytes) in UTF-16, for the wide file calls of
// Windows, so that the files carry their Korean names whatever the system's language.
#pragma once

#include <string>

// The UTF-16 name of a CP949 name; a name that is no CP949 text is read as UTF-8 (as from a
// build whose literals stay UTF-8), characters beyond the basic plane as surrogate pairs.
// False, with *wide empty, for a name that is neither, or empty, or null: it names no file.
bool FileNameToUtf16(const char* name, std::u16string* wide);
