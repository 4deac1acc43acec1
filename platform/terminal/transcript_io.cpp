/*
 * Pages go out once per input line: WaitKey returns one key at a time, and page_written_ remembers
 * between calls that the current line's page is out.
 */
#include "platform/terminal/transcript_io.hpp"

#include <string>

#include "platform/cells/transcript.hpp"
#include "platform/terminal/kept_graph_files.hpp"
#include "platform/terminal/signals.hpp"
#include "platform/terminal/terminal_output.hpp"

namespace platform {

Key TranscriptIo::WaitKey(const Screen& screen, const Picture* picture) {
  for (;;) {
    if (input_.TakeBreak()) return Key{KeyKind::Break, 0};
    // Nothing to redraw in a transcript after a stop or a resize.
    TakeContinue();
    TakeResize();
    // Typing 1, 2, Enter takes three calls: the first writes the page, and the fourth writes the
    // next.
    if (!page_written_) {
      page_written_ = true;
      Output(picture != nullptr ? "\f\n" + EncodeTranscriptGraph(*picture) : TranscriptPage(screen));
      EndIfOutputFailed();
    }
    if (const auto key = input_.TakeKey()) {
      if (key->kind == KeyKind::Enter) page_written_ = false;
      return *key;
    }
    // Tested after TakeKey, so keys still queued when input ends are handed out first.
    if (input_.Ended()) return Key{KeyKind::EndOfInput, 0};
    input_.Wait();
  }
}

// Writes the last screen whatever page_written_ says.
void TranscriptIo::Finish(const Screen& screen) { Output(TranscriptPage(screen)); }

std::vector<std::string> TranscriptIo::KeepGraph(const Picture& picture, const std::string& png,
                                                 const std::string& csv, const std::string& samples) {
  return WriteKeptGraph(picture, png, csv, samples);
}

}  // namespace platform
