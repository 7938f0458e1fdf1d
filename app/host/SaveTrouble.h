#pragma once
// Tells the player, with the toast, when progress cannot be saved: once at start when the store could
// not use its file (the game then plays on without saving), and once each time the disk starts refusing
// writes (the store keeps the changes and tries again with the next one). The store may report from its
// own thread; the toast is shown on the main thread, at the next frame.
namespace vx {
class Engine;
class SqliteStore;
}  // namespace vx

namespace vxapp {

// `store` and `engine` may go in either order: what is posted after the engine stops is dropped.
void WarnWhenSavingFails(vx::SqliteStore& store, vx::Engine& engine);

}  // namespace vxapp
