#include "app/host/SaveTrouble.h"

#include <string>

#include "core/GameManager.h"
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

void WarnWhenSavingFails(vx::SqliteStore& store, vx::Engine& engine) {
    const vx::TaskQueue::Poster post = engine.tasks().poster();
    store.SetFailureListener([post](const std::string&) { post([] { PopToast("save_failed"); }); });
    if (store.InMemory()) post([] { PopToast("save_unavailable"); });
}

}  // namespace vxapp
