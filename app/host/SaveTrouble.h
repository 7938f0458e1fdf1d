#pragma once
// Tells the player, with the toast, when progress cannot be saved, and why (another program holds the
// save file, the disk is full, the folder is read-only): once at start when the store could not open
// its file for writing (the game then plays on, the store keeping the changes until it can write them),
// once each time the disk starts refusing writes (the store keeps the changes and tries again with the
// next one), and once when changes have waited a few seconds for a file another program holds. A store
// whose file could not even be read is opened again when it can be, and the scene built again from it.
// The store may report from its own thread; the toast is shown on the main thread, at the next frame.
namespace vx {
class Engine;
class SqliteStore;
enum class StoreTrouble;
}  // namespace vx

namespace vxapp {

// `store` and `engine` may go in either order: what is posted after the engine stops is dropped.
void WarnWhenSavingFails(vx::SqliteStore& store, vx::Engine& engine);

// The translation key of the toast that gives the trouble's reason.
const char* SaveTroubleKey(vx::StoreTrouble trouble);

}  // namespace vxapp
