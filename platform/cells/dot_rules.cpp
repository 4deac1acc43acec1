// The importance of each thing drawn, and which lines a picture without
// colours shows (dot_rules.hpp).
#include "platform/cells/dot_rules.hpp"

namespace platform::dot_rules {

int Importance(const DrawCommand& command) {
  switch (command.kind) {
    case DrawKind::Bar: return 0;
    case DrawKind::Text: return 3;
    case DrawKind::Line: break;
  }
  switch (command.role) {
    case LineRole::Grid: return 1;
    case LineRole::Plain: return 2;
    case LineRole::Frame: return 4;
    case LineRole::Zero: return 5;
    case LineRole::Curve: return MostImportance;
  }
  return 2;
}

bool Traced(const DrawCommand& command) {
  return command.kind == DrawKind::Line && (command.role == LineRole::Curve || command.role == LineRole::Zero);
}

}  // namespace platform::dot_rules
