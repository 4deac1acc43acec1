/*
 * Keeps one process-wide pointer to a framebuffer, null until set; nothing here frees it.
 */
#include "platform/framebuffer.hpp"

namespace platform {

namespace {
const Framebuffer* active_graphics = nullptr;
}

const Framebuffer* ActiveGraphics() { return active_graphics; }
void SetActiveGraphics(const Framebuffer* framebuffer) { active_graphics = framebuffer; }

}  // namespace platform
