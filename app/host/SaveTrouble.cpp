#include "app/host/SaveTrouble.h"

#include <string>

#include "core/GameManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/SqliteStore.h"

namespace vxapp {

namespace {

// The scene may have been built again since the task was posted: the game manager is looked up then.
void PopToast(const char* key) {
    if (GameManager* gm = GameManager::SGameManager; gm != nullptr && gm->toast != nullptr)
        gm->toast->Pop(key);
}

}  // namespace

const char* SaveTroubleKey(vx::StoreTrouble trouble) {
    switch (trouble) {
        case vx::StoreTrouble::InUse:
            return "save_in_use";
        case vx::StoreTrouble::DiskFull:
            return "save_disk_full";
        case vx::StoreTrouble::ReadOnly:
            return "save_read_only";
        case vx::StoreTrouble::None:
        case vx::StoreTrouble::Other:
            break;
    }
    return "save_failed";
}

void WarnWhenSavingFails(vx::SqliteStore& store, vx::Engine& engine) {
    const vx::TaskQueue::Poster post = engine.tasks().poster();
    store.SetFailureListener([post](vx::StoreTrouble trouble, const std::string&) {
        post([trouble] { PopToast(SaveTroubleKey(trouble)); });
    });
    store.SetHeldListener([post] { post([] { PopToast("save_in_use"); }); });
    // A store that could not be read shows no progress and starts nothing afresh (the save controller
    // says so); once it can be read the scene is built again from what it holds.
    vx::SqliteStore* reopen = &store;
    store.SetReadableListener([post, reopen] {
        post([reopen] {
            if (reopen->Reopen()) vx::Application::LoadScene(0);
        });
    });
    if (store.Unreadable()) return;
    if (store.InMemory()) {
        const vx::StoreTrouble trouble = store.Trouble();
        // A path that cannot be reached at all is the folder's fault, as far as the player can tell.
        const char* key = trouble == vx::StoreTrouble::Other ? "save_unavailable" : SaveTroubleKey(trouble);
        post([key] { PopToast(key); });
    }
}

}  // namespace vxapp
