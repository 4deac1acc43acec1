// The session as plain text, as a transcript keeps it and the browser page
// saves it: UTF-8 lines, no escape sequence, no colour.
#pragma once

#include <string>

#include "platform/raster/picture.hpp"
#include "platform/text/screen.hpp"

namespace platform {

// A screen as transcript text: a line holding only a form feed, then the
// rows in UTF-8 without trailing blanks, trailing empty rows left out.
std::string TranscriptPage(const Screen& screen);

// The graph for a transcript: 25 lines of 80 uncoloured braille symbols,
// each line ended by '\n'; a dot is lit where a curve or a zero line is
// drawn, and the texts are
// written as characters where they stand, as in the coloured symbols.
std::string EncodeTranscriptGraph(const Picture& picture);

}  // namespace platform
