/*
 * Creates sprite groups on the heap, keeps them in an ObjectManager and calls Update on each of
 * them from this manager's Update. Create falls back to the camera manager's default camera when
 * none is given. Copy adds a duplicate made with the group's copy constructor. Remove deletes a
 * group only when the list gives it up.
 */
#include "engine/render/SpriteGroupManager.h"

#include "engine/render/CameraManager.h"

namespace VarnelEngine {

SpriteGroupManager::SpriteGroupManager(MessageManager* log, CameraManager* cameraManager,
                                       ModelManager* modelManager)
    : log(log), cameraManager(cameraManager), modelManager(modelManager) {}

SpriteGroupManager::~SpriteGroupManager() = default;

SpriteGroup* SpriteGroupManager::Create(unsigned count, const ShaderDescriptor* descriptor,
                                        Camera* camera) {
    if (!camera) {
        camera = cameraManager->GetDefaultCamera();
    }
    auto* group = new SpriteGroup(modelManager, camera, count, descriptor);
    groups.Add(group);
    return group;
}

SpriteGroup* SpriteGroupManager::Copy(const SpriteGroup& source) {
    auto* group = new SpriteGroup(source);
    groups.Add(group);
    return group;
}

void SpriteGroupManager::Remove(SpriteGroup* group) {
    // Deleting only on a successful removal means a pointer this manager does not hold is never
    // deleted here.
    if (groups.Remove(group)) {
        delete group;
    }
}

void SpriteGroupManager::Update() {
    groups.ForEach([](SpriteGroup* group) { group->Update(); });
}

}  // namespace VarnelEngine
