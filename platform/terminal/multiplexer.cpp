/*
 * Recognises the multiplexer from environment values, rewrites output so that APC strings pass
 * through tmux, and works out where a tmux pane stands in the outer terminal. For the last,
 * TmuxPaneQueryFrom checks the environment values, TmuxPaneArguments turns them into a command
 * line, and PanePlaceFromAnswer reads the reply into the PanePlace that WrapApcStringsInPane adds
 * to cursor positions. The parsers return nothing at the first doubtful field instead of a partial
 * result. No state is kept between calls.
 */
#include "platform/terminal/multiplexer.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace platform {

namespace {

// The bytes wrapped in tmux's passthrough.
std::string TmuxPassthrough(std::string_view bytes) {
  std::string out = "\x1bPtmux;";
  out.reserve(bytes.size() + bytes.size() / 64 + 16);
  for (const char c : bytes) {
    if (c == '\x1b') out += '\x1b';
    out += c;
  }
  out += "\x1b\\";
  return out;
}

// A whole number of at most 9 digits, nothing else.
std::optional<long> WholeNumber(std::string_view text) {
  // Nine digits at most, so the value (up to 999999999) also fits a 32-bit int and the casts made
  // by callers lose nothing.
  if (text.empty() || text.size() > 9) return std::nullopt;
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first non-digit, so "12x" is caught by the end check; it also
  // accepts a leading minus, which is refused here.
  if (error != std::errc{} || end != text.data() + text.size() || text.front() == '-') return std::nullopt;
  return value;
}

// The fields of the answer, in the order of the format asked.
constexpr const char* PaneFormat =
    "#{pane_left} #{pane_top} #{pane_width} #{pane_height} #{window_width} #{window_height} "
    "#{client_width} #{client_height} #{status} #{status-position} #{window_active} "
    "#{session_attached} #{window_active_clients} #{window_zoomed_flag} #{pane_active} #{client_termname}";
// Indexes into the split answer, so the order must match PaneFormat word for word; a field added
// to one needs its twin in the other, ahead of FieldCount.
enum Field {
  PaneLeft, PaneTop, PaneWidth, PaneHeight, WindowWidth, WindowHeight, ClientWidth, ClientHeight,
  Status, StatusPosition, WindowActive, SessionAttached, WindowClients, Zoomed, PaneActive, ClientTerminal,
  FieldCount
};

// The status option's number of lines: off, on, or 2 to 5.
std::optional<int> StatusLines(std::string_view status) {
  if (status == "off") return 0;
  if (status == "on") return 1;
  if (status.size() == 1 && status[0] >= '2' && status[0] <= '5') return status[0] - '0';
  return std::nullopt;
}

// The cell that CSI r ; c H (or CSI H, CSI r H) at the start of `bytes`
// moves to, and the length of the sequence; none for anything else.
struct CursorMove {
  int row = 1;
  int column = 1;
  std::size_t length = 0;
};
std::optional<CursorMove> CursorMoveAt(std::string_view bytes) {
  if (!bytes.starts_with("\x1b[")) return std::nullopt;
  // For ESC [ 5 ; 10 H the scan starts after the two introducer bytes and stops at index 6, giving
  // the parameters "5;10" and a length of 7.
  std::size_t end = 2;
  while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) ++end;
  if (end >= bytes.size() || bytes[end] != 'H') return std::nullopt;
  const std::string_view parameters = bytes.substr(2, end - 2);
  const std::size_t semicolon = parameters.find(';');
  const std::string_view row = parameters.substr(0, semicolon);
  // A second semicolon stays in the column text, where WholeNumber refuses it, so a move with
  // three parameters is not taken for a cursor move.
  const std::string_view column = semicolon == std::string_view::npos ? std::string_view{} : parameters.substr(semicolon + 1);
  CursorMove move;
  if (!row.empty()) {
    const auto value = WholeNumber(row);
    if (!value) return std::nullopt;
    // A parameter of 0 means 1, as a missing one does.
    move.row = static_cast<int>(std::max(*value, 1L));
  }
  if (!column.empty()) {
    const auto value = WholeNumber(column);
    if (!value) return std::nullopt;
    move.column = static_cast<int>(std::max(*value, 1L));
  }
  move.length = end + 1;
  return move;
}

}  // namespace

Multiplexer MultiplexerFrom(const char* tmux, const char* term) {
  // TMUX is tested first because TERM inside tmux may itself begin with "screen".
  if (tmux != nullptr && tmux[0] != '\0') return Multiplexer::Tmux;
  if (term != nullptr && std::strncmp(term, "screen", 6) == 0) return Multiplexer::Screen;
  return Multiplexer::None;
}

std::string WrapApcStrings(std::string_view bytes, Multiplexer multiplexer) {
  if (multiplexer != Multiplexer::Tmux) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 32 + 64);
  while (!bytes.empty()) {
    const std::size_t start = bytes.find("\x1b_");
    if (start == std::string_view::npos) break;
    // The search starts past the introducer; when no terminator follows, the loop ends and the
    // remainder is copied as it stands.
    const std::size_t end = bytes.find("\x1b\\", start + 2);
    if (end == std::string_view::npos) break;
    out.append(bytes.substr(0, start));
    out += TmuxPassthrough(bytes.substr(start, end + 2 - start));
    bytes.remove_prefix(end + 2);
  }
  out.append(bytes);
  return out;
}

std::string ForOuterTerminal(std::string_view bytes, Multiplexer multiplexer) {
  if (multiplexer != Multiplexer::Tmux) return std::string(bytes);
  return TmuxPassthrough(bytes);
}

std::optional<TmuxPaneQuery> TmuxPaneQueryFrom(const char* tmux, const char* tmux_pane) {
  if (tmux == nullptr || tmux_pane == nullptr) return std::nullopt;
  const std::string_view value = tmux;
  // socket,pid,session: the socket path may hold commas itself.
  const std::size_t last = value.rfind(',');
  // A comma at index 0 is refused here, as last - 1 below would wrap around and search the whole
  // string again.
  if (last == std::string_view::npos || last == 0) return std::nullopt;
  // Splitting from the right keeps commas in the path: "/tmp/a,b,123,0" gives the socket
  // "/tmp/a,b", the process 123 and the session 0.
  const std::size_t before = value.rfind(',', last - 1);
  if (before == std::string_view::npos) return std::nullopt;
  TmuxPaneQuery query;
  query.socket = std::string(value.substr(0, before));
  const auto pid = WholeNumber(value.substr(before + 1, last - before - 1));
  std::string_view session = value.substr(last + 1);
  // The session is checked for form only and not stored; one minus sign is allowed, which
  // WholeNumber alone would refuse.
  if (session.starts_with('-')) session.remove_prefix(1);
  if (!pid || *pid <= 0 || !WholeNumber(session)) return std::nullopt;
  query.server_pid = *pid;
  if (!query.socket.starts_with('/') || query.socket.size() > 4096) return std::nullopt;
  for (const char c : query.socket) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and a UTF-8
    // path would be refused as control bytes.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
  }
  const std::string_view pane = tmux_pane;
  if (pane.size() < 2 || pane.front() != '%' || !WholeNumber(pane.substr(1))) return std::nullopt;
  query.pane = std::string(pane);
  return query;
}

std::vector<std::string> TmuxPaneArguments(const TmuxPaneQuery& query) {
  return {"-S", query.socket, "display-message", "-p", "-t", query.pane, PaneFormat};
}

std::optional<PanePlace> PanePlaceFromAnswer(std::string_view answer, int columns, int rows) {
  if (!answer.ends_with('\n')) return std::nullopt;
  answer.remove_suffix(1);
  std::string_view fields[FieldCount];
  for (int i = 0; i < FieldCount; ++i) {
    // The last field takes all that is left, so a surplus field or second line ends up in the
    // terminal name, where the check for spaces and control bytes below refuses it.
    const std::size_t space = i + 1 < FieldCount ? answer.find(' ') : answer.size();
    if (space == std::string_view::npos || space == 0) return std::nullopt;
    fields[i] = answer.substr(0, space);
    answer.remove_prefix(std::min(space + 1, answer.size()));
  }
  for (const char c : fields[ClientTerminal]) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return std::nullopt;
  }
  long number[FieldCount] = {};
  // The three fields missing from this list hold words; a new numeric field must be added here, or
  // its number stays 0.
  for (const Field field : {PaneLeft, PaneTop, PaneWidth, PaneHeight, WindowWidth, WindowHeight, ClientWidth,
                            ClientHeight, WindowActive, SessionAttached, WindowClients, Zoomed, PaneActive}) {
    const auto value = WholeNumber(fields[field]);
    if (!value) return std::nullopt;
    number[field] = *value;
  }
  const auto lines = StatusLines(fields[Status]);
  const std::string_view position = fields[StatusPosition];
  const std::string_view terminal = fields[ClientTerminal];
  if (!lines || (position != "top" && position != "bottom")) return std::nullopt;
  // Shown, and by one client only: the passthrough reaches every client
  // that shows the pane, each of its own size.
  if (number[WindowActive] != 1 || number[SessionAttached] != 1 || number[WindowClients] != 1) return std::nullopt;
  if (number[Zoomed] != 0 && number[PaneActive] != 1) return std::nullopt;
  if (terminal.starts_with("tmux") || terminal.starts_with("screen")) return std::nullopt;
  if (number[PaneWidth] != columns || number[PaneHeight] != rows) return std::nullopt;
  // With one status line, a client of 80 x 24 must show a window of 80 x 23.
  if (number[ClientWidth] != number[WindowWidth] || number[ClientHeight] != number[WindowHeight] + *lines) {
    return std::nullopt;
  }
  if (number[PaneLeft] + number[PaneWidth] > number[WindowWidth] ||
      number[PaneTop] + number[PaneHeight] > number[WindowHeight]) {
    return std::nullopt;
  }
  // The pane's top is counted within the window, so status lines shift it only when they are on
  // top: top 0 under one line gives 1 row before.
  return PanePlace{static_cast<int>(number[PaneLeft]),
                   static_cast<int>(number[PaneTop] + (position == "top" ? *lines : 0))};
}

std::string WrapApcStringsInPane(std::string_view bytes, const PanePlace& place) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 32 + 64);
  // Kept across APC strings, so several in a row share the last move; text and other sequences in
  // between do not change it.
  std::optional<CursorMove> cursor;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::string_view rest = bytes.substr(at);
    if (const auto move = CursorMoveAt(rest)) {
      cursor = move;
      out.append(rest.substr(0, move->length));
      at += move->length;
      continue;
    }
    // Anything but a complete APC string yields npos and is copied one byte at a time.
    const std::size_t end = rest.starts_with("\x1b_") ? rest.find("\x1b\\", 2) : std::string_view::npos;
    if (end == std::string_view::npos) {
      out += rest.front();
      ++at;
      continue;
    }
    std::string inside;
    // With the cursor at row 3, column 5, and 1 row and 40 columns before the pane, the move is
    // ESC [ 4 ; 45 H.
    if (cursor) {
      inside = "\x1b[" + std::to_string(cursor->row + place.rows_before) + ";" +
               std::to_string(cursor->column + place.columns_before) + "H";
    }
    inside.append(rest.substr(0, end + 2));
    out += TmuxPassthrough(inside);
    at += end + 2;
  }
  return out;
}

}  // namespace platform
