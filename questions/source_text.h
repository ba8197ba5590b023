// The texts of the question source against the PC texts of the question files: UTF-8 with
// the escapes "\\" and "\xHH" on one side, code page 437 bytes on the other.
#ifndef QUESTIONS_SOURCE_TEXT_H_
#define QUESTIONS_SOURCE_TEXT_H_

#include <string>
#include <string_view>

namespace bramques {

// The PC bytes of a source text. On a text that cannot be stored (not UTF-8, a character that
// code page 437 lacks, a bad escape) returns false with `problem` telling which.
bool SourceTextToCp437(std::string_view text, std::string& pc, std::string& problem);

// The source text of PC bytes: every character as its glyph in UTF-8, except the backslash,
// the control codes 0 to 31 and 127 and the invisible 255, which are escaped.
std::string Cp437ToSourceText(std::string_view pc);

}  // namespace bramques

#endif  // QUESTIONS_SOURCE_TEXT_H_
