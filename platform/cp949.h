// The Korean code page (CP949: KS X 1001 in its EUC-KR form, with the extended Hangul
// syllables) to Unicode and back, from our own fixed table, so that every platform converts
// file names and texts the same way. Self-contained: a host tool may compile cp949.cpp and
// cp949_table.cpp (the CMake target tevrolin_cp949) and nothing else.
#pragma once

#include <string>
#include <string_view>

// The code point of the two-byte character (lead, trail), or 0 where the pair is none.
char32_t Cp949DecodePair(unsigned char lead, unsigned char trail);

// The CP949 bytes of a code point into bytes[0] (and bytes[1]); returns how many (1 or 2), or
// 0 where the code page has no such character.
int Cp949EncodeCodePoint(char32_t codePoint, unsigned char bytes[2]);

// The code point of the UTF-8 sequence at text[*at], moving *at past it; -1, leaving *at, for
// a sequence that is not UTF-8 (a stray or missing continuation byte, an overlong form, a
// surrogate, beyond U+10FFFF).
long Utf8CodePoint(std::string_view text, std::size_t* at);

// Whole texts. Each returns false, leaving *out unspecified, where the input holds a byte
// sequence that is not a character of its encoding or a character the other side cannot hold.
bool Cp949ToUtf8(std::string_view cp949, std::string* out);
bool Utf8ToCp949(std::string_view utf8, std::string* out);
// For the wide file calls of Windows; every character of the code page is one UTF-16 unit.
bool Cp949ToUtf16(std::string_view cp949, std::u16string* out);
