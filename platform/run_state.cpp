/*
 * Holds the run's one record in a function-local static that StartRun resets in place, so its
 * address stays the same all run.
 */
#include "platform/run_state.hpp"

#include <stdexcept>

namespace platform {

RunState& Run() {
  // Large (a framebuffer and a font): static storage, built once.
  static RunState run;
  return run;
}

void StartRun(Io& io) {
  RunState& run = Run();
  run.screen = Screen{};
  // Borrowed, not owned: `io` has to outlive every RunIo call made before the next StartRun.
  run.io = &io;
  GraphicsState& graphics = run.graphics;
  graphics.open = false;
  graphics.picture.list.Clear();
  graphics.picture.palette = StandardPalette;
  graphics.font = Font{};
  graphics.font_loaded = false;
  graphics.styles = DrawingStyles{};
  run.kept = KeptGraphs{};
  run.notes.clear();
}

const Picture* ShownPicture(const RunState& run) { return run.graphics.open ? &run.graphics.picture : nullptr; }

Io& RunIo() {
  RunState& run = Run();
  if (run.io == nullptr) throw std::logic_error("la console \u00e8 usata prima di StartRun");
  return *run.io;
}

}  // namespace platform
