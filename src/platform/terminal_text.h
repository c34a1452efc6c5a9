#pragma once
// Every line the programs print goes through here, so that no text from
// outside (a title, link or reason from the network, a name from a file
// or the command line) can act on the terminal: set its title, clear it,
// colour it, or hide or reorder what it shows.
#include <string>
#include <string_view>

namespace lirik {

// The text as printed. A backslash shows as \\; tab, line feed and
// carriage return as \t, \n and \r; each byte of any other control
// character (C0, DEL, and C1 in its two-byte UTF-8 form), of an invisible
// character that hides or reorders text (U+200B, U+200E, U+200F,
// U+2028 to U+202E, U+2060 to U+2064, U+2066 to U+2069, U+FEFF), and of
// whatever is not valid UTF-8 (a lone 0x9b, say) as \x and two lowercase
// hex digits. Every other character, accented or CJK, stays as it is.
// With `quote` set, that character shows as \ before it too, for a text
// printed between such quotes.
std::string terminal_text(std::string_view text, char quote = '\0');

// A link as a line shows it: its user-and-password part masked
// (http://***@host/...), so a password in a link never reaches a log.
// It still goes through terminal_text on its way out.
std::string masked_link(std::string_view url);

} // namespace lirik
