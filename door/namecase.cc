// NAMECAS2: capitals for a caller's name, and the plain letter-run capitalisation under it.
#include <algorithm>
#include <string>

#include "door/screen_ops.h"

namespace lintel {

namespace {

// Only the 52 ASCII letters count; accented letters of the PC character set end a run.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void ProperCase(std::string& text) {
  bool in_run = false;
  for (char& c : text) {
    if (IsLetter(c)) {
      c = in_run ? Lower(c) : Upper(c);
      in_run = true;
    } else {
      in_run = false;
    }
  }
}

void NameCase(std::string& name) {
  ProperCase(name);
  // A generation suffix ("John Smith III") is written in capitals, but only after a first
  // and a last name: "De Iii" alone stays as it is.
  if (!EndsWith(name, " Ii") && !EndsWith(name, " Iii") && !EndsWith(name, " Iv")) return;
  if (std::count(name.begin(), name.end(), ' ') < 2) return;
  size_t last_blank = name.rfind(' ');
  for (size_t i = last_blank + 1; i < name.size(); ++i) name[i] = Upper(name[i]);
}

}  // namespace lintel
