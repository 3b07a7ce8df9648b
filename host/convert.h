// Number and text conversions.
#pragma once

#include "host/array.h"
#include "host/text.h"

// Full-width digits (code page 936: A3 B0 to A3 B9) are folded to ASCII first;
// then leading blanks, an optional sign and the decimal digits up to the first
// other character are read. No digits give 0; values beyond 32 bits saturate.
int to_int(const Text& text);

// An integer as plain decimal text.
Text to_text(long long value);

// A real as an integer, truncated toward zero and saturated to 32 bits.
int real_to_int(double value);

// The parts of `text` between occurrences of `separator`, empty ones kept; a
// separator at the end adds none. An empty separator or an empty text gives
// the text itself as the only part.
Array<Text> split_text(const Text& text, const Text& separator);

// The text with every full-width digit replaced by its ASCII digit.
Text fold_full_width_digits(const Text& text);
